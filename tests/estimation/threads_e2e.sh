#!/bin/bash
# A conditional fit whose sums are large enough to be cut into parts (300 sets of 20
# members with 5 cases, 20 terms) writes the same report, byte for byte, whether the parts
# run on one thread or on four: the parts are fixed by the sets, never by the threads, and
# their sums are combined in part order.
#
# usage: threads_e2e.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C.UTF-8
program=$1
source "$(dirname "$0")/../support/threads_sets.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-threads.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

write_thread_sets
keys=$(thread_session_keys)

for threads in 1 4; do
    rm -f REPORT.TXT
    printf "$keys" | BRAXEL_THREADS=$threads "$program" > screens.txt 2> errors.txt
    status=$?
    [ "$status" -eq 0 ] || { cat errors.txt >&2; fail "exit status $status with $threads threads"; }
    grep -q "MAXIMIZED LOG-LIKELIHOOD" REPORT.TXT || fail "no fit reported with $threads threads"
    # The run header carries the date and time of the run, and the closing lines the time
    # the fit took; the rest must match.
    grep -v -E "[0-9]{2}:[0-9]{2}:[0-9]{2}|^TIME \(SECONDS\)" REPORT.TXT > "report-$threads.txt"
done
cmp report-1.txt report-4.txt || { diff report-1.txt report-4.txt | head -20 >&2; fail "reports differ"; }
