#!/bin/bash
# The conditional fit of one set of records written in set order (cases first, which
# the preparation takes in one pass without sorting) and of the same records shuffled
# (which it sorts): the two reports agree line for line apart from the file's name,
# the date and the times, in scripted sessions of the real program.
set -u
export LC_ALL=C SHELL=/bin/sh
program=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/braxel-set-order.XXXXXX")
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

# 80 sets of one case and two controls, SET CASE X1 X2; then the same lines shuffled.
awk 'BEGIN {
    srand(31)
    for (s = 1; s <= 80; ++s)
        for (j = 0; j < 3; ++j)
            printf "%d %d %d %.1f\n", s, j == 0, (rand() < 0.4 + 0.2 * (j == 0)), int(rand() * 9) / 2 - 2 + (j == 0) * 0.5
}' > ORDERED.DAT
awk 'BEGIN { srand(7) } { print rand(), $0 }' ORDERED.DAT | sort -k1,1g | cut -d' ' -f2- > SHUFFLED.DAT
cmp -s ORDERED.DAT SHUFFLED.DAT && fail "the shuffle left the file in order"

session() {
    printf '%s\r\r4\rSET\rCASE\rX1\rX2\rYCASE\r\rF%s\r5\r6SET\r81\rX1 X2 \rxxx13\rN' "$1" "$2" |
        "$program" > "$2.screens" 2>&1 || fail "session on $1 ended with status $?"
    [ -s "$2" ] || fail "no report of $1"
}
session ORDERED.DAT ORDERED.TXT
session SHUFFLED.DAT SHUFFLED.TXT

mask() {
    sed -E 's/(ORDERED|SHUFFLED)\.DAT/DATA/; s/[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?(\.[0-9]+)?/TT/g;
            s/(Sun|Mon|Tues|Wednes|Thurs|Fri|Satur)day, [A-Z][a-z]{2} +[0-9]+, [0-9]{4}/DATE/g;
            s/^(TIME \(SECONDS\) \.+) +[0-9.]+(\r?)$/\1\2/' "$1"
}
grep -q 'CONDITIONAL' ORDERED.TXT || fail "the fit was not conditional"
grep -qE '^ +SINGLE +X1 ' ORDERED.TXT || fail "no X1 row in the report"
diff <(mask ORDERED.TXT) <(mask SHUFFLED.TXT) || fail "the reports differ"
echo PASS
