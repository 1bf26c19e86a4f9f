#!/bin/bash
# Stopped fits in a recorded session, and their replay. Esc during an automatic run
# stops the whole run: the candidate's report says that the user stopped the fit and the
# run, no further candidate is fitted, and the model fitted before the run is the current
# one again (choice 4 prints the covariance matrix of X1 X2, not the failure of the run's
# first candidate, K alone, whose matrix is singular). The session is recorded with
# --record; its replay from the file stops both stopped fits at their first check, and
# the same keys answer the same questions: the same report, dates and times apart. A
# keystroke file written by hand with Esc after a model line still means Esc at the
# first MORE box: the fit runs to its end and the rest of its pages are skipped.
#
# The data: 9000 records of CASE, a constant K and X1 X2 X3 (tests/support/long_data.sh);
# with 32767 iterations and a criterion of 1E-30 a fit runs for many seconds.
# usage: stopped_fits_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/long_data.sh"
program=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-stopped.XXXXXX")
trap 'e2e_cleanup; rm -rf "$work"' EXIT
mkdir "$work/recorded" "$work/replay" "$work/by-hand"
for dir in recorded replay by-hand; do long_data "$work/$dir/stop.dat" 3 5; done
printf '#!/bin/bash\nexec %q --record ../stop.keys\n' "$program" > "$work/recorded.sh"
chmod +x "$work/recorded.sh"

answer() { wait_for "$1" 20 || fail "no prompt: $1"; text "$2"; keys Enter; }
# set_parameter N PROMPT VALUE SHOWN: choice N of the parameters menu set to VALUE.
set_parameter() {
    text "$1"
    wait_for "$2" || fail "no prompt: $2"
    text "$3"; keys Enter
    wait_for "$4" || fail "parameter $1 not changed"
}
# stop_cycles TERMS: waits for the cycles of the model TERMS and stops them with Esc.
stop_cycles() {
    local deadline=$((SECONDS + 60))
    until screen_text | grep -qF "CYCLE    LOG-LIKELIHOOD" && screen_text | grep -qxF "$1"; do
        (( SECONDS < deadline )) || fail "no cycles of $1"
        sleep 0.1
    done
    keys Escape
    wait_for "The previous model is still the current one. Press any key..." 5 || fail "Esc did not stop $1"
}

start_program "$work/recorded.sh" "$work/recorded" || fail "not started"
answer "Enter name of file? " stop.dat
wait_for "Name of dictionary file? ([ENTER] if none)" || fail "no dictionary prompt"
keys Enter
answer "How many variables in file? " 5
answer "Name for variable    1? " CASE
answer "Name for variable    2? " K
for v in 1 2 3; do answer "$(printf 'Name for variable %4d? ' $((v + 2)))" "X$v"; done
wait_for "Data Ok? (Y/N)" || fail "no confirmation"
text "Y"
answer "Name for outcome variable? " CASE
answer "Title ?" STOP
wait_for "Output to Printer, Screen or File? (P/S/F)" 30 || fail "no destination prompt"
text "F"
answer "Enter name of file? ____" stop.txt

# The model before: X1 X2 with the usual settings.
fit_x1_x2

menu_choice 5
wait_for "PARAMETERS TO CHANGE" || fail "no parameters menu"
set_parameter 1 "Enter new value for maximum iterations?" 32767 "1. Maximum number of iterations (32767)"
set_parameter 2 "Enter new value for convergence criterion?" 1E-30 "2. Convergence criterion ( 0.000000000000)"
text "8"

# A fit of the main menu stopped.
menu_choice 1
answer "Enter variable names using blanks as separators" "X1 X2 X3"
stop_cycles "X1 X2 X3"
keys Space

