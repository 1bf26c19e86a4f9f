#!/bin/bash
# Esc or q at a MORE box skips the rest of the report's screen pages: with the screen as
# destination the menu follows at once; with a file the screen pages are skipped and
# the file still holds the whole report. The next report pages again as usual.
# usage: more_skip_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$(realpath "$1")

# fit_and_skip MODEL KEY: the fit of MODEL, KEY at its first results screen, then the
# menu must come without the odds-ratio screen waiting in between.
fit_and_skip() {
    menu_choice 1
    wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
    text "$1"; keys Enter
    wait_for "Z-SCORE" 30 || fail "no estimates screen for $1"
    wait_for "MORE" || fail "no MORE box for $1"
    keys "$2"
    wait_for "Enter choice? " 20 || fail "$2 did not skip the pages of $1"
    screen_text | grep -qF "REF.CATEG." && fail "odds ratios left on the screen after $2"
    return 0
}

reach_main_menu "$program" S || fail "no main menu"
fit_and_skip "SMOKE AGEGRP" Escape
# The next report is paged again: every screen waits.
fit_through_results "SMOKE"
page_until "Enter choice? " || fail "no menu after paging"
quit_program
e2e_cleanup

rm -f "$SAMPLE_DIR/OUT.TXT" "$SAMPLE_DIR/out.txt"
reach_main_menu "$program" F out.txt || fail "no main menu with a file"
fit_and_skip "SMOKE AGEGRP" q
quit_program
report="$SAMPLE_DIR/OUT.TXT"
[ -f "$report" ] || report="$SAMPLE_DIR/out.txt"
printed=$(tr -d '\r' < "$report")
for line in "                      CONSTANT     -1.2717      0.2388     -5.3256      0.0000" \
    "LIKELIHOOD RATIO          14.9112      4     0.0049" \
    "CRITERIA AND MODEL-BUILDING CHARACTERISTICS:"; do
    grep -qxF -- "$line" <<< "$printed" || fail "the report file lacks: $line"
done
grep -qE "^TIME \(SECONDS\) \.+ +[0-9]+\.[0-9]{3}$" <<< "$printed" || fail "the report file is cut short"
echo "PASS"
