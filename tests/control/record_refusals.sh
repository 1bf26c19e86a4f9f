#!/bin/bash
# --record and the file it names, in the real program:
# - an existing file that is not a recording of keys (the data file, named by a slip)
#   is refused with status 2 and a message naming it, before any screen, and kept;
# - an earlier recording is replaced, and the new one replays the session;
# - a FIFO nobody reads is refused at once (status 2), not waited on;
# - a recording that fails during the session (a file-size limit of 1 KiB and more
#   than 1 KiB of keys) is told on standard error and the exit status is 3, not 0.
# Usage: bash record_refusals.sh PROGRAM_PATH PROGRAM_NAME
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-record.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$here/../../examples/casectl.dat" "$here/../../examples/CaseCtl.dic" "$work/"
cd "$work"
export LC_ALL=C
unset BRAXEL_EXTENDED
session='casectl.dat\rcasectl.dic\rFfit.txt\r1\rSMOKE\r\r\r\r13\rN'

cp casectl.dat data.before
printf "$session" | "$program" --record casectl.dat > slip.out 2> slip.err
rc=$?
[ "$rc" = 2 ] || fail "--record over the data file: exit status $rc"
grep -qF "cannot record the keys to casectl.dat: the file exists and is not a recording of keys; it is kept" slip.err \
    || fail "--record over the data file: $(cat slip.err)"
[ ! -s slip.out ] || fail "--record over the data file: a screen was shown"
cmp -s casectl.dat data.before || fail "the data file changed"

for round in 1 2; do
    rm -f FIT.TXT
    printf "$session" | "$program" --record again.keys > "rec$round.out" 2> "rec$round.err" \
        || fail "recording $round: $(cat "rec$round.err")"
    cp again.keys "round$round.keys"
done
cmp -s round1.keys round2.keys || fail "the earlier recording was not replaced by the same session"
rm -f FIT.TXT
"$program" < again.keys > replay.out 2> replay.err || fail "the replay: $(cat replay.err)"
[ "$(grep -c "ANALYSIS (LIKELIHOOD)" FIT.TXT)" = 1 ] || fail "the recording does not replay the fit"

mkfifo keys.fifo
timeout 60 "$program" --record keys.fifo < /dev/null > fifo.out 2> fifo.err
rc=$?
[ "$rc" = 2 ] || fail "--record to a FIFO nobody reads: exit status $rc"
grep -qF "cannot record the keys to keys.fifo: no program reads the FIFO" fifo.err || fail "FIFO: $(cat fifo.err)"

# 1200 keys typed and rubbed out at the model prompt, then SMOKE.
long=$(printf 'X\\x7f%.0s' $(seq 600))
(ulimit -f 1; printf "casectl.dat\rcasectl.dic\rS1\r${long}SMOKE\r\r\r\r13\rN" | "$program" --record big.keys > /dev/null 2> big.err)
rc=$?
[ "$rc" = 3 ] || fail "a recording that failed: exit status $rc: $(cat big.err)"
grep -qF "the recording of keys to big.keys stopped: File too large" big.err || fail "failed recording not told: $(cat big.err)"
echo "--record keeps other files, waits for no FIFO and reports a failed recording ($2)"
