# Automatic mode in the real program on the sample data, reports to a file: the two
# marking screens, the matched-set variable, the outcome and a pointer move that cannot
# be made refused with a beep, N at "Data OK? (Y/N) " keeping the marks, then one model
# per main effect (AGEGRP WEIGHT, SMOKE WEIGHT) fitted with its cycle list on the screen
# and its results in the file only. The SMOKE WEIGHT figures
# are R's glm on examples/casectl.dat (tests/building/reference/automatic/sample.R):
#   CONSTANT -1.2037 (0.1759), SMOKE 0.9040 (0.2383), WEIGHT -0.0012 (0.0014).
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"

report="$SAMPLE_DIR/AUTO.TXT"
reach_main_menu "$1" F auto.txt || fail "main menu not reached"

# Every bell of the program's window adds a line to this file. The window's bell flag
# stays set once raised, so it cannot tell a second beep from the first.
bells="$SAMPLE_DIR/.bells"
tmux -L "$E2E_SOCKET" set-hook -g alert-bell "run-shell 'echo >> $bells'"
beeps() { if [ -f "$bells" ]; then wc -l < "$bells"; else echo 0; fi; }
# wait_beep COUNT WHAT: waits until more than COUNT beeps have been heard.
wait_beep() {
    local deadline=$((SECONDS + 20))
    while (( SECONDS < deadline )); do
        (( $(beeps) > $1 )) && return 0
        sleep 0.1
    done
    fail "no beep for $2"
}

text "3"; keys Enter
wait_for "DEFINE INDIVIDUAL MAIN EFFECTS." || fail "no main-effects screen"
wait_for "    <ESC> exit after marking variables." || fail "no instructions"
wait_for "  SET       CASE      AGEGRP    SMOKE     WEIGHT    CHOL      EXPYRS" || fail "labels differ"

# SET is the matched-set variable and CASE the outcome: SPACE beeps and marks nothing;
# so does UP on the first row.
n=$(beeps); keys Space; wait_beep "$n" "SPACE on the matched-set variable"
n=$(beeps); keys Right Space; wait_beep "$n" "SPACE on the outcome"
n=$(beeps); keys Up; wait_beep "$n" "UP on the first row"
keys Right Space Right Space
wait_for "  SET       CASE     #AGEGRP   #SMOKE     WEIGHT" || fail "marks not shown"
keys Escape
wait_for "Data OK? (Y/N)" || fail "no Data OK question"
text "N"
# Redrawn with the marks kept; the question is gone until the next ESC.
wait_gone "Data OK?" || fail "screen not redrawn after N"
wait_for "  SET       CASE     #AGEGRP   #SMOKE     WEIGHT" || fail "marks lost after N"
keys Escape
wait_for "Data OK? (Y/N)" || fail "no Data OK question"
text "Y"

wait_for "DEFINE CONTROL VARIABLES." || fail "no control-variables screen"
keys Right Right Right Right Space
wait_for "  SET       CASE      AGEGRP    SMOKE    #WEIGHT" || fail "control mark not shown"
keys Escape
wait_for "Data OK? (Y/N)" || fail "no Data OK question"
text "Y"

wait_for "Enter choice? " 60 || fail "no menu after the automatic run"
[ -f "$report" ] || fail "no report file"
rows=$(tr -d '\r' < "$report")
[ "$(grep -c "   Page " <<< "$rows")" = 2 ] || fail "not two report pages"
grep -qE "^ +[0-9.]+ +AGEGRP\(2\) " <<< "$rows" || fail "AGEGRP model missing"
grep -qE "^ +SINGLE +WEIGHT " <<< "$rows" || fail "WEIGHT control missing"
grep -qE "^ +SINGLE +SMOKE +0\.9040 +0\.2383 " <<< "$rows" || fail "SMOKE row differs from glm"
grep -qE "^ +SINGLE +WEIGHT +-0\.0012 +0\.0014 " <<< "$rows" || fail "WEIGHT row differs from glm"
grep -qE "^ +CONSTANT +-1\.2037 +0\.1759 " <<< "$rows" || fail "CONSTANT row differs from glm"
[ "$(grep -c "RECORDS IN ANALYSIS \.* *400$" <<< "$rows")" = 2 ] || fail "records in analysis"
# The order of the models: AGEGRP first, SMOKE second.
first=$(grep -n "AGEGRP(2)" <<< "$rows" | head -1 | cut -d: -f1)
second=$(grep -n "SINGLE *SMOKE" <<< "$rows" | head -1 | cut -d: -f1)
(( first < second )) || fail "models out of order"

# The last model built is the current one: choice 2 extends SMOKE WEIGHT. The menu
# itself lists "Add variables to current model", so wait for the model prompt.
text "2"; keys Enter
wait_for "Enter variable names using blanks as separators" || fail "no current model to extend"
keys Enter
# The menu's own fits show their results on the screen as well: two screens closed by
# a key, then, with a file destination, the third without one. Each key waits for a
# text of its own screen: the menu and every earlier screen stay up until the next one
# is drawn.
wait_for "    CUTPOINT              TERM      COEFF." 60 || fail "no estimates screen after the extension"
keys Space
wait_for "              TERM        O.R.       LOWER" 20 || fail "no odds-ratio screen after the extension"
keys Space
close_closing_screen
wait_for "Enter choice? " 20 || fail "no menu after the extension"
[ "$(tr -d '\r' < "$report" | grep -c "   Page ")" = 3 ] || fail "extension not reported"
tr -d '\r' < "$report" | awk '/   Page /{ page++ } page == 3' | grep -qE "^ +SINGLE +SMOKE +0\.9040 " ||
    fail "extension report"

text "13"; keys Enter
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question"
text "N"
rc=$(wait_exit 20) || fail "program did not end"
[ "$rc" = 0 ] || fail "exit status $rc"
echo "automatic mode e2e passed"
