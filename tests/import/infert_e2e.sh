#!/bin/bash
# A spreadsheet-style CSV export of R's infert (education as text, six values blanked)
# goes through braxel-import, then a scripted session: the sweep of all-nines codes in
# the parameters menu, an unconditional fit with the education factor, two fits of
# automatic mode, and a conditional fit on the matched sets. Every --results row
# agrees with glm and survival::clogit(method = "exact") to 6 significant digits.
#
# reference/make_infert.R made infert.csv and reference/figures.txt (the R commands and
# their figures): per term the coefficient, standard error, Z, P, odds ratio and its
# 95% limits; per fit the records, sets, -2 log-likelihood and the score and
# likelihood-ratio tests with their degrees of freedom and P-values.
#
# usage: infert_e2e.sh PROGRAM_PATH PROGRAM_NAME
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$2
importer="$(dirname "$program")/braxel-import"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-infert.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$here/reference/infert.csv" "$work/"
cd "$work"
export LC_ALL=C

fail() { echo "FAIL: $*" >&2; exit 1; }

"$importer" --build "$name" --outcome case --sets stratum infert.csv > import.txt 2> errors.txt \
    || { cat errors.txt >&2; fail "braxel-import failed"; }
grep -qxF "EDUCATIO: 1 = 0-5yrs, 2 = 6-11yrs, 3 = 12+ yrs" import.txt || fail "education codes not shown"
grep -qF "INFERT: 248 records, 8 variables, 1 factor, 6 missing values, 83 sets (for $name)" import.txt \
    || fail "summary line: $(tail -1 import.txt)"

keys='INFERT.DAT\rINFERT.DIC\rFreport.txt\r'
# Convergence 0.000001: the covariance is the one of the last cycle's start, so the
# standard errors (and the P-values of large Z) agree with R to about the criterion.
keys+='5\r2\0330.000001\r7 8'                # the criterion, the sweep of all-nines codes (a key after its list)
keys+='1\rAGE EDUCATIO SPONTANE INDUCED\r   ' # the factor fit; three MORE boxes
# Automatic mode: main effects EDUCATIO (variable 1) and SPONTANE (6), control INDUCED (4).
keys+='3\r \033[C\033[C\033[C\033[C\033[C \033Y\033[C\033[C\033[C \033Y'
keys+='5\r6STRATUM\r8'                         # conditional on the matched sets
keys+='1\rSPONTANE INDUCED\r   13\rN'
printf "$keys" | "$program" --results results.csv > screens.txt 2> errors.txt
status=$?
[ "$status" -eq 0 ] || { cat errors.txt >&2; tail -30 screens.txt >&2; fail "exit status $status"; }
[ -f results.csv ] || fail "no results table"
head -1 results.csv | grep -q '^fit,date,time,data_file,analysis,model,term,cutpoint,coefficient,' \
    || fail "header row: $(head -1 results.csv)"
[ "$(grep -c '^fit,' results.csv)" -eq 1 ] || fail "more than one header row"

# 6 significant digits: a relative difference below 5e-6 (an absolute one for a zero).
awk -F, -v figures="$here/reference/figures.txt" '
function agree(a, b) { return (b == 0) ? (a < 1e-12 && a > -1e-12) : ((a - b) / b < 5e-6 && (b - a) / b < 5e-6) }
function check(what, got, want) {
    checked++
    if (got == "" || !agree(got + 0, want + 0)) { printf "fit %d %s: got %s, R gives %s\n", fit, what, got, want; bad++ }
}
BEGIN {
    while ((getline line < figures) > 0) {
        n = split(line, f, " ")
        if (f[1] == "fit") { fit = f[2]; analysis[fit] = f[3]; records[fit] = f[5]; sets[fit] = (n >= 7 ? f[7] : "") }
        else if (f[1] == "term") { key = fit SUBSEP f[2]; terms[key] = line; want[fit]++ }
        else { stat[fit, f[1]] = line }
    }
}
NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
{
    fit = $col["fit"]; label = $col["term"]; key = fit SUBSEP label
    if (!(key in terms)) { printf "fit %d: term %s not in the R figures\n", fit, label; bad++; next }
    seen[fit]++
    split(terms[key], t, " ")
    check(label " coefficient", $col["coefficient"], t[3])
    check(label " standard error", $col["standard_error"], t[4])
    if (label == "CONSTANT") next
    check(label " Z", $col["z"], t[5]); check(label " P", $col["p_value"], t[6])
    check(label " odds ratio", $col["odds_ratio"], t[7])
    check(label " lower", $col["lower"], t[8]); check(label " upper", $col["upper"], t[9])
    if ($col["analysis"] != analysis[fit]) { printf "fit %d: analysis %s\n", fit, $col["analysis"]; bad++ }
    if ($col["records"] != records[fit]) { printf "fit %d: %s records, R %s\n", fit, $col["records"], records[fit]; bad++ }
    if ($col["sets"] != sets[fit]) { printf "fit %d: %s sets, R %s\n", fit, $col["sets"], sets[fit]; bad++ }
    if ($col["warning"] != "") { printf "fit %d: warning %s\n", fit, $col["warning"]; bad++ }
    split(stat[fit, "minus2ll"], s, " "); check("-2 log-likelihood", $col["minus2_log_likelihood"], s[2])
    split(stat[fit, "score"], s, " "); check("score", $col["score"], s[2]); check("score P", $col["score_p"], s[4])
    if ($col["score_df"] != s[3]) { printf "fit %d: score df %s\n", fit, $col["score_df"]; bad++ }
    split(stat[fit, "lr"], s, " "); check("likelihood ratio", $col["likelihood_ratio"], s[2])
    check("likelihood-ratio P", $col["likelihood_ratio_p"], s[4])
    if ($col["likelihood_ratio_df"] != s[3]) { printf "fit %d: LR df %s\n", fit, $col["likelihood_ratio_df"]; bad++ }
}
END {
    for (k in want) if (seen[k] != want[k]) { printf "fit %d: %d rows, R has %d terms\n", k, seen[k], want[k]; bad++ }
    if (checked < 1 || bad) exit 1
}' results.csv || fail "the results table differs from R"
echo "infert through braxel-import agrees with R ($name)"
