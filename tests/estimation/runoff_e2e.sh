# End to end: the real program's profile limits of fits whose estimates run off, with
# the additional statistics written to a file. Figures from R (runoff.R beside the
# fixtures in reference/extended, output runoff.txt; limits at the exact quantile):
#   complete.dat, the cases exactly the records with X above 30, model X Z: the
#   log-likelihood rises to 0 as X runs off; X's lower limit 0.3048 (CS lower 1, from
#   glm with X in an offset and uniroot), its upper side infinite; the constant's upper
#   limit -8.4238 (CS upper 3); Z undetermined on both sides (X separates at any Z). The
#   Firth fit (brglm2): X 0.2743 (0.1608), limits 0.0564 1.5905; constant -8.0362
#   (5.1715), limits -40.2679 -0.7740 (a penalised profile with two maxima held at some
#   X values, the higher from several starts).
#   matched.dat, sets of one case and two controls, the case with the largest X: X's
#   lower limit 0.3920 (MS lower 1, coxph exact with X in an offset); Firth (optim on
#   the penalised conditional likelihood) X 0.6291 (0.3453), limits 0.1515 1.8106.
# Usage: bash runoff_e2e.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-runoff.XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"
unset BRAXEL_EXTENDED
pages=$(printf '%200s' '')

expect() {
    grep -qxF "$2" "$1" || fail "$1: missing line: $2"
}

# A fourth column, a record number, for the program's least number of variables.
awk '{ print $0, NR }' "$here/reference/extended/complete.dat" > cs.dat
printf 'cs.dat\r\r4\rCASE\rX\rZ\rID\rYCASE\rCS\rFcs.txt\r1\rX Z\r%s13\rN' "$pages" |
    "$program" --extended > cs.out 2> cs.err || fail "complete separation: $(cat cs.err)"
tr -d '\r' < CS.TXT > cs.txt
expect cs.txt "                   X     0.3048         ND       1.356          ND    INFINITE"
expect cs.txt "                   Z         ND         ND          ND          ND    INFINITE"
expect cs.txt "            CONSTANT         ND    -8.4238                            INFINITE"
grep -qE "^ +X +-?[0-9.]+ +0\.2743 +0\.1608 +0\.0564 +1\.5905$" cs.txt || fail "X's Firth row"
grep -qE "^ +CONSTANT +-?[0-9.]+ +-8\.0362 +5\.1715 +-40\.2679 +-0\.7740$" cs.txt || fail "the constant's Firth row"

cp "$here/reference/extended/matched.dat" ms.dat
printf 'ms.dat\r\r4\rSET\rCASE\rX\rW\rYCASE\rMS\rFms.txt\r5\r6SET\r81\rX W\r%s13\rN' "$pages" |
    "$program" --extended > ms.out 2> ms.err || fail "matched sets: $(cat ms.err)"
tr -d '\r' < MS.TXT > ms.txt
expect ms.txt "                   X     0.3920         ND       1.480          ND    INFINITE"
grep -qE "^ +X +-?[0-9.]+ +0\.6291 +0\.3453 +0\.1515 +1\.8106$" ms.txt || fail "X's Firth row in matched sets"
echo PASS
