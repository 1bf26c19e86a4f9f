# Choosing the matched-set variable in a real terminal never changes the data nor ends
# the session. BMI (one decimal) is refused with the first record that holds a value
# that is no set number, Enter alone keeps the unconditional method, and the fit of BMI
# is the same before and after (glm in reference/matched_sets.R). The date-style ids of
# DATEID (20230000 + set) cannot all be told apart in a 32-bit float: braxel87 refuses
# them and takes SET, braxel-soft takes DATEID; the conditional fit of BMI then agrees
# with clogit either way.
#
# usage: matched_set_refusal_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/reference/sets_session.sh"
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-matset.XXXXXX")
trap 'e2e_cleanup; rm -rf "$work"' EXIT
cp "$here/reference/sets.dat" "$work/"

start_program "$program" "$work"
open_sets fit.txt
tighten_criterion
fit_model UNCONDITIONAL BMI

menu UNCONDITIONAL 5
await "PARAMETERS TO CHANGE" || fail "no parameters menu"
text "6"
answer "Name for variable identifying the matched sets ? " "BMI"
await "   Matched-set values must be whole numbers of 0 or more." || fail "BMI not refused"
screen_text | grep -qxF "   Record 1 holds 20.4 in BMI." || fail "first record not named"
screen_text | grep -qxF "   Name another variable, or press Enter to keep the method as it was." \
    || fail "no way out offered"
wait_for_count "Name for variable identifying the matched sets ? " 2 || fail "not asked again"
keys Enter
await "6. Type of analysis (UNCONDITIONAL)" 20 || fail "method changed by a refused variable"
text "8"
fit_model UNCONDITIONAL BMI

menu UNCONDITIONAL 5
await "PARAMETERS TO CHANGE" || fail "no parameters menu (second time)"
text "6"
answer "Name for variable identifying the matched sets ? " "DATEID"
if [ "$2" = braxel87 ]; then
    await "   Set numbers from 16777216 up cannot all be told apart in braxel87," || fail "DATEID not refused"
    screen_text | grep -qxF "   so different sets would merge (record 1 holds one in DATEID)." || fail "no reason given"
    screen_text | grep -qxF "   Renumber the matched sets 1, 2, 3, ... in the data file." || fail "no renumbering suggested"
    wait_for_count "Name for variable identifying the matched sets ? " 2 || fail "not asked again after DATEID"
    text "SET"; keys Enter
fi
await "6. Type of analysis (CONDITIONAL)" 20 || fail "not conditional"
text "8"
fit_model CONDITIONAL BMI
quit_program

[ -f "$work/FIT.TXT" ] || fail "no report file"
check_fit "$(report_page "$work/FIT.TXT" 1)" BMI
check_fit "$(report_page "$work/FIT.TXT" 2)" BMI
check_fit "$(report_page "$work/FIT.TXT" 3)" CBMI
grep -qF "ANALYSIS (LIKELIHOOD)........     CONDITIONAL" <<<"$(report_page "$work/FIT.TXT" 3)" \
    || fail "third fit not conditional"
echo "PASS ($2)"
