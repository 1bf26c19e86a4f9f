# Automatic mode in the real program on the sample data, reports to a file: the two
# marking screens, the outcome refused with a beep, N at "Data OK? (Y/N) " keeping the
# marks, then one model per main effect (AGEGRP WEIGHT, SMOKE WEIGHT) fitted with its
# cycle list on the screen and its results in the file only. The SMOKE WEIGHT figures
# are R's glm on examples/casectl.dat (tests/automatic/reference/sample.R):
#   CONSTANT -1.2037 (0.1759), SMOKE 0.9040 (0.2383), WEIGHT -0.0012 (0.0014).
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"

report="$SAMPLE_DIR/AUTO.TXT"
reach_main_menu "$1" F auto.txt || fail "main menu not reached"
bell() { tmux -L "$E2E_SOCKET" display -p '#{window_bell_flag}'; }

text "3"; keys Enter
wait_for "DEFINE INDIVIDUAL MAIN EFFECTS." || fail "no main-effects screen"
wait_for "    <ESC> exit after marking variables." || fail "no instructions"
screen_text | grep -qF "  SET       CASE      AGEGRP    SMOKE     WEIGHT    CHOL      EXPYRS" || fail "labels differ"

# CASE is the outcome: SPACE beeps and marks nothing.
bell_before=$(bell)
keys Right Space
if [ "$bell_before" = 0 ]; then
    for _ in $(seq 50); do [ "$(bell)" = 1 ] && break; sleep 0.1; done
    [ "$(bell)" = 1 ] || fail "no beep for SPACE on the outcome"
fi
keys Right Space Right Space
wait_for "  SET       CASE     #AGEGRP   #SMOKE     WEIGHT" || fail "marks not shown"
keys Escape
wait_for "Data OK? (Y/N)" || fail "no Data OK question"
text "N"
# Redrawn with the marks kept; the question is gone until the next ESC.
for _ in $(seq 50); do screen_text | grep -qF "Data OK?" || break; sleep 0.1; done
screen_text | grep -qF "Data OK?" && fail "screen not redrawn after N"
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

# The last model built is the current one: choice 2 extends SMOKE WEIGHT.
text "2"; keys Enter
wait_for "Add variables" || fail "no current model to extend"
keys Enter
# The menu's own fits show their results on the screen as well: a key for every page.
# The menu stays on the screen until the fit clears it, so page only once the first
# results screen is up.
wait_for "MORE" 60 || fail "no results screen after the extension"
deadline=$((SECONDS + 60)); pressed=""
while (( SECONDS < deadline )); do
    now=$(screen_text)
    grep -qF "Enter choice? " <<< "$now" && break
    if grep -qF "MORE" <<< "$now" && [ "$now" != "$pressed" ]; then keys Space; pressed=$now; fi
    sleep 0.1
done
wait_for "Enter choice? " 20 || fail "no menu after the extension"
tr -d '\r' < "$report" | grep -qE "^ +SINGLE +SMOKE +0\.9040 " || fail "extension report"
[ "$(tr -d '\r' < "$report" | grep -c "   Page ")" = 3 ] || fail "extension not reported"

text "13"; keys Enter
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question"
text "N"
rc=$(wait_exit 20) || fail "program did not end"
[ "$rc" = 0 ] || fail "exit status $rc"
echo "automatic mode e2e passed"
