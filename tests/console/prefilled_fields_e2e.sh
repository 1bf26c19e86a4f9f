#!/bin/bash
# Pre-filled fields in a real terminal: a value typed over the pre-filled one replaces
# it (200 over the 15 iterations gives 200, the level 99 over 95 gives 99), an editing
# key first edits it instead (End then 0 appends, Backspace then 5 mends the last
# digit), and a refused number offered again is replaced by the next value typed.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$1

reach_main_menu "$program" S || fail "main menu not reached"
menu_choice 5
wait_for "PARAMETERS TO CHANGE" || fail "no parameters menu"

# field N PREFILLED: choice N, and its field pre-filled.
field() {
    text "$1"
    wait_for "$2" || fail "field not pre-filled: $2"
}

field 1 "iterations? 15_____"
text 200; keys Enter
wait_for "1. Maximum number of iterations (200)" || fail "200 over 15 not taken as 200"
field 1 "iterations? 200____"
keys End
text 0; keys Enter
wait_for "1. Maximum number of iterations (2000)" || fail "End then 0 did not append"
field 1 "iterations? 2000___"
keys BSpace
text 5; keys Enter
wait_for "1. Maximum number of iterations (2005)" || fail "Backspace then 5 did not mend"

# 50 is refused and offered again in place; 99 typed over it replaces it.
field 5 "(90,95,99) 95_____"
text 50; keys Enter
wait_for "(90,95,99) 50_____" || fail "50 not offered again"
text 99; keys Enter
wait_for "5. Level for confidence limits ( 99%)" || fail "99 over the refused 50 not taken"

field 2 "criterion? 0.0000100000___"
text 0.5; keys Enter
wait_for "2. Convergence criterion ( 0.500000000000)" || fail "criterion not replaced"
text 8
quit_program
echo "PASS"
