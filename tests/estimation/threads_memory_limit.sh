#!/bin/bash
# A fit whose sums are cut into parts (300 sets of 20 members with 5 cases, 20 terms,
# conditional), with 64 threads wanted, under address-space limits from the least at
# which the program starts upwards: at every limit the report is the one written without
# a limit, byte for byte, or the program stops with a memory message and status 1; never
# an abort. Threads that cannot be started leave the parts to those that did.
#
# usage: threads_memory_limit.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C.UTF-8
program=$(realpath "$1")
if ldd "$program" 2>/dev/null | grep -q 'libasan'; then
    echo "skipped: sanitizer build (its shadow memory does not fit an address-space limit)"
    exit 0
fi
source "$(dirname "$0")/../support/threads_sets.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-threads-limit.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export BRAXEL_THREADS=64

fail() { echo "FAIL: $*" >&2; exit 1; }

write_thread_sets
keys=$(thread_session_keys)
printf "$keys" > keys

# The report without its date, time and the time the fit took.
report() { grep -v -E "[0-9]{2}:[0-9]{2}:[0-9]{2}|^TIME \(SECONDS\)" REPORT.TXT; }

# run [KB]: the outcome under a limit of KB (none without it).
run() {
    rm -f REPORT.TXT
    (if [ $# = 1 ]; then ulimit -v "$1"; fi; exec "$program" < keys > out.txt 2> err.txt) 2> shell.txt
    local rc=$?
    if [ $rc = 0 ] && [ -f REPORT.TXT ] && grep -q "MAXIMIZED LOG-LIKELIHOOD" REPORT.TXT; then echo fitted
    elif [ $rc = 1 ] && grep -qE "Failure to run was due to the limited amount of memory available.|PROGRAM ABORTED - ADDITIONAL MEMORY REQUIRED." err.txt; then echo memory
    elif ! grep -q "Enter name of file?" out.txt err.txt; then echo start
    else echo "other (status $rc)"
    fi
}

[ "$(run)" = fitted ] || fail "no fit without a limit: $(tail -3 err.txt)"
report > expected.txt

low=1000 high=262144
[ "$(run $high)" = fitted ] || fail "no fit at $high kB: $(tail -3 err.txt)"
while (( high - low > 4 )); do
    mid=$(( (low + high) / 2 ))
    if [ "$(run $mid)" = start ]; then low=$mid; else high=$mid; fi
done

fitted_at=""
for (( limit = high; limit <= high + 60000; limit += 128 )); do
    outcome=$(run "$limit")
    case "$outcome" in
        fitted)
            report | cmp -s - expected.txt || fail "the report at $limit kB differs from the one without a limit"
            [ -n "$fitted_at" ] || fitted_at=$limit ;;
        memory | start) ;;
        *) echo "FAIL: at a limit of $limit kB: $outcome"; tail -5 err.txt shell.txt; exit 1 ;;
    esac
    [ -n "$fitted_at" ] && (( limit >= fitted_at + 20000 )) && break
done
[ -n "$fitted_at" ] || fail "no fit below $((high + 60000)) kB"
echo "PASS (first screen at $high kB, fitted from $fitted_at kB)"
