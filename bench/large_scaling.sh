#!/usr/bin/env bash
# Time per record of the unconditional braxel-large session (load, fit of 20 terms,
# report to a file, leave; bench/large_session.sh makes its files) at 16000, 100000 and
# 1,000,000 records, against R doing the same on the same files (fread, glm, the
# summary written to a file). At each size the two run in turn, PAIRS times (default 3),
# and the medians are printed: wall seconds, microseconds per record, the peak memory of
# the process (/usr/bin/time), and the median of the paired ratios R / braxel-large.
#
#   bench/large_scaling.sh build-bench/braxel-large [PAIRS [RECORDS ...]]
set -euo pipefail
program=$(realpath "$1")
pairs=${2:-3}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(16000 100000 1000000)
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One timed run in the current folder: "seconds peak-KiB".
timed() {
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$work/peak" "$@" > /dev/null 2>&1 < "${input:-/dev/null}"
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 )) $(cat "$work/peak")"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $(Rscript --version 2>&1 | head -1)"
echo "$pairs pairs at each size, braxel-large then R; medians"
printf '%10s | %9s %8s %8s | %9s %8s %8s | %7s\n' records "braxel s" "us/rec" "MiB" "R s" "us/rec" "MiB" "R/braxel"
for n in "${sizes[@]}"; do
    dir="$work/$n"
    "$here/large_session.sh" "$dir" "$n"
    cd "$dir"
    : > b.txt; : > r.txt; : > ratio.txt
    for ((p = 1; p <= pairs; ++p)); do
        rm -f REPORT.TXT
        input=keys.txt timed "$program" >> b.txt
        input= timed Rscript fit.R >> r.txt
        paste b.txt r.txt | tail -1 | awk '{ print $3 / $1 }' >> ratio.txt
    done
    grep -q "CONSTANT" REPORT.TXT || { echo "braxel-large wrote no results at $n records" >&2; exit 1; }
    bs=$(cut -d' ' -f1 b.txt | median); bm=$(cut -d' ' -f2 b.txt | median)
    rs=$(cut -d' ' -f1 r.txt | median); rm_=$(cut -d' ' -f2 r.txt | median)
    ratio=$(median < ratio.txt)
    awk -v n="$n" -v bs="$bs" -v bm="$bm" -v rs="$rs" -v rm="$rm_" -v q="$ratio" 'BEGIN {
        printf "%10d | %9.3f %8.2f %8.0f | %9.3f %8.2f %8.0f | %6.1fx\n",
            n, bs / 1e6, bs / n, bm / 1024, rs / 1e6, rs / n, rm / 1024, q }'
    cd "$work"
done
