#!/bin/bash
# braxel-import cut short. (1) Killed (SIGKILL, through the test hook BRAXEL_TEST_KILL_AT)
# after each step of replacing its outputs: NAME.DAT and NAME.DIC are then both old,
# both new, or the dictionary is missing, and the program itself loads the old or the
# new pair, or refuses the missing dictionary ("File not found."); it never reads a
# data file with a dictionary of other columns. (2) SIGTERM, SIGINT and SIGHUP while
# it writes a large data file: no temporary file is left, and the outputs are the old
# ones or the complete new ones. (3) A CSV read from a pipe gives the same files as
# from the file itself (the importer reads its input twice, a pipe from a copy).
#
# usage: interrupted_e2e.sh PROGRAM_PATH PROGRAM_NAME
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$2
importer="$(dirname "$program")/braxel-import"
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-interrupted.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export LC_ALL=C

fail() { echo "FAIL: $*" >&2; exit 1; }
same() { cmp -s "$1" "$2"; }

# The old dataset has four variables, the new one five, so a mixed pair would read the
# new records in fours.
printf 'case,age,smoke,wt\n1,30,0,60\n0,41,1,71\n1,52,1,80\n0,33,0,55\n' > old.csv
printf 'case,age,smoke,chol,bmi\n1,30,0,200,21\n0,41,1,180,25\n1,52,1,240,30\n0,33,0,210,23\n' > new.csv
for which in old new; do
    "$importer" --build "$name" --outcome case $which.csv STUDY > /dev/null || fail "import of $which.csv"
    for ext in DAT DIC; do cp STUDY.$ext $which.$ext; done
    rm -f STUDY.*
done

# (1) A kill after each step of the replacing.
for point in dictionary-removed data-renamed codebook-renamed values-renamed dictionary-renamed; do
    cp old.DAT STUDY.DAT
    cp old.DIC STUDY.DIC
    # (A SIGKILL cannot be caught: the temporary files it leaves are removed below.)
    status=$( (BRAXEL_TEST_KILL_AT=$point "$importer" --build "$name" --outcome case new.csv STUDY > /dev/null 2>&1); echo $?)
    [ $status -eq 137 ] || fail "$point: status $status, want 137 (killed)"
    if [ ! -e STUDY.DIC ]; then
        state="dictionary missing"
        same STUDY.DAT old.DAT || same STUDY.DAT new.DAT || fail "$point: STUDY.DAT is neither old nor new"
    elif same STUDY.DAT old.DAT && same STUDY.DIC old.DIC; then
        state="all old"; records=4; variables=4
    elif same STUDY.DAT new.DAT && same STUDY.DIC new.DIC; then
        state="all new"; records=4; variables=5
    else
        fail "$point: STUDY.DAT and STUDY.DIC do not belong together"
    fi
    # The program on what was left: the pair loads, or the dictionary is refused.
    printf 'STUDY.DAT\rSTUDY.DIC\r' | "$program" > screens.txt 2>&1
    if [ "$state" = "dictionary missing" ]; then
        grep -qF "File not found." screens.txt || fail "$point: the missing dictionary was not refused: $(tail -5 screens.txt)"
    else
        grep -qF "$records records read" screens.txt || fail "$point ($state): $(tail -5 screens.txt)"
    fi
    echo "killed at $point: $state"
    rm -f STUDY.* .STUDY.*
done

# (3) From a pipe.
mkdir piped
cat new.csv | (cd piped && "$importer" --build "$name" --outcome case /dev/stdin STUDY > /dev/null) || fail "import from a pipe"
same piped/STUDY.DAT new.DAT && same piped/STUDY.DIC new.DIC || fail "the import from a pipe differs from the file's"

# (2) Signals while the data file is written: a CSV of about 40 MB, for braxel-large
# (the importer is the same program for every build: this part runs once).
[ "$name" = braxel-large ] || { echo "braxel-import cut short ($name)"; exit 0; }
awk 'BEGIN { print "case,x1,x2,x3,x4,x5,x6,x7,x8,x9"
    for (r = 1; r <= 400000; ++r) {
        line = r % 2
        for (c = 1; c <= 9; ++c) line = line "," (r * 7919 + c * 104729) % 1000003 / 1000
        print line
    } }' > big.csv
"$importer" --build braxel-large --outcome case big.csv BIG > /dev/null || fail "import of big.csv"
for ext in DAT DIC TXT; do mv BIG.$ext big.$ext; done
set -m   # each job in its own group, so that its SIGINT is not ignored
for sig in TERM INT HUP; do
    cp old.DAT BIG.DAT; cp old.DIC BIG.DIC; printf 'old\n' > BIG.TXT
    "$importer" --build braxel-large --outcome case big.csv BIG > /dev/null 2> errors.txt &
    pid=$!
    # Wait until the data file's temporary file holds bytes: the import is writing.
    while kill -0 $pid 2> /dev/null; do
        tmp=$(ls -a | grep '^\.BIG\.DAT\.' | head -1)
        [ -n "$tmp" ] && [ -s "$tmp" ] && break
        sleep 0.005
    done
    kill -$sig $pid 2> /dev/null
    wait $pid
    status=$?
    left=$(ls -a | grep '^\.BIG\.' || true)
    [ -z "$left" ] || fail "SIG$sig: temporary files left: $left"
    if same BIG.DAT old.DAT; then
        same BIG.DIC old.DIC && grep -qx old BIG.TXT || fail "SIG$sig: the old outputs were changed"
        echo "SIG$sig while writing (status $status): old outputs intact, no temporary file"
    else
        same BIG.DAT big.DAT && same BIG.DIC big.DIC && same BIG.TXT big.TXT || fail "SIG$sig: new outputs incomplete"
        echo "SIG$sig came after the renames (status $status): new outputs complete"
    fi
done
echo "braxel-import cut short ($name)"
