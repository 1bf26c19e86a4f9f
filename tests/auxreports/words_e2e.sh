# Words mean what they say, in a real terminal, on the sample data (400 records):
# - a variable named ALLERGY (the sample's SMOKE, typed under that name) is tabulated
#   by the descriptive statistics, not taken for ALL;
# - a single variable's missing code (WEIGHT 999) is shown in the dictionary listing
#   and marked in the descriptive table;
# - after a reload (choice 12) the run header names no operand of the selection made
#   on the dataset before;
# - a selection and a missing code made after the run header was printed open the next
#   results report, with the records left.
# (The all-nines sweep's list of the codes it set: building/parameters.sh.)
#
# usage: words_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
answer() { wait_for "$1" 20 || fail "no prompt: $1"; text "$2"; keys Enter; }
ones=$(awk '$4 == 1' "$SAMPLE_DIR/casectl.dat" | wc -l)   # records with SMOKE 1

start_program "$1" "$SAMPLE_DIR" || fail "not started"
answer "Enter name of file? " casectl.dat
wait_for "Name of dictionary file? ([ENTER] if none)" || fail "no dictionary prompt"
keys Enter
answer "How many variables in file? " 7
i=1
for name in SET CASE AGEGRP ALLERGY WEIGHT CHOL EXPYRS; do
    answer "$(printf 'Name for variable %4d?' $i)" "$name"
    i=$((i + 1))
done
wait_for "Data Ok? (Y/N)" || fail "no confirmation"
text "Y"
answer "Name for outcome variable?" CASE
answer "Title ?" WORDS
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "no destination prompt"
text "S"

menu_choice 11
answer "Enter variables names using blanks as separators" "ALLERGY"
wait_for "     MORE" || fail "no MORE box before the table"
keys Space
wait_for "       VARIABLE     CUTPOINT" || fail "no table"
screen_text | grep -qE "^ +ALLERGY +SINGLE +400 " || fail "ALLERGY not tabulated"
keys Space

menu_choice 7
answer "Enter variable name? " WEIGHT
wait_for "Define missing value as    999.000? (Y/N)" || fail "WEIGHT's code not offered"
text "Y"
menu_choice 9
wait_for "     MORE" || fail "no MORE box before the listing"
keys Space
wait_for "VARIABLES AVAILABLE FOR ANALYSIS:" || fail "no listing"
screen_text | grep -qxF "   5   WEIGHT  single          999.00" || fail "WEIGHT's code not in the listing"
keys Space
menu_choice 11
answer "Enter variables names using blanks as separators" "WEIGHT"
wait_for "     MORE" || fail "no MORE box before the second table"
keys Space
wait_for "       VARIABLE     CUTPOINT" || fail "no second table"
screen_text | grep -qE "^ +WEIGHT +SINGLE +400 +[0-9]+ +[0-9]+ +\*$" || fail "WEIGHT's code not marked"
keys Space

menu_choice 8
answer "Name of variable for restriction ? " AGEGRP
answer "Value for discrimination ? " 2
wait_for "Select relation operand above ?" || fail "no relation prompt"
text "3"
wait_for "records active in memory. Press any key to continue." || fail "no selection"
keys Space

# A new dataset: the sample with its dictionary, reports to a file.
menu_choice 12
answer "Enter name of file? " casectl.dat
wait_for "Release the dataset all the same? (Y/N)" || fail "no question before the release"
text Y
answer "Name of dictionary file? ([ENTER] if none)" casectl.dic
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "no destination prompt after the reload"
text "F"
wait_for_count "Enter name of file? " 2 || fail "no report file prompt"
text "words.txt"; keys Enter
menu_choice 1
answer "Enter variable names using blanks as separators" SMOKE
wait_for "Z-SCORE" 30 || fail "no first fit"
keys Space
wait_for "REF.CATEG." || fail "no odds ratios"
keys Space
close_closing_screen

# After the run header: a selection and a missing code, then the next report.
menu_choice 8
answer "Name of variable for restriction ? " SMOKE
answer "Value for discrimination ? " 1
wait_for "Select relation operand above ?" || fail "no relation prompt (second selection)"
text "1"
wait_for "$ones records active in memory." || fail "selection did not keep $ones records"
keys Space
menu_choice 7
answer "Enter variable name? " WEIGHT
wait_for "Define missing value as    999.000? (Y/N)" || fail "WEIGHT's code not offered after the reload"
text "Y"
menu_choice 1
answer "Enter variable names using blanks as separators" CHOL
wait_for "Z-SCORE" 30 || fail "no second fit"
keys Space
wait_for "REF.CATEG." || fail "no odds ratios (second fit)"
keys Space
close_closing_screen
quit_program

report=$(tr -d '\r' < "$SAMPLE_DIR/WORDS.TXT")
grep -qxF "Variable ..........." <<<"$report" || fail "the run header names a restriction variable"
grep -qxF "Operand ............          " <<<"$report" || fail "the run header shows an operand: $(grep Operand <<<"$report")"
first=$(awk '/   Page +[0-9]+$/ { n++ } n == 1' <<<"$report")
second=$(awk '/   Page +[0-9]+$/ { n++ } n == 2' <<<"$report")
grep -qF "CHANGES SINCE" <<<"$first" && fail "changes written ahead of the first report"
top=$(sed -n '3,7p' <<<"$second")
expected="CHANGES SINCE THE LAST PRINTED REPORT
-------------------------------------
SELECTION: SMOKE = 1.00, $ones RECORDS LEFT
MISSING VALUE: WEIGHT = 999.000"
[ "$top" = "$expected" ] || fail "second report opens with: $top"
grep -qxF "RECORDS IN ANALYSIS .........             $ones" <<<"$second" || fail "records of the second fit (WEIGHT is not in its model)"
echo "PASS ($2)"
