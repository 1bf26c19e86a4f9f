#!/bin/bash
# braxel-import's peak memory and time on a CSV of numbers of about 50 MB (500000
# records of 10 columns, for braxel-large), measured with /usr/bin/time -v (maximum
# resident set size, elapsed time). With two importers (say, one built from an earlier
# commit and this one) they run in turn, A B A B ..., and each figure is the median of
# the runs, each ratio the median of the pair-by-pair ratios.
#
# usage: bench/import_memory.sh IMPORTER [OTHER_IMPORTER] [RUNS]
set -eu
a=$(realpath "$1")
b=${2:+$(realpath "$2")}
runs=${3:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-import-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export LC_ALL=C

awk 'BEGIN { print "case,x1,x2,x3,x4,x5,x6,x7,x8,x9"
    for (r = 1; r <= 500000; ++r) {
        line = r % 2
        for (c = 1; c <= 9; ++c) line = line "," sprintf("%.6f", ((r * 7919 + c * 104729) % 1000003) / 1000.0)
        print line
    } }' > numbers.csv
bytes=$(stat -c %s numbers.csv)

# One run: "kilobytes seconds".
measure() {
    /usr/bin/time -v "$1" --build braxel-large --outcome case numbers.csv OUT > /dev/null 2> time.txt
    awk -F': ' '/Maximum resident set size/ { kb = $2 }
        /Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + t[i] }
        END { print kb, s }' time.txt
    rm -f OUT.*
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure "$a" > /dev/null   # warm-up: the file into the page cache
[ -z "$b" ] || measure "$b" > /dev/null
: > a.txt; : > b.txt; : > ratios.txt
for ((i = 0; i < runs; ++i)); do
    read -r akb as < <(measure "$a")
    echo "$akb $as" >> a.txt
    if [ -n "$b" ]; then
        read -r bkb bs < <(measure "$b")
        echo "$bkb $bs" >> b.txt
        echo "$akb $bkb $as $bs" | awk '{ print $1 / $2, $3 / $4 }' >> ratios.txt
    fi
done
printf 'CSV: %d bytes (%.1f MB); medians of %d runs%s\n' $bytes "$(echo "$bytes" | awk '{ print $1 / 1e6 }')" $runs \
    "${b:+, A and B in turn}"
show() {   # label, importer, figures
    kb=$(cut -d' ' -f1 "$3" | median)
    s=$(cut -d' ' -f2 "$3" | median)
    printf '%s %s: peak %.1f MB (%.2f x the CSV), %.2f s\n' "$1" "$2" "$(echo "$kb" | awk '{ print $1 * 1024 / 1e6 }')" \
        "$(echo "$kb $bytes" | awk '{ print $1 * 1024 / $2 }')" "$s"
}
show A "$a" a.txt
if [ -n "$b" ]; then
    show B "$b" b.txt
    printf 'A / B: peak memory %.3f, time %.3f (medians of the pair-by-pair ratios)\n' \
        "$(cut -d' ' -f1 ratios.txt | median)" "$(cut -d' ' -f2 ratios.txt | median)"
fi
