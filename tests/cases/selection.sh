#!/bin/bash
# Case selection in a real terminal on the sample data: two selections accumulate (the
# counts are worked out here from the data file), a missing value defined afterwards is
# the largest value among the selected records and leaves out exactly the records that
# hold it, the run header names the last selection only, a name not in the dictionary
# changes nothing, and a relation no record meets leaves 0 records with the program
# still working.
#
# usage: selection.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"

# The terminal shows no trailing blanks, so prompts are awaited without them.
await() { local t=$1; while [ "${t% }" != "$t" ]; do t=${t% }; done; wait_for "$t" "${2:-10}"; }
answer() { await "$1" 20 || fail "no prompt: $1"; text "$2"; keys Enter; }
menu() { await "OPTIONS (current method: UNCONDITIONAL)" 20 || fail "no main menu"; text "$1"; keys Enter; }
select_cases() {
    menu 8
    answer "Name of variable for restriction ? " "$1"
    answer "Value for discrimination ? " "$2"
    await "Select relation operand above ? " || fail "no relation prompt"
    text "$3"
}

# SET CASE AGEGRP SMOKE WEIGHT CHOL EXPYRS
data=$SAMPLE_DIR/casectl.dat
heavy=$(awk '$5 >= 70' "$data" | wc -l)
heavy_smokers=$(awk '$5 >= 70 && $4 == 1' "$data" | wc -l)
top_chol=$(awk '$5 >= 70 && $4 == 1 && $6 > m { m = $6 } END { printf "%10.3f", m }' "$data")
at_top=$(awk -v m="$top_chol" '$5 >= 70 && $4 == 1 && $6 == m + 0' "$data" | wc -l)
(( heavy_smokers > 0 && heavy_smokers < heavy && heavy < 400 )) || fail "the sample does not suit the test"

reach_main_menu "$1" F sel.txt || fail "no main menu"

select_cases WEIGHT 70 3
await "$heavy records active in memory. Press any key to continue." || fail "first selection: expected $heavy"
[ "$(screen_text | sed -n 25p)" = "$heavy records active in memory. Press any key to continue." ] \
    || fail "message not at row 25"
keys Space
select_cases SMOKE 1 1
await "$heavy_smokers records active in memory. Press any key to continue." \
    || fail "second selection: expected $heavy_smokers"
keys Space

menu 7
answer "Enter variable name? " "CHOL"
await "Define missing value as $top_chol? (Y/N) " || fail "maximum not over the selected records"
text "Y"

menu 1
answer "Enter variable names using blanks as separators" "CHOL"
await "Z-SCORE" 30 || fail "no estimates screen"
keys Space
await "REF.CATEG." 30 || fail "no odds-ratio screen"
keys Space
close_closing_screen

menu 8
answer "Name of variable for restriction ? " "NOSUCH"
await "NOSUCH    Variable not in data list!" || fail "unknown name not refused"
keys Space
select_cases CHOL 99999 6
await "0 records active in memory. Press any key to continue." || fail "expected no records"
keys Space

# With no records the menus still work.
menu 5
await "PARAMETERS TO CHANGE" || fail "no parameters menu"
text "8"
menu 7
answer "Enter variable name? " "CHOL"
await "Define missing value as      0.000? (Y/N) " || fail "no maximum over no records"
text "N"
menu 13
await "Do you want to exit only temporarily? (Y/N) " || fail "no exit prompt"
text "N"
status=$(wait_exit 10) || fail "program did not end"
[ "$status" = 0 ] || fail "exit status $status"

report=$SAMPLE_DIR/report.txt
tr -d '\r' < "$SAMPLE_DIR/SEL.TXT" > "$report" || fail "no report"
grep -qxF "Variable ...........      SMOKE" "$report" || fail "run header does not name SMOKE"
grep -qxF "Value ..............      1.00" "$report" || fail "run header value"
grep -qxF "Operand ............         =" "$report" || fail "run header operand"
[ "$(grep -c '^Variable \.\.\.' "$report")" -eq 1 ] || fail "more than one restriction in the header"
expected=$((heavy_smokers - at_top))
grep -qE "^RECORDS IN ANALYSIS \.+ +$expected\$" "$report" || fail "records in analysis: expected $expected"
echo "case selection end to end ($2)"
