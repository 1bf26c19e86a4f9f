# End to end: a separated fit is never reported as clean. sep.dat (made below, the
# dataset of svg_plot.sh): X is 1 in controls only, so its estimate runs off; col.dat
# holds Z2, a copy of Z up to 0.01, so their estimates are large and poorly determined
# but finite.
# R 4.2.2, glm(case ~ x + z + w, binomial, control = glm.control(epsilon = 1e-14,
#   maxit = m)): x -15.35 (se 604.2) at m = 15, -25.35 (8.97e4) at m = 25, -32.35
#   (2.12e7) at m = 200 (R stops at 32 iterations): running off; z 0.1724, w -0.7624
#   at every m. LR of adding x to z + w: 4.839.
# R 4.2.2, glm(case ~ z + z2 + w, binomial, same control) on col.dat: converges in 9
#   iterations, z -15.514 (30.32), z2 15.693 (30.34), w -0.7503: no estimate runs off.
# Checked in every program: with 40 cycles and the tolerance at 1E-20 the fit of
# X Z W reports X at about -40 with a standard error near 1e8 (braxel-soft stops on
# its own once its precision is exhausted), and the warning line names X; the test of
# X added to Z W is marked; the separation block and the plots show X diverging; with
# 200 cycles braxel-soft reports the same, the double builds' information of X
# vanishes and they end with the singular-matrix error as before; the collinear fit
# names nothing.
# Usage: bash divergence_e2e.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C
program=$(realpath "$1")
name=$2
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-divergence.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"
unset BRAXEL_EXTENDED
awk 'BEGIN { for (i = 0; i < 60; i++) { c = (i % 3 == 0); x = (!c && i % 4 == 1);
      z = 50 + 8 * c + (i * 37 % 21) - 10; w = 20 - 3 * c + (i * 11 % 9) - 4;
      print c, x, z, w } }' > sep.dat
awk '{ print $1, $3, $3 + 0.01 * ((NR * 7) % 5 - 2), $4 }' sep.dat > col.dat
pages=$(printf '%200s' '')

# Fits: Z W, then X added (choice 2), with 40 cycles and the tolerance 1E-20.
printf 'sep.dat\r\r4\rCASE\rX\rZ\rW\rYCASE\rSEP\rFsep.txt\r5\r1\x1b40\r3\x1b1E-20\r81\rZ W\r%s2\rX\r%s13\rN' \
    "$pages" "$pages" | "$program" --extended --plot sep.svg > sep.out 2> sep.err || fail "session: $(cat sep.err)"
# The report file's lines end in CR LF.
tr -d '\r' < SEP.TXT > sep.txt
report=sep.txt
grep -qxF "ERROR OR WARNING MESSAGES ...  NO CONVERGENCE; ESTIMATES DIVERGE: X" "$report" ||
    fail "no warning for X: $(grep 'WARNING' "$report")"
[ "$(grep -c 'ESTIMATES DIVERGE: ' "$report")" = 1 ] || fail "the fit of Z W is said to diverge"
grep -A1 '^LIKELIHOOD RATIO .* X$' "$report" | grep -qxF "  * ESTIMATES OF THE ADDED TERMS DIVERGE: THE TEST IS MEANINGLESS." ||
    fail "the test of X added is not marked"
awk '$2 == "X" && $1 == "SINGLE" { b = $3; se = $4 }
     END { exit !(b < -25 && b > -45 && se > 1e5) }' "$report" || fail "X does not run off as in R"
grep -qxF "ESTIMATES DIVERGE IN: X" "$report" || fail "no separation block naming X"
grep -q "DIVERGES         -         -  ." "$report" || fail "the text plot does not show X as diverging"
grep -qF "DIVERGES: THE ESTIMATE RUNS OFF TO INFINITY (SEPARATION), AS THE ARROW SHOWS." "$report" ||
    fail "no legend below the text plot"
if grep -A2 '^ *[-+|]*$' "$report" | grep -qE '[0-9]E[-+]?[0-9]'; then fail "the text plot's axis is stretched"; fi
python3 "$here/check_svg.py" sep-2.svg SEP.TXT 2 --diverging X || fail "sep-2.svg"

# 200 cycles: braxel-soft's estimate stands still at its precision and the fit converges.
printf 'sep.dat\r\r4\rCASE\rX\rZ\rW\rYCASE\rSEP\rFlong.txt\r5\r1\x1b200\r3\x1b1E-20\r81\rX Z W\r%s13\rN' \
    "$pages" | "$program" > long.out 2> long.err || fail "200 cycles: $(cat long.err)"
tr -d '\r' < LONG.TXT > long.txt
if [ "$name" = braxel-soft ]; then
    grep -qxF "ERROR OR WARNING MESSAGES ...  ESTIMATES DIVERGE: X" long.txt ||
        fail "200 cycles: $(grep -E 'WARNING|ERROR' long.txt)"
else
    grep -qxF "ERROR: SINGULAR MATRIX. " long.txt || fail "200 cycles: $(grep -E 'WARNING|ERROR' long.txt)"
fi

# Nearly collinear Z and Z2: large, undetermined, but not running off.
printf 'col.dat\r\r4\rCASE\rZ\rZ2\rW\rYCASE\rCOL\rFcol.txt\r1\rZ Z2 W\r%s13\rN' "$pages" |
    "$program" --extended > col.out 2> col.err || fail "collinear: $(cat col.err)"
tr -d '\r' < COL.TXT > col.txt
grep -qxF "ERROR OR WARNING MESSAGES ...            NONE" col.txt || fail "collinear: $(grep WARNING col.txt)"
grep -qxF "NONE: THE ESTIMATES CONVERGE TO A FINITE MAXIMUM." col.txt || fail "collinear fit said to separate"
awk '$2 == "Z" && $1 == "SINGLE" { b = $3 } END { exit !(b > -15.6 && b < -15.4) }' col.txt ||
    fail "Z is not R's -15.514"
echo PASS
