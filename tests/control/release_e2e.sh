# Choice 12 discards nothing without a question, in a real terminal: it names the new
# data file first, and Enter alone goes back to the menu with the dataset kept; a
# selection, which choice 8 says lasts until the dataset is loaded again, is released
# only after a question ("N" keeps it); with nothing unsaved no question is asked.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$1

reach_main_menu "$program" S || fail "main menu not reached"
menu_choice 12
wait_for "Enter name of file? " || fail "no file prompt for choice 12"
keys Enter
wait_for "Enter choice? " || fail "Enter at choice 12 did not go back to the menu"

# The 400 records are still there.
menu_choice 8
wait_for "Name of variable for restriction ? " || fail "no selection prompt"
text "case"; keys Enter
wait_for "Value for discrimination ? " || fail "no value prompt"
text "1"; keys Enter
wait_for "Select relation operand above ?" || fail "no relation prompt"
text "1"
wait_for "108 records active in memory. Press any key to continue." || fail "dataset not kept"
screen_text | grep -qxF "The selection lasts until the dataset is loaded again (choice 12)." \
    || fail "no word on how long the selection lasts"
keys Space

# release ANSWER: choice 12 on the sample data asks first, naming the selection.
release() {
    menu_choice 12
    wait_for "Enter name of file? " || fail "no file prompt for choice 12 (selection)"
    text "casectl.dat"; keys Enter
    wait_for "   Release the dataset all the same? (Y/N)" || fail "selection released without a question"
    screen_text | grep -A1 -xF "   Not saved with the current dataset:" | tail -1 | grep -qxF "   a case selection." \
        || fail "the selection not named"
    text "$1"
}
release N
menu_choice 8
wait_for "Name of variable for restriction ? " || fail "no selection prompt (kept)"
text "case"; keys Enter
wait_for "Value for discrimination ? " || fail "no value prompt (kept)"
text "1"; keys Enter
wait_for "Select relation operand above ?" || fail "no relation prompt (kept)"
text "1"
wait_for "108 records active in memory. Press any key to continue." || fail "selection not kept after N"
keys Space
release Y
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt after Y"
text "casectl.dic"; keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "no destination prompt after Y"
text "S"

# Loaded again with its dictionary and nothing changed: no question.
menu_choice 12
wait_for "Enter name of file? " || fail "no file prompt for choice 12 (unchanged)"
text "casectl.dat"; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt (unchanged)"
screen_text | grep -qF "Release the dataset" && fail "question asked with nothing unsaved"
text "casectl.dic"; keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "no destination prompt (unchanged)"
text "S"
quit_program
echo PASS
