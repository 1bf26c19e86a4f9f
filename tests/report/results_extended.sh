#!/bin/bash
# The results table with the additional statistics: the parameter rows carry their
# profile limits and the test of their term as a whole, every row the fit's c-statistic
# and Hosmer-Lemeshow test, and rows of the odds ratios within levels and of the trend
# of each factor follow. Figures from R 4.2.2 on examples/casectl.dat (the commands are
# in tests/estimation/reference/extended/extended.R and
# tests/estimation/reference/effects/reference.R):
#   SMOKE AGEGRP CHOL EXPYRS SMOKE*EXPYRS, glm: SMOKE profile limits 0.3230 2.2803;
#     SMOKE*EXPYRS Wald 3.6561 (P 0.1607), LR 3.6795 (P 0.1589) on 2 df; c-statistic
#     0.6690 (0.6090, 0.7290); Hosmer-Lemeshow 11.0984 on 8 df, P 0.1962.
#   SMOKE AGEGRP SMOKE*AGEGRP, glm and the variance of the sum from vcov: SMOKE in
#     AGEGRP(2) 1.4209 (0.5272), OR 4.141 (1.473, 11.637); trend of AGEGRP -0.0387
#     (0.1281), OR 0.962 (0.748, 1.237); departure from linear trend 3.6549 on 4 df,
#     P 0.4547. The model is saturated (8 covariate patterns, 8 parameters): Hosmer-
#     Lemeshow 0 on 6 groups (4 df) in R (extended.R, U3), and no P-value.
# usage: results_extended.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-results.XXXXXX")
trap 'rm -rf "$work"' EXIT
examples="$(cd "$(dirname "$0")/../../examples" && pwd)"
cp "$examples/casectl.dat" "$examples/CaseCtl.dic" "$work/"
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

# Two fits to a report file; the spaces close every results screen and section page
# (the menu ignores the ones left over).
pages=$(printf '%30s' '')
printf 'casectl.dat\rcasectl.dic\rFreport.txt\r1\r%s\r%s1\r%s\r%s13\rN' \
    "SMOKE AGEGRP CHOL EXPYRS SMOKE*EXPYRS" "$pages" "SMOKE AGEGRP SMOKE*AGEGRP" "$pages" |
    "$program" --extended --results table.csv > /dev/null 2> err.txt || fail "session: $(cat err.txt)"

# Each check: fit, row kind, term, column, the figure rounded to its printed decimals.
awk -F, '
function round(x, d) { return sprintf("%." d "f", x) }
NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
{ key = $col["fit"] SUBSEP $col["row"] SUBSEP $col["term"]; for (c in col) v[key, c] = $col[c] }
function check(fit, kind, term, c, d, want,    got) {
    got = v[fit SUBSEP kind SUBSEP term, c]
    if (got == "" || round(got, d) != want) { printf "fit %s %s %s %s: %s, R %s\n", fit, kind, term, c, got, want; bad++ }
}
function empty(fit, kind, term, c,    got) {
    got = v[fit SUBSEP kind SUBSEP term, c]
    if (got != "") { printf "fit %s %s %s %s: %s, expected empty\n", fit, kind, term, c, got; bad++ }
}
END {
    check(1, "parameter", "SMOKE", "profile_lower", 4, "0.3230")
    check(1, "parameter", "SMOKE", "profile_upper", 4, "2.2803")
    check(1, "parameter", "SMOKE*EXPYR(2)", "term_test_df", 0, "2")
    check(1, "parameter", "SMOKE*EXPYR(3)", "term_wald", 4, "3.6561")
    check(1, "parameter", "SMOKE*EXPYR(3)", "term_wald_p", 4, "0.1607")
    check(1, "parameter", "SMOKE*EXPYR(2)", "term_likelihood_ratio", 4, "3.6795")
    check(1, "parameter", "SMOKE*EXPYR(2)", "term_likelihood_ratio_p", 4, "0.1589")
    check(1, "parameter", "CHOL", "c_statistic", 4, "0.6690")
    check(1, "parameter", "CHOL", "c_lower", 4, "0.6090")
    check(1, "parameter", "CHOL", "c_upper", 4, "0.7290")
    check(1, "parameter", "CONSTANT", "hosmer_lemeshow", 4, "11.0984")
    check(1, "parameter", "CONSTANT", "hosmer_lemeshow_df", 0, "8")
    check(1, "parameter", "CONSTANT", "hosmer_lemeshow_p", 4, "0.1962")
    check(2, "level", "SMOKE*AGEGRP: SMOKE IN AGEGRP(2)", "coefficient", 4, "1.4209")
    check(2, "level", "SMOKE*AGEGRP: SMOKE IN AGEGRP(2)", "standard_error", 4, "0.5272")
    check(2, "level", "SMOKE*AGEGRP: SMOKE IN AGEGRP(2)", "odds_ratio", 3, "4.141")
    check(2, "level", "SMOKE*AGEGRP: SMOKE IN AGEGRP(2)", "lower", 3, "1.473")
    check(2, "level", "SMOKE*AGEGRP: SMOKE IN AGEGRP(2)", "upper", 3, "11.637")
    check(2, "trend", "AGEGRP TREND", "coefficient", 4, "-0.0387")
    check(2, "trend", "AGEGRP TREND", "standard_error", 4, "0.1281")
    check(2, "trend", "AGEGRP TREND", "odds_ratio", 3, "0.962")
    check(2, "trend", "AGEGRP TREND", "lower", 3, "0.748")
    check(2, "trend", "AGEGRP TREND", "upper", 3, "1.237")
    check(2, "trend", "AGEGRP TREND", "term_likelihood_ratio", 4, "3.6549")
    check(2, "trend", "AGEGRP TREND", "term_test_df", 0, "4")
    check(2, "trend", "AGEGRP TREND", "term_likelihood_ratio_p", 4, "0.4547")
    check(2, "parameter", "CONSTANT", "hosmer_lemeshow", 4, "0.0000")
    check(2, "parameter", "CONSTANT", "hosmer_lemeshow_df", 0, "4")
    empty(2, "parameter", "CONSTANT", "hosmer_lemeshow_p")
    exit bad > 0
}' table.csv || fail "the results table differs from R"

# Without the option the additional columns stay empty and no other rows are written.
printf 'casectl.dat\rcasectl.dic\rFr3.txt\r1\rSMOKE AGEGRP SMOKE*AGEGRP\r   13\rN' |
    "$program" --results plain.csv > /dev/null 2> err.txt || fail "plain session: $(cat err.txt)"
[ "$(wc -l < plain.csv)" -eq 9 ] || fail "rows without the option: $(wc -l < plain.csv)"
awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "profile_lower") c = i; next } $c != "" { exit 1 }' plain.csv ||
    fail "additional columns filled without the option"
echo "PASS"
