# Main menu choice 6 on the sample data in a real terminal: the distinct levels of
# AGEGRP right-aligned in 10 columns, a factor defined by a cutpoint and a scheme, and a
# definition refused because a value equal to a cutpoint falls into the category below.
# Then choice 1 with a model line the checks refuse, offered again and left by Esc.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$1

# Prompts answered by a single key end in a blank that the pane capture trims, so they
# are waited for without it.
reach_main_menu "$program" S || fail "main menu not reached"
text "6"; keys Enter
wait_for "Variable to be factored?  (c/r to quit) " || fail "no variable prompt"
text "agegrp"; keys Enter
wait_for "This variable has 4 distinct levels:" || fail "no distinct levels"
screen_text | grep -qxF "    1.0000    2.0000    3.0000    4.0000" || fail "levels not in 10 columns"
wait_for "Number of categories? " || fail "no category prompt"
text "2"; keys Enter
wait_for "Enter cutpoint 1?  " || fail "no cutpoint prompt"
text "2"; keys Enter
wait_for "Select coding scheme (1=baseline, 2=preceding) ?" || fail "no scheme prompt"
text "2"
wait_for_count "Variable to be factored?  (c/r to quit) " 2 || fail "prompt not repeated"

# Cutpoints 3 and 4: the value 4 equals cutpoint 2 and so belongs to category 2, which
# leaves category 3 empty; the message shows cutpoint entry 3 of the dictionary (3.5).
text "AGEGRP"; keys Enter
wait_for_count "Number of categories? " 2 || fail "no second category prompt"
text "3"; keys Enter
wait_for_count "Enter cutpoint 1?  " 2 || fail "no second cutpoint prompt"
text "3"; keys Enter
wait_for "Enter cutpoint 2?  " || fail "no cutpoint 2 prompt"
text "4"; keys Enter
wait_for "No observation at level      3.50000. Design variables disallowed." || fail "empty category not found"
wait_for_count "Variable to be factored?  (c/r to quit) " 3 || fail "prompt not repeated"
keys Enter
wait_for "Enter choice? " || fail "main menu not back"

text "1"; keys Enter
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "smoke*weight weight*smoke"
wait_for "SMOKE*WEIGHT WEIGHT*SMOKE" || fail "keys not echoed in upper case"
keys Enter
wait_for "DUPLICATE TERMS IN MODEL: SMOKE*WEIGHT AND WEIGHT*SMOKE." || fail "duplicate not refused"
# The line is offered again under the message; Esc leaves it for the menu.
screen_text | grep -A1 -xF "DUPLICATE TERMS IN MODEL: SMOKE*WEIGHT AND WEIGHT*SMOKE." | tail -1 |
    grep -qxF "SMOKE*WEIGHT WEIGHT*SMOKE" || fail "line not offered again"
keys Escape
wait_for "Enter choice? _______" || fail "main menu not back"

text "13"; keys Enter
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question"
text "N"
rc=$(wait_exit) || fail "program did not end"
[ "$rc" = 0 ] || fail "exit status $rc"
echo "PASS"
