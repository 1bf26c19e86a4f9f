#!/bin/bash
# A long fit in a real terminal: keys typed while it runs answer no MORE box that has not
# been shown yet, and Esc stops it within a second. The stopped fit is reported as
# stopped by the user, and the model fitted before stays the current one: choice 4
# prints its covariance matrix.
#
# The data: 9000 records (the limit of braxel-soft) of CASE and 24 variables; with
# 32767 iterations and a criterion of 1E-30 a fit runs for minutes. The results of its
# 25 parameters take two estimates pages and two odds-ratio pages: two Spaces sent at
# once at the first MORE box turn two pages, the second answering the second box.
# usage: long_fit_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/long_data.sh"
program=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-long.XXXXXX")
trap 'e2e_cleanup; rm -rf "$work"' EXIT

variables=24
long_data "$work/long.dat" $variables
report="$work/LONG.TXT"
terms=$(for ((v = 1; v <= variables; v++)); do printf 'X%d ' "$v"; done)

answer() { wait_for "$1" 20 || fail "no prompt: $1"; text "$2"; keys Enter; }

# set_emptied CHOICE PROMPT FIELD VALUE DONE: at the parameters menu, takes CHOICE,
# empties its pre-filled field with Esc (FIELD is the empty field), types VALUE and waits
# for the menu line DONE.
set_emptied() {
    text "$1"
    wait_for "$2" || fail "no prompt: $2"
    keys Escape
    wait_for "$3" || fail "field of choice $1 not emptied"
    text "$4"; keys Enter
    wait_for "$5" || fail "parameter $1 not changed"
}

start_program "$program" "$work" || fail "not started"
answer "Enter name of file? " long.dat
wait_for "Name of dictionary file? ([ENTER] if none)" || fail "no dictionary prompt"
keys Enter
answer "How many variables in file? " $((variables + 1))
answer "Name for variable    1? " CASE
for ((v = 1; v <= variables; v++)); do answer "$(printf 'Name for variable %4d? ' $((v + 1)))" "X$v"; done
wait_for "Data Ok? (Y/N)" || fail "no confirmation"
text "Y"
answer "Name for outcome variable? " CASE
answer "Title ?" LONG
wait_for "Output to Printer, Screen or File? (P/S/F)" 30 || fail "no destination prompt"
text "F"
wait_for "Enter name of file? ____" || fail "no report file prompt"
text "long.txt"; keys Enter

# The model that stays: X1 X2, fitted with the usual settings.
fit_x1_x2

menu_choice 5
wait_for "PARAMETERS TO CHANGE" || fail "no parameters menu"
set_emptied 1 "Enter new value for maximum iterations?" "iterations? _______" 300 \
    "1. Maximum number of iterations (300)"
set_emptied 2 "Enter new value for convergence criterion?" "criterion? _______________" 1E-30 \
    "2. Convergence criterion ( 0.000000000000)"
text "8"

# Typeahead: Enters typed with the model line, while the 300 cycles run, answer none of
# the MORE boxes: the estimates screen waits for the key typed after it appeared.
menu_choice 1
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
tmux -L "$E2E_SOCKET" send-keys -l -- "$terms" \; send-keys Enter Enter Enter Enter Enter
# 300 cycles take a second here, but a minute in the slowest build under the sanitizers.
wait_for "Z-SCORE" 180 || fail "no estimates screen after the typeahead"
wait_for "MORE" || fail "no MORE box"
screen_text | grep -qF "P-VALUE" || fail "not the estimates screen"
screen_text | grep -qF "CONSTANT" && fail "the typed-ahead keys answered the MORE boxes"
keys Space Space
wait_for "REF.CATEG." 20 || fail "the second Space did not answer the second MORE box"
screen_text | grep -qE "^ +X1 +[0-9]" || fail "not the first odds-ratio page after two Spaces"
page_until "Enter choice? " || fail "no menu after the typed-ahead fit"

# Back to X1 X2 with 15 iterations, then a fit of 32767 cycles to stop.
menu_choice 1
answer "Enter variable names using blanks as separators" "X1 X2"
wait_for "Z-SCORE" 30 || fail "no estimates screen for X1 X2 again"
page_until "Enter choice? " || fail "no menu after X1 X2"
menu_choice 5
wait_for "PARAMETERS TO CHANGE" || fail "no parameters menu"
set_emptied 1 "Enter new value for maximum iterations?" "iterations? _______" 32767 \
    "1. Maximum number of iterations (32767)"
text "8"
menu_choice 1
answer "Enter variable names using blanks as separators" "$terms"
wait_for "CYCLE    LOG-LIKELIHOOD" 30 || fail "no cycles"
keys Escape
wait_for "The previous model is still the current one. Press any key..." 2 || fail "Esc did not stop the fit within a second"
wait_for "FIT STOPPED BY THE USER." || fail "the stop not shown"
keys Space
wait_file "$report" "FIT STOPPED BY THE USER. " 5 || fail "the stop not in the report"

# The current model is X1 X2 again: choice 4 prints its covariance matrix.
menu_choice 4
wait_file "$report" "NO COVARIANCE MATRIX: THE LAST FIT FAILED." 2 && fail "the stopped fit left no model"
deadline=$((SECONDS + 20))
until tr -d '\r' < "$report" | awk '/FIT STOPPED BY THE USER/ { s = 1 } s && /COVARIANCE MATRIX/ { c = 1 } c && /^ +X1 +[-0-9]/ { ok = 1 } END { exit !ok }'; do
    (( SECONDS < deadline )) || fail "no covariance matrix of X1 X2 after the stop"
    sleep 0.1
done
tr -d '\r' < "$report" | awk '/FIT STOPPED BY THE USER/ { s = 1 } s && /^ +X3 +[-0-9]/' | grep -q . &&
    fail "the covariance matrix is not that of X1 X2"
wait_for "Enter choice? " 20 || fail "no menu after the covariance report"
echo "PASS"