# The automatic run: K alone fails, X1 alone is stopped, X2 alone is never fitted.
menu_choice 3
wait_for "DEFINE INDIVIDUAL MAIN EFFECTS." || fail "no main-effects screen"
keys Right Space Right Space Right Space
wait_for "#X2" || fail "marks not shown"
keys Escape
wait_for "Data OK? (Y/N)" || fail "no Data OK question"
text "Y"
wait_for "DEFINE CONTROL VARIABLES." || fail "no control-variables screen"
keys Escape
wait_for "Data OK? (Y/N)" || fail "no Data OK question for the controls"
text "Y"
stop_cycles "X1"
wait_for "AUTOMATIC MODE STOPPED BY THE USER: NO FURTHER MODELS FITTED." || fail "the run's stop not shown"
keys Space

# The model before the run is the current one.
menu_choice 4
wait_for "Enter choice? " 20 || fail "no menu after the covariance report"
quit_program

recorded=$(tr -d '\r' < "$work/recorded/STOP.TXT")
awk '/^K $/ { k = 1 } k && /^ERROR: SINGULAR MATRIX\. $/ { ok = 1 } END { exit !ok }' <<< "$recorded" ||
    fail "K alone not reported as singular"
awk '/^X1 $/ { x = 1 } x && /^FIT STOPPED BY THE USER\. $/ { s = 1; next }
     s && /^AUTOMATIC MODE STOPPED BY THE USER: NO FURTHER MODELS FITTED\. $/ { ok = 1 } { s = 0 }
     END { exit !ok }' <<< "$recorded" || fail "the stopped run not in the report"
grep -qx "X2 " <<< "$recorded" && fail "the run went on after the stop"
covariance=$(awk '/AUTOMATIC MODE STOPPED/ { s = 1 } s' <<< "$recorded")
grep -q "COVARIANCE MATRIX" <<< "$covariance" || fail "no covariance report after the run"
grep -q "THE LAST FIT FAILED" <<< "$covariance" && fail "the failed candidate is the current model"
grep -qE "^ +X2 +[-0-9]" <<< "$covariance" || fail "the covariance matrix is not that of X1 X2"

# The recording notes both stops; its replay stops both fits and ends the same way.
keys_file="$work/stop.keys"
[ "$(LC_ALL=C grep -ao $'\xc6\xc9\xd4\xbd\xd3\xd4\xcf\xd0\xd0\xc5\xc4' "$keys_file" | wc -l)" = 2 ] ||
    fail "the recording does not note the two stops"
(cd "$work/replay" && timeout 250 "$program" < "$keys_file" > screens.txt 2> errors.txt) ||
    { cat "$work/replay/errors.txt" >&2; fail "the replay did not end normally"; }
mask() {
    sed -E 's/(Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday), [A-Z][a-z]{2} [ 0-9][0-9], [0-9]{4}/<DATE>/g
            s/[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{2}/<TIME>/g
            s/^(TIME \(SECONDS\) \.+ ).*/\1<SECONDS>/' "$1"
}
cmp -s <(mask "$work/recorded/STOP.TXT") <(mask "$work/replay/STOP.TXT") ||
    { diff <(mask "$work/recorded/STOP.TXT") <(mask "$work/replay/STOP.TXT") | head -20 >&2; fail "reports differ"; }
[ "$(grep -c "^FIT STOPPED BY THE USER. " "$work/replay/STOP.TXT")" = 2 ] || fail "the replay did not stop both fits"

# By hand: Esc after the model line answers the first MORE box.
{
    printf 'stop.dat\r\r5\rCASE\rK\rX1\rX2\rX3\rYCASE\rHAND\rFstop.txt\r'
    printf '1\rX1 X2\r\x1b13\rN'
} > "$work/by-hand.keys"
(cd "$work/by-hand" && timeout 60 "$program" < "$work/by-hand.keys" > screens.txt 2> errors.txt) ||
    { cat "$work/by-hand/errors.txt" >&2; fail "the keystroke file did not end normally"; }
grep -q "FIT STOPPED" "$work/by-hand/STOP.TXT" && fail "Esc in a keystroke file stopped the fit"
grep -q "^LIKELIHOOD RATIO " "$work/by-hand/STOP.TXT" || fail "no results of X1 X2 from the keystroke file"
echo "PASS"
