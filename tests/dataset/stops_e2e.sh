# The stops on bad data in a real terminal: each shows its message, beeps, ends the
# program with status 1, and the message is still readable once the terminal is
# restored. The answers before each stop are all valid, so the bell is the stop's own.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$1
[ "$2" = braxel-soft ] && capacity=9000 || capacity=16000

# define_by_hand FILE OUTCOME NAME...: answers the dataset dialogue with typed variables.
define_by_hand() {
    local file=$1 outcome=$2
    shift 2
    wait_for "Enter name of file? " || fail "no data file prompt for $file"
    text "$file"; keys Enter
    wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt for $file"
    keys Enter
    wait_for "How many variables in file? " || fail "no count prompt for $file"
    text "$#"; keys Enter
    local i=0 name
    for name in "$@"; do
        i=$((i + 1))
        wait_for "$(printf 'Name for variable %4d? ' $i)" || fail "no name prompt $i for $file"
        text "$name"; keys Enter
    done
    wait_for "Data Ok? (Y/N)" || fail "no data check for $file"
    text "Y"
    wait_for "Name for outcome variable? " || fail "no outcome prompt for $file"
    text "$outcome"; keys Enter
    wait_for "Title ?" || fail "no title prompt for $file"
    text "stop test"; keys Enter
}

# expect_stop WHAT TEXT...: the program ends with status 1 and every TEXT stays on view.
expect_stop() {
    local what=$1 rc
    shift
    rc=$(wait_exit 20) || fail "$what: program did not end"
    [ "$rc" = 1 ] || fail "$what: exit status $rc"
    [ "$(tmux -L "$E2E_SOCKET" display -p '#{window_bell_flag}')" = 1 ] || fail "$what: no beep"
    local t
    for t in "$@"; do
        screen_text | grep -qF -- "$t" || fail "$what: '$t' not readable after the stop"
    done
    e2e_cleanup
}

printf '1 0 2 3\n1 0 x 3\n' > "$SAMPLE_DIR/bad.dat"
start_program "$program" "$SAMPLE_DIR"
define_by_hand bad.dat b a b c d
expect_stop "value not a number" "Error detected in reading file." "Only numeric data." "Record # 2  Variable # 3"

start_program "$program" "$SAMPLE_DIR"
wait_for "Enter name of file? " || fail "no data file prompt"
text "casectl.dat"; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt"
text "casectl.dat"; keys Enter
# No stop: a file that is no dictionary is refused and another name asked for.
wait_for "   That is not a dictionary file." || fail "not a dictionary: no message"
wait_for_count "Name of dictionary file? ([ENTER] if none) " 2 || fail "not a dictionary: not asked again"
[ -s "$E2E_RC" ] && fail "not a dictionary: program ended"
e2e_cleanup

printf '1 0 0 3\n2 1 0.5 3\n' > "$SAMPLE_DIR/outcome.dat"
start_program "$program" "$SAMPLE_DIR"
define_by_hand outcome.dat c a b c d
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "no destination prompt"
text "S"
expect_stop "outcome not 0 or 1" "Error in Record number 2" "   Outcome value is different than zero or one."

# braxel-large holds as many records as the memory: a file beyond it is not made here;
# the same stop of the loader is tested in stops_test.cpp with a small capacity.
if [ "$2" = braxel-large ]; then echo PASS; exit 0; fi
awk -v n=$((capacity + 1)) 'BEGIN { for (r = 1; r <= n; ++r) print r, r % 2, 1, 2 }' > "$SAMPLE_DIR/many.dat"
start_program "$program" "$SAMPLE_DIR"
define_by_hand many.dat b a b c d
expect_stop "more records than the capacity" "PROGRAM ABORTED - ADDITIONAL MEMORY REQUIRED."
echo PASS
