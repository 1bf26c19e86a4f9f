#!/bin/bash
# Every writer of one fit shows the figures of the same report value: the printed
# report, the results table and the SVG plot of SMOKE AGEGRP CHOL EXPYRS SMOKE*EXPYRS on
# examples/casectl.dat, with the additional statistics. Figures from R 4.2.2 (the
# commands in tests/estimation/reference/extended/extended.R): SMOKE profile limits
# 0.3230 2.2803 on the coefficient, exp() 1.381 9.780; SMOKE*EXPYRS Wald 3.6561 (P
# 0.1607), likelihood ratio 3.6795 (P 0.1589) on 2 df. The plot's SMOKE odds ratio and
# limits are the printed report's texts.
# usage: one_fit_writers_e2e.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-writers.XXXXXX")
trap 'rm -rf "$work"' EXIT
examples="$(cd "$(dirname "$0")/../../examples" && pwd)"
cp "$examples/casectl.dat" "$examples/CaseCtl.dic" "$work/"
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

# One fit to a report file; the spaces close every results screen and section page.
pages=$(printf '%30s' '')
printf 'casectl.dat\rcasectl.dic\rFreport.txt\r1\r%s\r%s13\rN' "SMOKE AGEGRP CHOL EXPYRS SMOKE*EXPYRS" "$pages" |
    "$program" --extended --results table.csv --plot plot.svg > /dev/null 2> err.txt || fail "session: $(cat err.txt)"
name=$(ls | grep -i '^report.txt$') || fail "no report file"
# The report's lines end in CR LF.
tr -d '\r' < "$name" > report.lines
report=report.lines

# The printed report: the term test and the profile limits.
grep -qx '        SMOKE\*EXPYRS     2        3.6561    0.1607        3.6795    0.1589' "$report" ||
    fail "term test of SMOKE*EXPYRS not as R's"
grep -qx '               SMOKE     0.3230     2.2803       1.381       9.780' "$report" ||
    fail "profile limits of SMOKE not as R's"

# The results table: the same figures to full precision.
awk -F, '
NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
$col["term"] == "SMOKE" && $col["row"] == "parameter" {
    if (sprintf("%.4f %.4f", $col["profile_lower"], $col["profile_upper"]) != "0.3230 2.2803") bad = "profile limits"
    seen = 1
}
$col["term"] == "SMOKE*EXPYR(2)" {
    got = sprintf("%.4f %.4f %.4f %.4f", $col["term_wald"], $col["term_wald_p"], $col["term_likelihood_ratio"],
                  $col["term_likelihood_ratio_p"])
    if (got != "3.6561 0.1607 3.6795 0.1589") bad = "term test " got
}
END { if (!seen) bad = "no SMOKE row"; if (bad != "") { print bad; exit 1 } }' table.csv || fail "results table"

# The plot: the SMOKE row shows the printed odds ratio and limits.
printed=$(grep -E '^ +SINGLE +SMOKE ' "$report" | head -1 | awk '{ print $7, $8, $9 }')
[ -n "$printed" ] || fail "no SMOKE row in the printed results"
plotted=$(grep -o '>[^<]*</text>' plot.svg | sed 's/^>//; s/<.*//' | grep -A3 -x 'SMOKE' | sed -n '2,4p' | tr '\n' ' ')
[ "${plotted% }" = "$printed" ] || fail "plot shows '$plotted' for SMOKE, the report '$printed'"
echo "PASS: report, results table and plot of one fit agree with R and with each other"
