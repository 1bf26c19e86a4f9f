#!/bin/bash
# The model line in a real terminal: keys echoed in upper case; a misspelt name shown
# with its message and the line offered again, mended with Left, Ins, Del and End; a
# duplicate term in an extension offered again and left by Esc with the model kept; Up
# recalling a line of this session, extended with End and fitted.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$1
report=$SAMPLE_DIR/OUT.TXT

# The line as offered again: the row after the message.
offered() { screen_text | grep -A1 -xF -- "$1" | tail -1; }
# fitted PATTERN: the menu is back after the fit and the report holds PATTERN.
fitted() {
    page_until "Enter choice? _______" 30 || fail "menu not back after the fit: $1"
    tr -d '\r' < "$report" | grep -qE -- "$1" || fail "not in the report: $1"
}

reach_main_menu "$program" F out.txt || fail "main menu not reached"
menu_choice 1
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "smoke agx"
wait_for "SMOKE AGX" || fail "keys not echoed in upper case"
keys Enter
wait_for "VARIABLE AGX NOT IN DATA LIST" || fail "misspelt name not refused"
[ "$(offered "VARIABLE AGX NOT IN DATA LIST")" = "SMOKE AGX" ] || fail "line not offered again as typed"
keys Left IC; text "e"; keys DC End; text "grp"
wait_for_count "SMOKE AGEGRP" 1 || fail "line not mended"
keys Enter
fitted " AGEGRP\(2\) "

# A duplicate in an extension is offered again; Esc leaves it and keeps the model, which
# choice 2 then extends.
menu_choice 2
wait_for "Add variables" || fail "no extension prompt"
text "chol smoke"; keys Enter
wait_for "DUPLICATE TERMS IN MODEL: SMOKE TWICE." || fail "duplicate not refused"
[ "$(offered "DUPLICATE TERMS IN MODEL: SMOKE TWICE.")" = "CHOL SMOKE" ] || fail "extension not offered again"
keys Escape
wait_for "Enter choice? _______" || fail "Esc did not leave to the menu"
menu_choice 2
wait_for "Add variables" || fail "model lost by Esc"
text "chol"; keys Enter
fitted "^LIKELIHOOD RATIO +[0-9.]+ +1 +[0-9.]+ +CHOL$"

# Up three times: CHOL, CHOL SMOKE, SMOKE AGEGRP (the refused SMOKE AGX is older).
menu_choice 1
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
keys Up
wait_for "CHOL" || fail "Up did not recall CHOL"
keys Up Up
wait_for "SMOKE AGEGRP" || fail "Up did not recall SMOKE AGEGRP"
keys End; text " weight"; keys Enter
fitted "^ +SINGLE +WEIGHT "
quit_program
echo "PASS"
