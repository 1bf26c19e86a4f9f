# Printing in the real program never hangs it: the report goes to the spooler from a
# temporary file under "Printing..."; a spooler still busy after a few seconds is said
# to be, and is either waited for (it finishes by itself), left in the background by
# Esc, or ended by K; a spooler that never reads its input cannot block the program.
# Usage: bash printing_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$(realpath "$1")
slow="The printer has not finished. Esc: leave it printing in the background,"

# print_dictionary: main menu choice 9, the printer the destination: the listing is shown
# on the screen first (a MORE box before and after it), then printed.
print_dictionary() {
    menu_choice 9
    wait_for "MORE" || fail "no MORE box before the listing"
    keys Space
    wait_for "VARIABLES AVAILABLE FOR ANALYSIS:" || fail "no listing on the screen"
    keys Space
    wait_for "Printing..." 10 || fail "no Printing... shown"
}

# spooler_pids: the sleeping spoolers that wrote their process ids.
left_spoolers=()
finish() { for p in "${left_spoolers[@]}"; do kill "$p" 2>/dev/null; done; sample_cleanup; }
trap finish EXIT

# A slow spooler that reads everything: waited for, nothing reported, the report printed.
export BRAXEL_PRINT="sleep 4; cat > '$SAMPLE_DIR/printed.txt'"
reach_main_menu "$program" P || fail "main menu not reached"
print_dictionary
wait_for "$slow" 10 || fail "no word of the slow printer"
wait_gone "$slow" 10 || fail "the slow printer was not waited for"
wait_for "Enter choice? ___" 10 || fail "no menu after the slow printer"
screen_text | grep -qF "could not be printed" && fail "a printed report reported as failed"
grep -q "EXPYRS" "$SAMPLE_DIR/printed.txt" || fail "the dictionary listing was not printed"

# A spooler that never reads and never ends: Esc leaves it running, the program goes on.
export BRAXEL_PRINT="echo \$\$ >> '$SAMPLE_DIR/spoolers'; exec sleep 600"
reach_main_menu "$program" P || fail "main menu not reached (never reads)"
print_dictionary
wait_for "$slow" 10 || fail "no word of the printer that never reads"
keys Escape
wait_for "Enter choice? ___" 10 || fail "Esc did not leave the printer"
mapfile -t left_spoolers < "$SAMPLE_DIR/spoolers"
kill -0 "${left_spoolers[0]}" 2>/dev/null || fail "the spooler was ended without asking"

# The same spooler ended by K: told, and gone.
print_dictionary
wait_for "$slow" 10 || fail "no word of the printer (K)"
text K
wait_for "The print command was ended; the report was not printed." 10 || fail "no message after K"
mapfile -t left_spoolers < "$SAMPLE_DIR/spoolers"
[ "${#left_spoolers[@]}" = 2 ] || fail "second spooler not started"
deadline=$((SECONDS + 5))
while kill -0 "${left_spoolers[1]}" 2>/dev/null && (( SECONDS < deadline )); do sleep 0.1; done
kill -0 "${left_spoolers[1]}" 2>/dev/null && fail "K did not end the spooler"
keys Enter
quit_program
kill -0 "${left_spoolers[0]}" 2>/dev/null || fail "the background spooler did not outlive the program"

# A spooler that fails is reported with its status.
export BRAXEL_PRINT="cat > /dev/null; exit 3"
reach_main_menu "$program" P || fail "main menu not reached (failing)"
print_dictionary
wait_for "The report could not be printed. The print spooler ended with status 3." 10 || fail "a failing spooler not reported with its status"
# On lines of their own, not over the listing's heading still on the screen.
screen_text | grep -qxF "Press any key to continue..." || fail "the key prompt runs into older text"
keys Enter
quit_program
echo PASS
