#!/bin/bash
# The thread count follows the processors other programs leave free: a fit cut into parts
# writes the same report, byte for byte, on one thread, with the count left to the
# program while as many busy loops as processors run, and left to it on an idle machine.
#
# usage: busy_threads.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C.UTF-8
program=$(realpath "$1")
source "$(dirname "$0")/../support/threads_sets.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-busy.XXXXXX")
loops=()
trap 'for p in "${loops[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

write_thread_sets
keys=$(thread_session_keys)

# session NAME [BRAXEL_THREADS]: one session, its report without the date and times kept as NAME.
session() {
    rm -f REPORT.TXT
    if [ -n "${2:-}" ]; then printf "$keys" | BRAXEL_THREADS=$2 "$program" > screens.txt 2> errors.txt
    else printf "$keys" | env -u BRAXEL_THREADS "$program" > screens.txt 2> errors.txt; fi
    status=$?
    [ "$status" -eq 0 ] || { cat errors.txt >&2; fail "$1: exit status $status"; }
    grep -q "MAXIMIZED LOG-LIKELIHOOD" REPORT.TXT || fail "$1: no fit reported"
    grep -v -E "[0-9]{2}:[0-9]{2}:[0-9]{2}|^TIME \(SECONDS\)" REPORT.TXT > "$1"
}

session one.txt 1
for ((i = 0; i < $(nproc); i++)); do
    sh -c 'while :; do :; done' &
    loops+=($!)
done
session busy.txt
for p in "${loops[@]}"; do kill "$p"; done
loops=()
session idle.txt
cmp one.txt busy.txt || { diff one.txt busy.txt | head -20 >&2; fail "busy machine: the report differs"; }
cmp one.txt idle.txt || { diff one.txt idle.txt | head -20 >&2; fail "idle machine: the report differs"; }
