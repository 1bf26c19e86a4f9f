#!/bin/bash
# A calendar-year covariate in the real program: records ID CASE YEAR ZERO built from
# reference/calendar.dat (CASE YEAR, years 1990-2001). The fit of YEAR converges (its
# constant is near -382) with the default criterion and with 1e-8, and prints R's
# figures; restricted to 1994-1996 it is fitted, not refused as singular.
# R 4.2.2, reference/calendar.R (glm(case ~ year, family = binomial)):
#   all 400 records:   YEAR 0.191321340952 (S.E. 0.031483897359),
#                      constant -381.962069581112 (S.E. 62.833684933573)
#   1994-1996, 93:     YEAR 0.046985374686 (S.E. 0.243076227181),
#                      constant -93.976117281083 (S.E. 484.951193687226)
#
# usage: calendar_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-calendar.XXXXXX")
trap 'e2e_cleanup; rm -rf "$work"' EXIT
awk '{ print NR, $1, $2, 0 }' "$(dirname "$0")/reference/calendar.dat" > "$work/calendar.dat"
report="$work/YEARS.TXT"

start_program "$1" "$work" || fail "not started"
wait_for "Enter name of file? " || fail "no data file prompt"
text "calendar.dat"; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt"
keys Enter
wait_for "How many variables in file? " || fail "no count prompt"
text "4"; keys Enter
i=1
for name in ID CASE YEAR ZERO; do
    wait_for "Name for variable    $i? " || fail "no name prompt $i"
    text "$name"; keys Enter
    i=$((i + 1))
done
wait_for "Data Ok? (Y/N)" || fail "no data check"
text "Y"
wait_for "Name for outcome variable? " || fail "no outcome prompt"
text "CASE"; keys Enter
wait_for "Title ?" || fail "no title prompt"
text "calendar years"; keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "no destination prompt"
text "F"
wait_for_count "Enter name of file? " 2 || fail "no report file prompt"
text "years.txt"; keys Enter

fit_year() {
    menu_choice 1
    wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
    text "YEAR"; keys Enter
    wait_for "MORE" 20 || fail "no results screen"
    keys Space
    wait_for "O.R." || fail "no odds-ratio screen"
    keys Space
    close_closing_screen
    # The report holds a criteria block for each fit: this fit's is the one more.
    fits=$((fits + 1))
    local line="RECORDS IN ANALYSIS ......... $(printf '%15d' "$1")" deadline=$((SECONDS + 20))
    until [ -f "$report" ] && (( $(tr -d '\r' < "$report" | grep -c '^RECORDS IN ANALYSIS') >= fits )); do
        (( SECONDS < deadline )) || fail "fit on $1 records not reported"
        sleep 0.1
    done
    (( $(tr -d '\r' < "$report" | grep -cxF -- "$line") >= 1 )) || fail "fit on $1 records not reported"
}
fits=0

# report_count PATTERN: the report's lines (CRs dropped) that match PATTERN.
report_count() { tr -d '\r' < "$report" | grep -cE -- "$1"; }

fit_year 400
(( $(report_count "^ +SINGLE +YEAR +0\\.1913 +0\\.0315 ") == 1 )) || fail "YEAR row differs from R"
(( $(report_count "^ +CONSTANT +-381\\.9621 +62\\.8337 ") == 1 )) || fail "constant row differs from R"
(( $(report_count "^ERROR OR WARNING MESSAGES \\.\\.\\. +NONE$") == 1 )) || fail "the fit is not reported as converged"

# A tight criterion is met as well.
menu_choice 5
wait_for "PARAMETERS TO CHANGE" || fail "no parameters menu"
text "2"
wait_for "Enter new value for convergence criterion? " || fail "no criterion prompt"
keys Escape
text "0.00000001"; keys Enter
wait_for "Convergence criterion ( 0.000000010000)" || fail "criterion not changed"
text "8"
fit_year 400
(( $(report_count "^ +CONSTANT +-381\\.9621 +62\\.8337 ") == 2 )) || fail "constant differs with the tight criterion"
(( $(report_count "^ERROR OR WARNING MESSAGES \\.\\.\\. +NONE$") == 2 )) || fail "no convergence with the criterion 1e-8"

# Years 1994 to 1996 only: a well-posed model, not a singular matrix.
select_year() {
    menu_choice 8
    wait_for "Name of variable for restriction ? " || fail "no selection prompt"
    text "YEAR"; keys Enter
    wait_for "Value for discrimination ? " || fail "no value prompt"
    text "$1"; keys Enter
    wait_for "Select relation operand above ?" || fail "no relation prompt"
    text "$2"
    wait_for "records active in memory" || fail "no selection count"
    keys Space
}
select_year 1994 3
select_year 1996 4
fit_year 93
tr -d '\r' < "$report" | grep -qF "ERROR: SINGULAR MATRIX." && fail "the restricted years are refused as singular"
(( $(report_count "^ +SINGLE +YEAR +0\\.0470 +0\\.2431 ") == 1 )) || fail "restricted YEAR row differs from R"
(( $(report_count "^ +CONSTANT +-93\\.9761 +484\\.9512 ") == 1 )) || fail "restricted constant differs from R"

quit_program
echo ok
