# The fit in the real program on the sample data: the cycle list, a singular model (its
# dependent parameter named) and a
# model without cases reported as errors (choice 4 then prints no covariance matrix),
# and a conditional fit whose figures agree with
# R's survival::clogit (method "exact") on the same file:
#   smoke 0.9628 (0.2646), chol 0.0081 (0.0033); log-likelihoods -141.873156977 and
#   -132.014451029 (EXPYRS in preceding coding: EXPYRS(3) = -0.1226 - (-0.0398)).
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"

report="$SAMPLE_DIR/FITS.TXT"
reach_main_menu "$1" F fits.txt || fail "main menu not reached"

# SMOKE*SMOKE equals SMOKE for a 0/1 variable: two identical columns.
text "1"; keys Enter
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "SMOKE SMOKE*SMOKE"; keys Enter
# The menu stays on the screen under the model line, so the report file tells when the
# fit is over.
wait_file "$report" "ERROR: SINGULAR MATRIX. " 30 || fail "singular matrix not reported"
tr -d '\r' < "$report" | grep -A1 -xF "ERROR: SINGULAR MATRIX. " | tail -1 |
    grep -qxF "PARAMETER SMOKE*SMOKE IS A LINEAR COMBINATION OF THE PARAMETERS BEFORE IT." ||
    fail "the dependent parameter is not named"
tr -d '\r' < "$report" | grep -qF -x "SMOKE SMOKE*SMOKE " || fail "terms line missing from the report"
wait_for "Enter choice? " 20 || fail "no menu after the singular fit"

# The failed fit leaves no covariance matrix of its model.
text "4"; keys Enter
wait_file "$report" "NO COVARIANCE MATRIX: THE LAST FIT FAILED." 20 || fail "covariance of a failed fit printed"
tr -d '\r' < "$report" | grep -qE "^ +SMOKE +-?[0-9]" && fail "a matrix row follows the failed fit"
wait_for "Enter choice? " 20 || fail "no menu after the covariance report"

# Conditional method, matched by SET.
text "5"; keys Enter
wait_for "PARAMETERS TO CHANGE" || fail "no parameters menu"
text "6"
wait_for "Name for variable identifying the matched sets ? " || fail "no matched-set prompt"
text "SET"; keys Enter
wait_for "Type of analysis (CONDITIONAL)" || fail "method not changed"
text "8"
wait_for "OPTIONS (current method: CONDITIONAL)" || fail "no menu"

text "1"; keys Enter
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "SMOKE CHOL EXPYRS"; keys Enter
wait_for "MORE" 20 || fail "no results screen"
keys Space
wait_for "O.R." || fail "no odds-ratio screen"
keys Space
close_closing_screen
wait_for "Enter choice? " 20 || fail "no menu after the fit"
rows=$(tr -d '\r' < "$report")
grep -qE "^ +SINGLE +SMOKE +0\.9628 +0\.2646 " <<< "$rows" || fail "SMOKE row differs from clogit"
grep -qE "^ +SINGLE +CHOL +0\.0081 +0\.0033 " <<< "$rows" || fail "CHOL row differs from clogit"
grep -qF "LOG-LIKELIHOOD (CYCLE  1) =    -141.8732" <<< "$rows" || fail "initial log-likelihood differs"
grep -qE "LOG-LIKELIHOOD \(CYCLE +[0-9]+\) = +-132\.0145" <<< "$rows" || fail "final log-likelihood differs"
grep -qF "CONDITIONAL" <<< "$rows" || fail "method not named"

# After a completed fit choice 4 prints the matrix again: SMOKE's variance is 0.2646^2.
text "4"; keys Enter
wait_file "$report" "COVARIANCE MATRIX " 20 || fail "no covariance title"
deadline=$((SECONDS + 20))
until tr -d '\r' < "$report" | grep -qE "^ +SMOKE +0\.0700[0-9] *$"; do
    (( SECONDS < deadline )) || fail "no covariance row for SMOKE after a completed fit"
    sleep 0.1
done
wait_for "Enter choice? " 20 || fail "no menu after the covariance report"

text "13"; keys Enter
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question"
text "N"
[ "$(wait_exit)" = 0 ] || fail "exit status not 0"

# A second run on the screen. The singular fit leaves its cycle list, the terms and the
# error on the screen until a key is pressed.
e2e_cleanup
reach_main_menu "$1" S || fail "main menu not reached again"
text "1"; keys Enter
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "SMOKE SMOKE*SMOKE"; keys Enter
wait_for "ERROR: SINGULAR MATRIX." 20 || fail "singular matrix not shown"
wait_for "PARAMETER SMOKE*SMOKE IS A LINEAR COMBINATION OF THE PARAMETERS BEFORE IT." ||
    fail "the dependent parameter is not named on the screen"
screen_text | grep -qx "CYCLE    LOG-LIKELIHOOD" || fail "no cycle heading"
screen_text | grep -qE "^   1 +-[0-9]+\.[0-9]{10}$" || fail "no line for cycle 1"
keys Space
wait_for "Enter choice? " || fail "no menu after the singular fit"

# Only controls selected: the unconditional fit has no cases; it says so and fits nothing.
text "8"; keys Enter
wait_for "Name of variable for restriction ? " || fail "no selection prompt"
text "CASE"; keys Enter
wait_for "Value for discrimination ? " || fail "no value prompt"
text "0"; keys Enter
wait_for "Select relation operand above ?" || fail "no relation prompt"
text "1"
wait_for "records active in memory" || fail "no selection count"
keys Space
wait_for "Enter choice? " || fail "no menu"
text "1"; keys Enter
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "SMOKE"; keys Enter
wait_for "ERROR: NO CASES IN ANALYSIS." 20 || fail "no message for a fit without cases"
screen_text | grep -q "^   1 " && fail "a cycle ran without cases"
keys Space
wait_for "Enter choice? " || fail "no menu after the message"
echo "ok"
