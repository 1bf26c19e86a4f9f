#!/usr/bin/env bash
# The cost of the per-record table (--fitted) in braxel-large, in units of one fit: the
# unconditional session of bench/large_session.sh (RECORDS records, 20 terms, default
# 1,000,000), timed whole by farm-bench with --fitted and without, the two run in turn
# and paired. The table's cost is the difference of the median wall times; the unit is
# the fit's own time (TIME (SECONDS) of its report, the cycles alone).
#
#   bench/fitted_bench.sh BRAXEL_LARGE DIR [RECORDS] [RUNS]
set -euo pipefail
program=$(realpath "$1")
dir=$(realpath -m "$2")
records=${3:-1000000}
runs=${4:-7}
here=$(cd "$(dirname "$0")" && pwd)
"$here/large_session.sh" "$dir" "$records"
cd "$dir"
rm -f with.log without.log
# The report file is removed before each run: an existing one would be asked about.
farm-bench -n "$runs" --timeout 3000 \
    --vs "sh -c 'cd $dir && rm -f REPORT.TXT && exec $program < keys.txt > /dev/null 2>>without.log'" \
    -- sh -c "cd $dir && rm -f REPORT.TXT && exec $program --fitted fitted.csv < keys.txt > /dev/null 2>>with.log" |
    tee farm.txt
fit=$(tr -d '\r' < REPORT.TXT | awk '/^TIME \(SECONDS\)/ { print $NF }' | tail -1)
echo "rows of fitted.csv: $(($(wc -l < fitted.csv) - 1)); one fit (its report's TIME): $fit s"
awk -v fit="$fit" '$1 == "A" && $2 == "wall" { a = $4 } $1 == "B" && $2 == "wall" { b = $4 }
    END { printf "median wall with --fitted %.3f s, without %.3f s: the table costs %.3f s = %.2f fits\n",
                 a, b, a - b, (a - b) / fit }' farm.txt
