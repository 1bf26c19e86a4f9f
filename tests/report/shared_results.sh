#!/bin/bash
# One --results table written by many programs, in the real program:
# - forty programs at once, each with two fits of the additional statistics (each
#   fit's rows well over the 4 KiB stdio cuts them into): one header, every row with the
#   header's field count, each fit's rows together under one fit number, every fit
#   number unique (1 to 80);
# - a full disk (a 64 KiB tmpfs, filled up): the failed append is told and leaves the
#   table byte for byte as it was, so the next fit, once there is room, is not glued
#   onto half a row (skipped when mount is not permitted);
# - a FIFO as the table: the rows arrive at its reader, header first; a FIFO nobody
#   reads is told, not waited on.
# Usage: bash shared_results.sh PROGRAM_PATH PROGRAM_NAME
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$2
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
if ! command -v python3 > /dev/null; then
    echo "SKIP: python3 is not installed; the table cannot be checked"
    exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-shared.XXXXXX")
full="$work/full"
cleanup() {
    mountpoint -q "$full" 2> /dev/null && { umount "$full" 2> /dev/null || umount -l "$full"; }
    rm -rf "$work"
}
trap cleanup EXIT
cp "$here/../../examples/casectl.dat" "$here/../../examples/CaseCtl.dic" "$work/"
cd "$work"
export LC_ALL=C
unset BRAXEL_EXTENDED

# Two fits with the additional statistics (the second with an interaction), screen
# destination: the first fit's results take 8 keys, the second's 9. full_fits answers
# the message of a failed append (after the first fit's screens) with a blank.
enters() { printf '\\r%.0s' $(seq "$1"); }
two_fits="casectl.dat\rcasectl.dic\rS1\rSMOKE AGEGRP CHOL EXPYRS$(enters 8)1\rSMOKE AGEGRP SMOKE*AGEGRP CHOL$(enters 9)13\rN"
full_fits="casectl.dat\rcasectl.dic\rS1\rSMOKE AGEGRP CHOL EXPYRS$(enters 8) 1\rSMOKE AGEGRP SMOKE*AGEGRP CHOL$(enters 9)13\rN"
one_fit='casectl.dat\rcasectl.dic\rS1\rSMOKE\r\r\r\r 13\rN'

# check TABLE FITS: the table is whole, and holds fits 1..FITS once each.
check() {
    python3 - "$1" "$2" << 'PY' || fail "$1: the table is broken"
import csv, sys
path, fits = sys.argv[1], int(sys.argv[2])
rows = list(csv.reader(open(path, newline="")))
header = rows[0]
assert header[0] == "fit", "no header first"
seen, last, bad = [], None, 0
for i, row in enumerate(rows[1:], 2):
    if len(row) != len(header) or row[0] == "fit":
        bad += 1
        print(f"line {i}: {len(row)} fields, the header has {len(header)}: {','.join(row)[:100]}")
        continue
    if row[0] != last:
        seen.append(row[0])
        last = row[0]
assert bad == 0, f"{bad} broken rows"
assert len(seen) == len(set(seen)), "a fit number repeats, or a fit's rows are apart"
assert sorted(int(f) for f in seen) == list(range(1, fits + 1)), f"fit numbers {sorted(seen, key=int)}"
PY
}

# --- forty at once ------------------------------------------------------------------
pids=()
for i in $(seq 40); do
    printf "$two_fits" | "$program" --extended --results shared.csv > "run$i.out" 2> "run$i.err" &
    pids+=($!)
done
for i in $(seq 40); do
    wait "${pids[$((i - 1))]}" || fail "program $i: exit status $?: $(cat "run$i.err")"
done
check shared.csv 80
first_fit=$(awk -F, '$1 == "1"' shared.csv | wc -c)
[ "$first_fit" -gt 4096 ] || fail "a fit's rows ($first_fit bytes) do not exceed 4 KiB: the test shows nothing"

# --- a full disk --------------------------------------------------------------------
mkdir "$full"
if mount -t tmpfs -o size=64k tmpfs "$full" 2> /dev/null; then
    cp casectl.dat CaseCtl.dic "$full"/
    (cd "$full" && printf "$one_fit" | "$program" --results table.csv > first.out 2> first.err) \
        || fail "first fit on the tmpfs: $(cat "$full/first.err")"
    rm -f "$full/first.out" "$full/first.err"
    cp "$full/table.csv" before.csv
    dd if=/dev/zero of="$full/filler" bs=1k 2> /dev/null
    (cd "$full" && printf "$full_fits" | "$program" --extended --results table.csv > "$work/full.out" 2> "$work/full.err")
    rc=$?
    [ "$rc" = 0 ] || fail "full disk: exit status $rc: $(cat full.err)"
    grep -qF "Cannot write the results table to table.csv." full.out || fail "full disk: the failure was not told"
    cmp -s before.csv "$full/table.csv" || fail "full disk: the table changed ($(wc -c < "$full/table.csv") bytes, $(wc -c < before.csv) before)"
    rm "$full/filler"
    (cd "$full" && printf "$one_fit" | "$program" --results table.csv > "$work/after.out" 2> "$work/after.err") \
        || fail "fit after the full disk: $(cat after.err)"
    check "$full/table.csv" 2
else
    echo "SKIP full disk: mount -t tmpfs is not permitted here"
fi

# --- a FIFO -------------------------------------------------------------------------
mkfifo table.fifo
cat table.fifo > piped.csv &
reader=$!
printf "$two_fits" | "$program" --extended --results table.fifo > fifo.out 2> fifo.err || fail "FIFO: $(cat fifo.err)"
wait "$reader"
! grep -q "Cannot write the results table" fifo.out || fail "FIFO: the table was not written"
check piped.csv 2
printf "$one_fit" | timeout 60 "$program" --results table.fifo > lonely.out 2> lonely.err
rc=$?
[ "$rc" = 0 ] || fail "FIFO without a reader: exit status $rc"
grep -qF "Cannot write the results table to table.fifo." lonely.out || fail "FIFO without a reader: not told"
[ -p table.fifo ] || fail "the FIFO was replaced"
echo "forty programs, a full disk and a FIFO keep the results table whole ($name)"
