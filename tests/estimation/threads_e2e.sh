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
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-threads.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

# SET CASE X1..X20: sums of uniforms written with three decimals, the cases shifted on
# the first three terms.
awk 'BEGIN {
    srand(16)
    for (s = 1; s <= 300; ++s)
        for (j = 1; j <= 20; ++j) {
            line = s " " (j <= 5)
            for (v = 1; v <= 20; ++v) {
                x = rand() + rand() + rand() - 1.5 + (j <= 5 && v <= 3 ? 0.3 : 0)
                line = line " " sprintf("%.3f", x)
            }
            print line
        }
}' > sets.dat

keys='sets.dat\r\r22\rSET\rCASE\r'
for ((v = 1; v <= 20; v++)); do keys+="X$v\\r"; done
keys+='YCASE\r\rFREPORT.TXT\r5\r6SET\r81\r'
for ((v = 1; v <= 20; v++)); do keys+="X$v "; done
keys+='\rxxx13\rN'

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
