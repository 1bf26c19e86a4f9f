#!/bin/bash
# Records selected after the change to the conditional method: the fit works on the
# sets of the selected records, not on the sets prepared at the change of method. The
# session that selects after the change and the session on a file holding just the
# selected records (shuffled) report the same records, log-likelihoods and estimates,
# in scripted sessions of the real program.
set -u
export LC_ALL=C SHELL=/bin/sh
program=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/braxel-selection-method.XXXXXX")
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

# 90 sets of one case and two controls, SET CASE X1 X2, shuffled; X1 = 1 marks the
# sets to leave out, whole sets, so that the selected records are sets of their own.
awk 'BEGIN {
    srand(43)
    for (s = 1; s <= 90; ++s) {
        out = (s % 3 == 0)
        for (j = 0; j < 3; ++j)
            printf "%d %d %d %.1f\n", s, j == 0, out, int(rand() * 9) / 2 - 2 + (j == 0) * (rand() < 0.6)
    }
}' | awk 'BEGIN { srand(5) } { print rand(), $0 }' | sort -k1,1g | cut -d' ' -f2- > ALL.DAT
awk '$3 == 0' ALL.DAT > KEPT.DAT

# ALL.DAT: parameters, conditional on SET, back to the main menu; select X1 = 0; fit X2.
printf 'ALL.DAT\r\r4\rSET\rCASE\rX1\rX2\rYCASE\r\rFSELECTED.TXT\r5\r6SET\r88\rX1\r0\r1 1\rX2 \rxxx13\rN' |
    "$program" > selected.screens 2>&1 || fail "the session with the selection ended with status $?"
printf 'KEPT.DAT\r\r4\rSET\rCASE\rX1\rX2\rYCASE\r\rFKEPT.TXT\r5\r6SET\r81\rX2 \rxxx13\rN' |
    "$program" > kept.screens 2>&1 || fail "the session on the kept records ended with status $?"
[ -s SELECTED.TXT ] || fail "no report of the session with the selection"
[ -s KEPT.TXT ] || fail "no report of the session on the kept records"
grep -q '180 records active in memory' selected.screens || fail "the selection did not keep 180 records"

figures() { grep -E 'RECORDS|LOG-LIKELIHOOD|^ +SINGLE ' "$1" | tr -d '\r'; }
grep -qE '^ +SINGLE +X2 ' SELECTED.TXT || fail "no X2 row in the report"
diff <(figures SELECTED.TXT) <(figures KEPT.TXT) || fail "the reports differ"
echo PASS
