# A sound data file under a tight address-space limit: at every limit from the least at
# which the program starts upwards, the file is either read or the memory stop is
# shown; a shortage is never called a file fault ("cannot be opened", "File not
# found"). The name is typed in another case than the file's, so reading it needs a
# directory scan after the data matrix has been allocated. Runs from a keystroke file.
PROGRAM=$(realpath "$1")
if ldd "$PROGRAM" 2>/dev/null | grep -q 'libasan'; then
    echo "skipped: sanitizer build (its shadow memory does not fit an address-space limit)"
    exit 0
fi
DIR=$(mktemp -d "${TMPDIR:-/tmp}/braxel-memlimit.XXXXXX")
trap 'rm -rf "$DIR"' EXIT
cd "$DIR" || exit 1
printf '1 20 3.5 0\n2 31 4.25 1\n3 44 2 0\n4 25 6 1\n5 38 1.5 0\n6 29 3 1\n' > six.dat
# Data file, no dictionary, four variables A B C D, outcome D, no title, the screen.
printf 'six.dat\r\r4\rA\rB\rC\rD\rY\rD\r\rS13\rN' > keys

# run KB: the outcome at a limit of KB: start (not even the first screen), read,
# memory, or a file message.
run() {
    (ulimit -v "$1"; exec "$PROGRAM" < keys > out.txt 2> err.txt)
    local rc=$?
    if grep -qE "cannot be opened|cannot be read|File not found" out.txt err.txt; then echo file
    elif grep -q "6 records read" out.txt && [ $rc = 0 ]; then echo read
    elif grep -q "Failure to run was due to the limited amount of memory available." out.txt err.txt && [ $rc = 1 ]; then echo memory
    elif ! grep -q "Enter name of file?" out.txt err.txt; then echo start
    else echo "other (status $rc)"
    fi
}

# The least limit at which the program shows its first screen.
low=1000 high=131072
[ "$(run $high)" = read ] || { echo "FAIL: the file is not read at $high kB"; exit 1; }
while (( high - low > 4 )); do
    mid=$(( (low + high) / 2 ))
    if [ "$(run $mid)" = start ]; then low=$mid; else high=$mid; fi
done

seen_memory=0 seen_read=0
for limit in $(seq "$high" 8 $((high + 3000))); do
    outcome=$(run "$limit")
    case "$outcome" in
        memory) seen_memory=1 ;;
        read) seen_read=1 ;;
        start) ;;
        *) echo "FAIL: at a limit of $limit kB: $outcome"; cat out.txt err.txt | tail -12; exit 1 ;;
    esac
done
(( seen_memory )) || { echo "FAIL: no limit gave the memory stop"; exit 1; }
(( seen_read )) || { echo "FAIL: no limit in the range read the file"; exit 1; }
echo "PASS (first screen at $high kB)"
