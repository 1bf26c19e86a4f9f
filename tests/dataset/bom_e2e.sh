# A data file that starts with a UTF-8 byte-order mark (as editors write it, unseen) is
# read whole, in a real terminal: the sample data behind the mark give 400 records, and
# the fit of SMOKE AGEGRP is R's on the sample (tests/report/reference/sample_fits.txt,
# fit A: glm(CASE ~ SMOKE + factor(AGEGRP))).
#
# usage: bom_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
figures="$(cd "$(dirname "$0")/../report/reference" && pwd)/sample_fits.txt"
{ printf '\357\273\277'; cat "$SAMPLE_DIR/casectl.dat"; } > "$SAMPLE_DIR/marked.dat"

start_program "$1" "$SAMPLE_DIR" || fail "not started"
wait_for "Enter name of file? " || fail "no data file prompt"
text "marked.dat"; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt"
text "casectl.dic"; keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "data not read: $(screen_text | grep -F 'Record #')"
screen_text | grep -qxF "400 records read" || fail "not every record read"
text "F"
wait_for_count "Enter name of file? " 2 || fail "no report file prompt"
text "bom.txt"; keys Enter
menu_choice 1
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "SMOKE AGEGRP"; keys Enter
wait_for "Z-SCORE" 30 || fail "no fit"
keys Space
wait_for "REF.CATEG." || fail "no odds ratios"
keys Space
close_closing_screen
quit_program

report=$(tr -d '\r' < "$SAMPLE_DIR/BOM.TXT")
for term in SMOKE AGEGRP2 AGEGRP3 AGEGRP4; do
    read -r _ _ _ coef _ se _ z _ p _ or _ lower _ upper <<<"$(grep -E "^A $term " "$figures")"
    label=$term
    [ "$term" != SMOKE ] && label="AGEGRP(${term#AGEGRP})"
    grep -qE "^ +[^ ]+ +${label//[()]/.} +$coef +$se +$z +$p +$or +$lower +$upper" <<<"$report" \
        || fail "$label: expected $coef $se $z $p $or $lower $upper"
done
grep -qxF "RECORDS IN ANALYSIS .........             400" <<<"$report" || fail "not 400 records in the fit"
echo "PASS ($2)"
