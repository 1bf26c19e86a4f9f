# End to end, scripted keys: --fitted FILE writes the per-record table of every fit
# (FILE, FILE-2.csv, ...), checked figure by figure against R by fitted_compare.awk
# (tests/estimation/reference/diagnostics.R: glm's hatvalues, residuals, cooks.distance
# and the delta statistics from them; for matched sets the exact conditional
# probabilities, Pearson residuals and leverages written out in R after a clogit fit).
# The same session shows the score test of the added terms under their likelihood-ratio
# test and AIC and BIC in the additional statistics. R 4.2.2 on unmatched.dat:
#   anova(glm(case ~ age + lwt), glm(case ~ age + lwt + smoke), test = "Rao"):
#     Rao 3.3282839 (1 df, P 0.0680979), deviance 3.3073570 (P 0.0689703)
#   AIC 242.2536874, BIC 255.2206755 (n = 189) of case ~ age + lwt + smoke;
#   AIC 243.5610444, BIC 253.2862854 of case ~ age + lwt (AIC(), BIC() of the glm)
# The matched sets come from several_shuffled.dat, several.dat in a random order: the
# program orders them by set, and every row must still carry its record's line number.
# A table that cannot be written is told once for each fit; the session goes on.
# Usage: bash fitted_e2e.sh PROGRAM_PATH PROGRAM_NAME
set -u
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
reference="$here/../estimation/reference"
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-fitted.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$reference/unmatched.dat" "$reference/several_shuffled.dat" "$work/"
cd "$work"
export LANG=C
unset BRAXEL_EXTENDED
compare() { awk -v model="$1" -f "$here/fitted_compare.awk" "$reference/diagnostics.txt" "$2" || fail "$2 differs from R's $1"; }

# AGE LWT, then SMOKE added (choice 2); the Enters close the results and additional
# statistics screens.
enters=$(printf '\r%.0s' $(seq 8))
printf 'unmatched.dat\r\r5\rCASE\rAGE\rLWT\rSMOKE\rRACE\rYCASE\rBirth weight\rFu.txt\r1\rAGE LWT%s2\rSMOKE%s13\rN' \
    "$enters" "$enters" | "$program" --extended --fitted fit.csv > u.out 2> u.err
rc=$?
[ "$rc" = 0 ] || fail "exit status $rc: $(cat u.err)"
for f in fit.csv fit-2.csv; do [ -s "$f" ] || fail "$f not written"; done
[ ! -e fit-3.csv ] || fail "a table for a fit that did not happen"
ls -a | grep -q '^\.fit' && fail "a temporary file was left: $(ls -a)"
[ "$(head -1 fit-2.csv)" = "record,set,outcome,linear_predictor,fitted,pearson_residual,deviance_residual,leverage,cooks_distance,delta_chi_square,delta_deviance,delta_beta" ] ||
    fail "header: $(head -1 fit-2.csv)"
compare U1 fit-2.csv
[ "$(wc -l < fit.csv)" = 190 ] || fail "fit.csv has $(wc -l < fit.csv) lines"
report=$(tr -d '\r' < U.TXT)
for line in "LIKELIHOOD RATIO           3.3074      1     0.0690    SMOKE" \
            "SCORE                      3.3283      1     0.0681    SMOKE" \
            "AIC = -2 LL + 2 K ...........        243.5610" \
            "BIC = -2 LL + K LOG(N) ......        253.2863" \
            "AIC = -2 LL + 2 K ...........        242.2537" \
            "BIC = -2 LL + K LOG(N) ......        255.2207" \
            "  N, RECORDS ................             189"; do
    grep -qxF "$line" <<< "$report" || fail "report line missing: $line"
done
[ "$(grep -c '^SCORE .*SMOKE$' <<< "$report")" = 1 ] || fail "the score test of added terms is not shown once"

# Matched sets: choice 5, 6, SET, 8 for the conditional method, then EXPO DOSE.
printf 'several_shuffled.dat\r\r5\rSET\rCASE\rEXPO\rDOSE\rGROUP\rYCASE\rSets\rFk.txt\r5\r6SET\r81\rEXPO DOSE\r\r\r\r13\rN' |
    "$program" --fitted=sets.csv > k.out 2> k.err
rc=$?
[ "$rc" = 0 ] || fail "matched sets: exit status $rc: $(cat k.err)"
compare K1 sets.csv

# A table that cannot be written: told after each of the two fits, the session goes on.
printf 'unmatched.dat\r\r5\rCASE\rAGE\rLWT\rSMOKE\rRACE\rYCASE\rBirth weight\rS1\rAGE\r\r\r\r 1\rLWT\r\r\r\r 13\rN' |
    "$program" --fitted missing/fit.csv > lost.out 2> lost.err
rc=$?
[ "$rc" = 0 ] || fail "unwritable table: exit status $rc: $(cat lost.err)"
[ "$(grep -c "Cannot write the fitted values to missing/fit.csv: No such file or directory." lost.out)" = 1 ] ||
    fail "first fit's failure not told once: $(grep -c Cannot lost.out)"
[ "$(grep -c "Cannot write the fitted values to missing/fit-2.csv: No such file or directory." lost.out)" = 1 ] ||
    fail "second fit's failure not told once"
[ ! -e missing ] || fail "a folder was made for the table"

"$program" --fitted < /dev/null > none.out 2> none.err
rc=$?
[ "$rc" = 2 ] || fail "--fitted without a name: exit status $rc"
grep -qF -- "--fitted needs an argument" none.err || fail "no message for --fitted alone: $(cat none.err)"
echo "PASS"
