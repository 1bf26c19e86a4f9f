#!/usr/bin/env bash
# braxel-large's session against R's on an idle and on a busy machine: whether the
# threads back off when other programs keep the cores busy, so that braxel's lead over R
# stays about what it is on an idle machine, and whether anything is slower on 2 cores.
#   one session: RECORDS records x 20 terms (bench/large_session.sh: load, fit, report to
#   a file, leave), the old program, the new one and R (that script's fit.R: fread and
#   glm) in turn, RUNS rounds; the figures are medians of wall seconds, and R / braxel
#   their ratio; conditions: idle; busy (as many loops of `sh -c 'while :; do :; done'`
#   as the process has processors, started and killed here); 2 cores (taskset -c 0,1),
#   idle and with two busy loops on those cores.
# The reports of the old and the new program must be the same apart from date and time.
#
#   bench/busy_machine.sh OLD_PROGRAM NEW_PROGRAM [RECORDS [RUNS]]
#   (default RECORDS 200000, RUNS 3; BRAXEL_THREADS is unset for every run)
set -euo pipefail

old=$(realpath "$1")
new=$(realpath "$2")
records=${3:-200000}
runs=${4:-3}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-busy.XXXXXX")
loops=()
stop_loops() {
    for p in "${loops[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${loops[@]}"; do wait "$p" 2>/dev/null || true; done
    loops=()
}
trap 'stop_loops; rm -rf "$work"' EXIT
unset BRAXEL_THREADS
export LC_ALL=C
"$here/large_session.sh" "$work" "$records" >/dev/null
cd "$work"
cores=$(nproc)

# start_loops COUNT [CPUS]: COUNT busy loops, on CPUS when given.
start_loops() {
    local i
    for ((i = 0; i < $1; i++)); do
        if [ -n "${2:-}" ]; then taskset -c "$2" sh -c 'while :; do :; done' &
        else sh -c 'while :; do :; done' & fi
        loops+=($!)
    done
}

# seconds INPUT COMMAND...: the wall seconds of one run from INPUT, its output thrown
# away; a run that fails ends the benchmark.
seconds() {
    local input=$1 start end
    shift
    start=$(date +%s.%N)
    "$@" < "$input" > /dev/null 2>&1 || { echo "$* ended with status $?" >&2; exit 1; }
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}

# braxel OUTPUT PREFIX... PROGRAM: one session, its report kept as OUTPUT.
braxel() {
    local output=$1
    shift
    rm -f REPORT.TXT
    seconds keys.txt "$@"
    mv REPORT.TXT "$output"
}

# measure LABEL PREFIX...: RUNS rounds of old, new and R under PREFIX (taskset or nothing).
measure() {
    local label=$1 o n r
    shift
    : > times.txt
    for ((i = 0; i < runs; i++)); do
        o=$(braxel old.txt "$@" "$old")
        n=$(braxel new.txt "$@" "$new")
        r=$(seconds /dev/null "$@" Rscript fit.R)
        echo "$o $n $r" >> times.txt
        sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}([.][0-9]+)?/TIME/g; s/[0-9]+-[A-Za-z]+-[0-9]+|[0-9]+\/[0-9]+\/[0-9]+/DATE/g; /TIME \(SECONDS\)/d' old.txt > old.masked
        sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}([.][0-9]+)?/TIME/g; s/[0-9]+-[A-Za-z]+-[0-9]+|[0-9]+\/[0-9]+\/[0-9]+/DATE/g; /TIME \(SECONDS\)/d' new.txt > new.masked
        cmp -s old.masked new.masked || { echo "the reports of the old and the new program differ" >&2; diff old.masked new.masked | head >&2; exit 1; }
    done
    python3 - "$label" "$(cut -d' ' -f4- /proc/loadavg)" <<'PY'
import statistics, sys
rows = [list(map(float, l.split())) for l in open("times.txt")]
o, n, r = (statistics.median(c) for c in zip(*rows))
print("| %-26s | %7.3f | %7.3f | %6.2f | %7.3f | %5.1f | %5.1f |" % (sys.argv[1], o, n, n / o, r, r / o, r / n))
PY
}

echo "braxel-large session of $records records x 20 terms, $runs rounds, $cores processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| condition                  | old s   | new s   | new/old | R s     | R/old | R/new |"
echo "|----------------------------|---------|---------|--------|---------|-------|-------|"
measure "idle"
start_loops "$cores"
measure "busy: $cores loops"
stop_loops
measure "2 cores (taskset -c 0,1)" taskset -c 0,1
start_loops 2 0,1
measure "2 cores, 2 loops on them" taskset -c 0,1
stop_loops
