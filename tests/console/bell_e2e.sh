# The bell in a real terminal: turning the pages of a report does not ring it, a refused
# number does, and with BRAXEL_BELL=0 nothing rings it.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"

PROGRAM=$(realpath "$1")
bell_flag() { tmux -L "$E2E_SOCKET" display -p '#{window_bell_flag}'; }

# refuse_number: a number that is no number at the main menu, its message closed.
refuse_number() {
    text "-"; keys Enter
    wait_for "Enter choice? Invalid Number. Press any key..." || fail "no invalid-number message"
    text "x"
    wait_for "Enter choice? -______" || fail "field not offered again"
    keys BSpace
    wait_for "Enter choice? _______" || fail "field not emptied"
}

reach_main_menu "$PROGRAM" S || fail "main menu not reached"
fit_through_results "SMOKE"
page_until "Enter choice? " || fail "menu not reached after the results"
[ "$(bell_flag)" = 0 ] || fail "a page turn rang the bell"
refuse_number
[ "$(bell_flag)" = 1 ] || fail "a refused number did not ring the bell"
quit_program

export BRAXEL_BELL=0
reach_main_menu "$PROGRAM" S || fail "main menu not reached with BRAXEL_BELL=0"
refuse_number
[ "$(bell_flag)" = 0 ] || fail "BRAXEL_BELL=0 still rings the bell"
quit_program
