#!/bin/bash
# braxel-import under an address-space limit (ulimit -v), swept from the smallest limit
# at which it starts at all upwards: every run ends with status 0 and the complete
# outputs, or with status 1, "out of memory; nothing was written", no output file and
# no temporary file; never with an abort. The CSV (120000 records with a text id of
# the matched set each) makes the importer's memory grow with the set ids, so that the
# sweep crosses from refusals to successes.
#
# usage: memory_e2e.sh PROGRAM_PATH PROGRAM_NAME
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$2
importer="$(dirname "$program")/braxel-import"
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-memory.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export LC_ALL=C

fail() { echo "FAIL: $*" >&2; exit 1; }

# One program, whichever build runs the script; a sanitizer's shadow memory does not
# fit under such limits.
[ "$name" = braxel-large ] || { echo "braxel-import under memory limits: run with braxel-large"; exit 0; }
if ldd "$importer" 2> /dev/null | grep -q libasan; then echo "braxel-import under memory limits: skipped (sanitizer build)"; exit 0; fi

awk 'BEGIN { print "set,case,x,y"
    for (r = 1; r <= 120000; ++r) printf "id%07d,%d,%d.%03d,%d\n", int((r + 1) / 2), r % 2, r % 97, r % 1000, r % 13 }' > sets.csv
mkdir want
(cd want && "$importer" --build braxel-large --outcome case --sets set ../sets.csv OUT > /dev/null) || fail "import without a limit"

# The smallest limit (in KiB, steps of 1 MiB) at which the program starts and ends.
start=1024
while ! (ulimit -v $start; exec "$importer" --help) > /dev/null 2>&1; do
    start=$((start + 1024))
    [ $start -le 1048576 ] || fail "braxel-import --help does not run under 1 GiB"
done

refused=0 written=0
for ((limit = start; limit <= start + 96 * 1024; limit += 2048)); do
    (ulimit -v $limit; exec "$importer" --build braxel-large --outcome case --sets set sets.csv OUT) > out.txt 2> err.txt
    status=$?
    case $status in
    0)
        for ext in DAT DIC; do cmp -s OUT.$ext want/OUT.$ext || fail "limit $limit KiB: OUT.$ext differs"; done
        written=$((written + 1))
        ;;
    1)
        grep -qxF "braxel-import: out of memory; nothing was written" err.txt || fail "limit $limit KiB: $(cat err.txt)"
        refused=$((refused + 1))
        ;;
    *) fail "limit $limit KiB: status $status ($(head -c 300 err.txt))" ;;
    esac
    [ $status -eq 0 ] || [ -z "$(ls OUT.* 2> /dev/null)" ] || fail "limit $limit KiB: output written after a refusal"
    left=$(ls -a | grep '^\.OUT\.' || true)
    [ -z "$left" ] || fail "limit $limit KiB: temporary files left: $left"
    rm -f OUT.*
done
[ $refused -gt 0 ] && [ $written -gt 0 ] || fail "the sweep did not cross the need: $refused refused, $written written"
echo "braxel-import under memory limits from $start KiB: $refused refused cleanly, $written written"
