# Messages that say what is wrong, in a real terminal: a whole number outside its bounds
# gives them (iterations 1 to 32767, categories 0 to 9) and the text stays to mend;
# cutpoints out of order are named; a report for the printer with no spooler to take it
# says so.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"

PROGRAM=$(realpath "$1")
# The PATH's programs but a print spooler (lp, lpr), which the program then cannot find.
bin="$SAMPLE_DIR/.bin"
mkdir -p "$bin"
IFS=: read -ra folders <<<"$PATH"
for folder in "${folders[@]}"; do
    for tool in "$folder"/*; do
        name=${tool##*/}
        [ -x "$tool" ] && [ "$name" != lp ] && [ "$name" != lpr ] && [ ! -e "$bin/$name" ] && ln -s "$tool" "$bin/$name"
    done
done
unset BRAXEL_PRINT
export PATH="$bin"
reach_main_menu "$PROGRAM" P || fail "main menu not reached"

menu_choice 5
wait_for "PARAMETERS TO CHANGE" || fail "no parameters menu"
text "1"
wait_for "Enter new value for maximum iterations? 15" || fail "no iterations prompt"
keys Escape
wait_for "Enter new value for maximum iterations? _______" || fail "field not emptied"
text "0"; keys Enter
wait_for "Enter new value for maximum iterations? From 1 to 32767. Press any key..." || fail "iterations: no range"
text "x"
wait_for "Enter new value for maximum iterations? 0______" || fail "iterations: text not offered again"
keys BSpace; text "20"; keys Enter
wait_for "  1. Maximum number of iterations (20)" || fail "iterations not taken after the refusal"
text "8"

menu_choice 6
wait_for "Variable to be factored?  (c/r to quit) " || fail "no variable prompt"
text "AGEGRP"; keys Enter
wait_for "Number of categories? " || fail "no category prompt"
text "12"; keys Enter
wait_for "Number of categories? From 0 to 9. Press any key..." || fail "categories: no range"
text "x"
wait_for "Number of categories? 12_____" || fail "categories: text not offered again"
keys BSpace BSpace; text "3"; keys Enter
wait_for "Enter cutpoint 1?  " || fail "no cutpoint prompt"
text "3"; keys Enter
wait_for "Enter cutpoint 2?  " || fail "no second cutpoint prompt"
text "2"; keys Enter
wait_for "Cutpoints out of order: cutpoint 2 (2.0000) is not above cutpoint 1 (3.0000)." ||
    fail "cutpoints out of order not named"
wait_for "Design variables disallowed." || fail "factor not disallowed"
wait_for_count "Variable to be factored?  (c/r to quit) " 2 || fail "prompt not repeated"
keys Enter

menu_choice 9
wait_for "MORE" || fail "no MORE box before the listing"
keys Space
wait_for "VARIABLES AVAILABLE FOR ANALYSIS:" || fail "no listing"
keys Space
wait_for "The report could not be printed. No spooler: set BRAXEL_PRINT or install lp." ||
    fail "no spooler not named"
keys Enter
quit_program
