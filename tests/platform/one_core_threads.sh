#!/bin/bash
# More threads than processors: with eight threads asked for on one processor, the
# workers sharing it with the thread that hands the jobs out, a fit cut into parts writes
# the same report, byte for byte, as on one thread, and the program ends when it is left.
#
# usage: one_core_threads.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C.UTF-8
program=$(realpath "$1")
source "$(dirname "$0")/../support/threads_sets.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-onecore.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v taskset > /dev/null || { echo "SKIP: no taskset"; exit 0; }

write_thread_sets
keys=$(thread_session_keys)
first=$(taskset -c -p $$ | sed 's/.*: //; s/[-,].*//')

# session NAME THREADS [taskset -c CPU]: one session, its report without the date and times kept as NAME.
session() {
    local name=$1 threads=$2
    shift 2
    rm -f REPORT.TXT
    printf "$keys" | BRAXEL_THREADS=$threads "$@" "$program" > screens.txt 2> errors.txt
    status=$?
    [ "$status" -eq 0 ] || { cat errors.txt >&2; fail "$name: exit status $status"; }
    grep -q "MAXIMIZED LOG-LIKELIHOOD" REPORT.TXT || fail "$name: no fit reported"
    grep -v -E "[0-9]{2}:[0-9]{2}:[0-9]{2}|^TIME \(SECONDS\)" REPORT.TXT > "$name"
}

session one.txt 1
session crowded.txt 8 taskset -c "$first"
session spread.txt 8
cmp one.txt crowded.txt || { diff one.txt crowded.txt | head -20 >&2; fail "eight threads on one processor: the report differs"; }
cmp one.txt spread.txt || { diff one.txt spread.txt | head -20 >&2; fail "eight threads: the report differs"; }
