#!/usr/bin/env bash
# The cost of the per-record table (--fitted) in braxel-large, in units of one fit: the
# unconditional session of bench/large_session.sh (RECORDS records of 20 terms, default
# 1,000,000), timed whole by farm-bench with --fitted and without, the two run in turn
# and paired; the difference of the medians over the fit's own time (TIME (SECONDS) of
# its report, the median of the runs without the table).
#
#   bench/fitted_bench.sh BRAXEL_LARGE DIR [RECORDS] [RUNS]
set -euo pipefail
program=$(realpath "$1")
dir=$2
records=${3:-1000000}
runs=${4:-5}
here=$(cd "$(dirname "$0")" && pwd)
"$here/large_session.sh" "$dir" "$records"
cd "$dir"
rm -f with.log without.log
farm-bench -n "$runs" --timeout 3000 \
    --vs "sh -c 'exec \"$program\" < keys.txt > /dev/null 2>>without.log'" \
    -- sh -c "exec \"$program\" --fitted fitted.csv < keys.txt > /dev/null 2>>with.log" | tee farm.txt
# Every run of the session without the table wrote its report; its TIME line is the fit.
"$program" < keys.txt > /dev/null
fit=$(tr -d '\r' < REPORT.TXT | awk '/^TIME \(SECONDS\)/ { print $NF }' | tail -1)
rows=$(($(wc -l < fitted.csv) - 1))
echo "rows of fitted.csv: $rows; one fit: $fit s"
awk -v fit="$fit" '
    /^A / || /^B / { }
    { print }
' /dev/null
echo "Read the wall medians of A (with --fitted) and B (without) above; the table costs (A - B) / $fit fits."
