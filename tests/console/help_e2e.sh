# Help in a real terminal: F1 at the main menu, the parameters menu, a number field, the
# model line and a MORE box (and ? at a number field) shows the help of that place; a
# key puts the place back as it was, with what was typed, and it goes on.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"

PROGRAM=$(realpath "$1")
reach_main_menu "$PROGRAM" S || fail "main menu not reached"

# help_then_back KEY TITLE BACK SHOWN: KEY shows the help TITLE with the line BACK; a key
# closes it and the screen shows SHOWN again.
help_then_back() {
    keys "$1"
    wait_for "HELP: $2" || fail "no help at $2"
    wait_for "$3" || fail "help of $2 does not say how to go back"
    text "x"
    wait_gone "HELP: $2" || fail "help of $2 stays"
    wait_for "$4" || fail "$2 not shown again"
}

text "1"
help_then_back F1 "MAIN MENU" "Press any key to go back to the menu." "Enter choice? 1"
grep -qF " 7 - Define missing values" <<<"$(screen_text)" || fail "menu not redrawn"
help_then_back "?" "MAIN MENU" "Type the number of a choice" "Enter choice? 1"
keys BSpace; text "5"; keys Enter

wait_for "PARAMETERS TO CHANGE" || fail "no parameters menu"
help_then_back F1 "PROGRAM PARAMETERS" "Press any key to go back to the parameters." "  8. Return to main menu"
text "1"
wait_for "Enter new value for maximum iterations? 15" || fail "no iterations prompt"
help_then_back "?" "NUMBER" "Press any key to go back to the field." "Enter new value for maximum iterations? 15"
keys Enter
wait_for "PARAMETERS TO CHANGE" || fail "parameters menu not back"
text "8"

menu_choice 1
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "SMO"
help_then_back F1 "MODEL LINE" "Press any key to go back to the model line." "Enter variable names using blanks as separators"
text "KE"; keys Enter
wait_for "P-VALUE" 20 || fail "the model SMOKE was not fitted"
grep -qF "SMOKE" <<<"$(screen_text)" || fail "model line lost"
help_then_back F1 "MORE" "Press any key to go back to the page." "P-VALUE"
keys Enter
wait_for "REF.CATEG." || fail "MORE did not turn the page after its help"
keys Enter
wait_for "ERROR OR WARNING MESSAGES" || fail "no closing screen"
page_until "Enter choice? " || fail "menu not reached after the results"
quit_program
