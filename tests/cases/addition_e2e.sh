#!/bin/bash
# The test of added terms in a real terminal on the sample data: SMOKE CHOL on the 400
# records, WEIGHT's missing code 999 declared (7 records), WEIGHT added. The addition
# line tests the two models on the same 393 records. R 4.2.2, c = records with
# WEIGHT != 999:
#   2 * (logLik(glm(CASE ~ SMOKE + CHOL + WEIGHT, binomial, c)) -
#        logLik(glm(CASE ~ SMOKE + CHOL, binomial, c)))  = 8.49274453282, P 0.00356565522574
# (the difference of the statistics on 400 and 393 records, 8.2528, is no such test).
# The score test of WEIGHT on the same records, at the refitted smaller model:
#   anova(glm(CASE ~ SMOKE + CHOL, binomial, c), glm(CASE ~ SMOKE + CHOL + WEIGHT,
#         binomial, c), test = "Rao")  = 8.31222587553, P 0.00393791024643
#
# usage: addition_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"

report="$SAMPLE_DIR/ADDED.TXT"
reach_main_menu "$1" F added.txt || fail "main menu not reached"

menu_choice 1
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "SMOKE CHOL"; keys Enter
wait_for "MORE" 20 || fail "no results screen"
keys Space
wait_for "O.R." || fail "no odds-ratio screen"
keys Space
close_closing_screen
wait_file "$report" "RECORDS IN ANALYSIS .........             400" 20 || fail "first fit not reported"

menu_choice 7
wait_for "Enter variable name? " || fail "no missing-value prompt"
text "WEIGHT"; keys Enter
wait_for "Define missing value as    999.000? (Y/N)" || fail "no missing-value question"
text "Y"

menu_choice 2
wait_for "Add variables" || fail "no addition prompt"
text "WEIGHT"; keys Enter
wait_for "MORE" 20 || fail "no results screen"
keys Space
wait_for "O.R." || fail "no odds-ratio screen"
keys Space
close_closing_screen
wait_file "$report" "RECORDS IN ANALYSIS .........             393" 20 || fail "extended fit not reported"
wait_file "$report" "LIKELIHOOD RATIO           8.4927      1     0.0036   WEIGHT" 20 \
    || fail "the addition is not tested on the same records"
tr -d '\r' < "$report" | grep -qxF "SCORE                      8.3122      1     0.0039   WEIGHT" ||
    fail "no score test of WEIGHT at the smaller model refitted on the 393 records"
tr -d '\r' < "$report" | grep -qF "8.2528" && fail "the difference of fits on other records is printed"

quit_program
echo ok
