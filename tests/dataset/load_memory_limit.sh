# A data file loaded under address-space limits from the least at which the program
# starts upwards, with 64 threads wanted (braxel-large reads a file of more than 1 MiB in
# parts on them): at every limit the file is read, or the program stops with
# status 1 and a memory message. Never an abort (status 134), never a file fault. Once
# the loading has begun, a shortage is "PROGRAM ABORTED - ADDITIONAL MEMORY REQUIRED.",
# whether the capacity is too small or the rows cannot be had; the start-up text ("Failure
# to run ...") belongs to limits too small for the data matrix itself, below every limit
# at which the loading begins. Then the same stop in a real terminal: the terminal is
# given back, the message stays readable on it, and the status is 1.
source "$(dirname "$0")/../support/tmux.sh"
PROGRAM=$(realpath "$1")
if ldd "$PROGRAM" 2>/dev/null | grep -q 'libasan'; then
    echo "skipped: sanitizer build (its shadow memory does not fit an address-space limit)"
    exit 0
fi
DIR=$(mktemp -d "${TMPDIR:-/tmp}/braxel-loadlimit.XXXXXX")
trap 'e2e_cleanup; rm -rf "$DIR"' EXIT
cd "$DIR" || exit 1
export BRAXEL_THREADS=64

# braxel-large: 150000 records of four one-digit values, 1.2 MB, and a dataset whose rows
# and tables take some 12 MB, so that the limits at which the records just fit leave no
# room for the chunk buffers of the reading in parts beside the rows: the rows are then
# had by the serial reader. The classic programs hold at most 9000 and 16000 records, and
# get 9000.
records=150000
[ "${2:-}" = braxel-large ] || records=9000
awk -v n=$records 'BEGIN { for (r = 1; r <= n; ++r) print r % 7, r % 2, r % 5, r % 3 }' > many.dat
[ $records = 9000 ] || [ "$(wc -c < many.dat)" -gt 1048576 ] || fail "the file is not above 1 MiB"
# Data file, no dictionary, four variables, outcome CASE, no title, the screen, then quit.
printf 'many.dat\r\r4\rA\rCASE\rB\rC\rYCASE\r\rS13\rN' > keys

# run KB: the outcome at a limit of KB.
run() {
    (ulimit -v "$1"; exec "$PROGRAM" < keys > out.txt 2> err.txt) 2> shell.txt
    local rc=$?
    if grep -qE "cannot be opened|cannot be read|File not found" out.txt err.txt; then echo file
    elif [ $rc = 0 ] && grep -q "$records records read" out.txt; then echo read
    elif [ $rc = 1 ] && grep -qx "PROGRAM ABORTED - ADDITIONAL MEMORY REQUIRED." err.txt; then echo additional
    elif [ $rc = 1 ] && grep -q "Failure to run was due to the limited amount of memory available." err.txt; then echo start-memory
    elif ! grep -q "Enter name of file?" out.txt err.txt; then echo start
    else echo "other (status $rc)"
    fi
}

# The least limit at which the program shows its first screen.
low=1000 high=262144
[ "$(run $high)" = read ] || fail "the file is not read at $high kB: $(tail -3 err.txt)"
while (( high - low > 4 )); do
    mid=$(( (low + high) / 2 ))
    if [ "$(run $mid)" = start ]; then low=$mid; else high=$mid; fi
done

first_loading=""   # the least limit that read the file or gave the loading's stop
additional_at="" read_at=""
# Upwards until the file has been read for 2000 kB of limits.
for (( limit = high; limit <= high + 40000; limit += 32 )); do
    outcome=$(run "$limit")
    case "$outcome" in
        read | additional)
            [ -n "$first_loading" ] || first_loading=$limit
            if [ "$outcome" = additional ]; then
                [ -z "$read_at" ] || fail "the loading's stop at $limit kB, above $read_at kB where the file was read"
                additional_at=$limit
            fi
            [ "$outcome" = read ] && [ -z "$read_at" ] && read_at=$limit ;;
        start-memory)
            [ -z "$first_loading" ] ||
                fail "the start-up memory text at $limit kB, above $first_loading kB where the loading began"
            grep -q "Failure to run" out.txt || fail "the start-up memory text not on the screen at $limit kB" ;;
        start) ;;
        *) echo "FAIL: at a limit of $limit kB: $outcome"; tail -12 err.txt shell.txt; exit 1 ;;
    esac
    [ -n "$read_at" ] && (( limit >= read_at + 2000 )) && break
done
[ -n "$additional_at" ] || fail "no limit gave the loading's memory stop"
[ -n "$read_at" ] || fail "the file is not read below $((high + 40000)) kB"

# The loading's stop in a terminal. The terminal takes a little more memory than
# scripted output, so the stop is looked for at the highest limit that gave it above and
# a few above that, until one gives it.
# terminal_run KB: answers the dialogue in tmux under a limit of KB; prints the outcome.
terminal_run() {
    cat > limited.sh <<SCRIPT
#!/bin/bash
ulimit -v $1
exec "$PROGRAM"
SCRIPT
    chmod +x limited.sh
    start_program "$DIR/limited.sh" "$DIR"
    wait_for "Enter name of file? " || fail "no first screen at $1 kB"
    text many.dat; keys Enter
    wait_for "Name of dictionary file? " || fail "no dictionary prompt"
    keys Enter
    wait_for "How many variables in file? " || fail "no count prompt"
    text 4; keys Enter
    local i=0 name rc
    for name in A CASE B C; do
        i=$((i + 1))
        wait_for "$(printf 'Name for variable %4d? ' $i)" || fail "no name prompt $i"
        text "$name"; keys Enter
    done
    wait_for "Data Ok? (Y/N)" || fail "no data check"
    text Y
    wait_for "Name for outcome variable? " || fail "no outcome prompt"
    text CASE; keys Enter
    wait_for "Title ?" || fail "no title prompt"
    keys Enter
    if screen_text | grep -q "$records records read" || wait_for "$records records read" 2 2> /dev/null; then
        echo read
        return
    fi
    rc=$(wait_exit 20) || fail "the program did not end at $1 kB"
    if screen_text | grep -q "Failure to run"; then echo start-memory; return; fi
    [ "$rc" = 1 ] || fail "exit status $rc after the memory stop in a terminal at $1 kB"
    [ "$(tmux -L "$E2E_SOCKET" display -p '#{alternate_on}')" = 0 ] || fail "terminal not restored"
    screen_text | grep -qx "PROGRAM ABORTED - ADDITIONAL MEMORY REQUIRED. *" || fail "the stop not readable after the end"
    echo additional
}

in_terminal=""
for limit in $additional_at $((additional_at + 128)) $((additional_at + 256)) $((additional_at + 512)); do
    outcome=$(terminal_run "$limit")
    case "$outcome" in
        additional) in_terminal=$limit; break ;;
        start-memory | read) ;;
        *) echo "$outcome"; exit 1 ;;
    esac
done
[ -n "$in_terminal" ] || fail "no limit gave the loading's memory stop in a terminal"
echo "PASS (first screen at $high kB, the loading's stop from $first_loading kB to $additional_at kB, in a terminal at $in_terminal kB, read from $read_at kB)"
