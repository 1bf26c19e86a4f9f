#!/bin/bash
# A missing code on the top category of a factor in a real terminal on the sample data.
# AGEGRP (1..4) made a factor 1/2/{3,4}: its largest value 4 offered as its code would
# pool the 3s into category 2, so the program warns and asks; N leaves the factor whole,
# Y takes the code. SMOKE (0/1) made a factor {0}/{1}: the code 1 is all its top
# category holds, so nothing is asked, but the factor has no design variables left and
# the next fit names it in its warning line.
#
# usage: factor_code_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"

report="$SAMPLE_DIR/CODES.TXT"
reach_main_menu "$1" F codes.txt || fail "main menu not reached"

# factor NAME CATEGORIES CUTPOINT...: choice 6 with baseline coding.
factor() {
    enter_factor "$@"
    end_factor_baseline
}

# code NAME SHOWN: choice 7 answered Y.
code() { answer_missing_code "$1" "$2" Y; }

fit() {
    menu_choice 1
    wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
    text "$1"; keys Enter
    wait_for "MORE" 20 || fail "no results screen"
    keys Space
    wait_for "O.R." || fail "no odds-ratio screen"
    keys Space
    close_closing_screen
}

# AGEGRP 1/2/{3,4}: the code 4 would pool the 3s into category 2.
factor AGEGRP 3 1.5 2.5
code AGEGRP "     4.000"
wait_for "WARNING: The top category holds other values as well." || fail "no warning"
wait_for "Its other values join category 2. Define it anyway? (Y/N)" || fail "no question"
text "N"
fit "AGEGRP"
wait_file "$report" "RECORDS IN ANALYSIS .........             400" 20 || fail "the factor was changed after N"
tr -d '\r' < "$report" | grep -qE "^ +2\.50 +AGEGRP\(3\) " || fail "AGEGRP(3) lost after N"

code AGEGRP "     4.000"
wait_for "Its other values join category 2. Define it anyway? (Y/N)" || fail "no question the second time"
text "Y"
fit "AGEGRP CHOL"
wait_file "$report" "RECORDS IN ANALYSIS .........             $(awk '$3 != 4' "$SAMPLE_DIR/casectl.dat" | wc -l)" 20 \
    || fail "records holding the code not left out"

# SMOKE {0}/{1}: the code 1 is all its top category holds, so nothing is asked, but the
# factor is left without design variables: the report names the term.
factor SMOKE 2 0.5
code SMOKE "     1.000"
# A question would take no menu choice: the model prompt of the fit shows that none came.
fit "CHOL SMOKE"
wait_file "$report" "ERROR OR WARNING MESSAGES ...  NO PARAMETERS: SMOKE" 20 || fail "term without parameters not named"

quit_program
echo ok
