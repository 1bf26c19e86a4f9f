#!/bin/bash
# The parameters menu in a real terminal: the defaults, a zero criterion refused, the
# confidence level asked again in place, three switches of method, the all-nines sweep,
# and a new dataset that keeps the options but is unconditional again. The fits check
# the effects: the 99 percent limits of a conditional fit against survival::clogit
# (reference/figures99.txt), and on a second dataset the records left out by the codes
# that choice 7 found (X's 9.7, not TEN's 10, not the code 99 already given to a factor,
# which keeps its one remaining design variable).
#
# usage: parameters.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-parameters.XXXXXX")
trap 'e2e_cleanup; rm -rf "$work"' EXIT
cp "$here/reference/matched.dat" "$work/"
# ID CASE X TEN NEG OLD: X's largest value is 9.7 (record 7; records 8 and 9 hold 9),
# TEN's is 10 (record 12; record 8 holds 9), NEG is all negative, OLD holds 99 in
# records 3 and 17. Only the right codes leave exactly 27 records: X coded 9 would
# leave 26, and so would TEN coded 10.
cat > "$work/small.dat" <<'DATA'
1 1 3 7 -1.0 1
2 0 2 6 -9.5 1
3 0 4 1 -1.5 99
4 1 4 2 -9.0 2
5 1 2 4 -9.5 1
6 0 7 1 -4.0 1
7 0 9.7 5 -7.0 1
8 0 9 9 -3.0 1
9 0 9 6 -2.0 1
10 0 4 8 -9.0 2
11 0 8 8 -6.0 2
12 1 3 10 -1.5 2
13 0 6 8 -5.0 1
14 1 7 3 -5.5 1
15 0 7 1 -1.5 2
16 1 6 8 -9.5 2
17 1 2 5 -8.0 99
18 1 5 8 -5.0 2
19 0 6 1 -7.5 2
20 1 2 8 -1.0 1
21 0 3 4 -6.5 2
22 0 8 2 -3.0 2
23 1 5 3 -7.0 2
24 0 6 7 -4.0 1
25 1 3 4 -4.0 1
26 1 3 5 -5.0 1
27 1 6 6 -2.5 1
28 1 7 7 -6.5 2
29 1 7 1 -3.5 1
30 0 8 3 -2.0 2
DATA

# The terminal shows no trailing blanks, so prompts are awaited without them.
await() { local t=$1; while [ "${t% }" != "$t" ]; do t=${t% }; done; wait_for "$t" "${2:-10}"; }
answer() { await "$1" 20 || fail "no prompt: $1"; text "$2"; keys Enter; }
menu_choice() { await "$1" 20 || fail "no menu: $1"; text "$2"; keys Enter; }
# Empties a pre-filled field (Esc, then waits for the empty field) and types a value.
retype() { keys Escape; await "$1" || fail "field not emptied: $1"; text "$2"; keys Enter; }
# Opens a dataset without dictionary, outcome CASE, reports to a file:
# open_dataset FILE TITLE REPORT NAME...
open_dataset() {
    local file=$1 title=$2 report=$3 i=1 name
    shift 3
    answer "Enter name of file? " "$file"
    # Choice 12 asks before it releases a dataset whose codes and method are not saved.
    if [ "${release:-}" = Y ]; then
        await "Release the dataset all the same? (Y/N)" || fail "no question before the release"
        text Y
    fi
    await "([ENTER] if none)" || fail "no dictionary prompt"
    keys Enter
    answer "How many variables in file? " "$#"
    for name in "$@"; do
        answer "$(printf 'Name for variable %4d? ' $i)" "$name"
        i=$((i + 1))
    done
    await "Data Ok? (Y/N) " || fail "no confirmation"
    text "Y"
    answer "Name for outcome variable? " "CASE"
    answer "Title ?" "$title"
    await "Output to Printer, Screen or File? (P/S/F) " 20 || fail "no destination prompt"
    text "F"
    wait_for_count "Enter name of file? " 2 || fail "no report file prompt"
    text "$report"; keys Enter
}
# Fails unless the screen shows every item: shows_items WHY ITEM...
shows_items() {
    local why=$1 item
    shift
    for item in "$@"; do screen_text | grep -qF -- "$item" || fail "$why: $item"; done
}
# Fits the model from the main menu and pages through its three result screens:
# fit_model METHOD TERMS
fit_model() {
    menu_choice "OPTIONS (current method: $1)" "1"
    answer "Enter variable names using blanks as separators" "$2"
    await "Z-SCORE" 30 || fail "no estimates screen"
    keys Space
    await "REF.CATEG." 30 || fail "no odds-ratio screen"
    keys Space
    close_closing_screen
}


start_program "$1" "$work"

# --- first dataset: the reference data ---------------------------------------------
open_dataset matched.dat PARAMETERS fit.txt SET CASE AGE SMK WT

menu_choice "OPTIONS (current method: UNCONDITIONAL)" "5"
await "PARAMETERS TO CHANGE" || fail "no parameters menu"
shows_items "menu item missing" "1. Maximum number of iterations (15)" "2. Convergence criterion ( 0.000010000000)" \
    "3. Tolerance criterion ( 0.000001000000)" "4. Output destination (FIT.TXT)" \
    "5. Level for confidence limits ( 95%)" "6. Type of analysis (UNCONDITIONAL)" \
    "7. Define all missing values" "8. Return to main menu"

text "2"
await "Enter new value for convergence criterion? 0.0000100000" || fail "criterion not pre-filled"
retype "criterion? _______________" "0"
await "PARAMETERS TO CHANGE" || fail "menu not redrawn"
await "2. Convergence criterion ( 0.000010000000)" || fail "a zero criterion was taken"

# A tighter criterion brings the fit to the maximum, where the package's figures are.
text "2"
retype "criterion? _______________" "0.0000001"
await "2. Convergence criterion ( 0.000000100000)" || fail "criterion not changed"

text "1"
await "Enter new value for maximum iterations? 15" || fail "iterations not pre-filled"
retype "iterations? _______" "20"
await "1. Maximum number of iterations (20)" || fail "iterations not changed"

text "5"
await "Enter level for confidence limits? (90,95,99) 95" || fail "level not pre-filled"
retype "(90,95,99) _______" "100"
await "(90,95,99) 100____" || fail "100 not asked again"
[ "$(screen_text | grep -cF "Enter level for confidence limits?")" -eq 1 ] || fail "level not asked again in place"
retype "(90,95,99) _______" "99"
await "5. Level for confidence limits ( 99%)" || fail "99 not taken"

# Three switches: conditional (asks for the sets), unconditional (asks nothing),
# conditional again.
text "6"
answer "Name for variable identifying the matched sets ? " "SET"
await "6. Type of analysis (CONDITIONAL)" || fail "not conditional"
text "6"
await "6. Type of analysis (UNCONDITIONAL)" || fail "not unconditional again"
text "6"
answer "Name for variable identifying the matched sets ? " "SET"
await "6. Type of analysis (CONDITIONAL)" || fail "not conditional again"
text "7"
# The sweep lists the codes it set and waits for a key.
await "Press any key to continue..." || fail "no list of the codes set"
screen_text | grep -qE "^   SMK +9\.000 +WT +99\.000$" || fail "codes of the sweep not listed"
text " "
text "8"

fit_model CONDITIONAL "AGE WT"
menu_choice "OPTIONS (current method: CONDITIONAL)" "12"
release=Y

# --- second dataset: the all-nines sweep ---------------------------------------------
open_dataset small.dat "ALL NINES" fit2.txt ID CASE X TEN NEG OLD

menu_choice "OPTIONS (current method: UNCONDITIONAL)" "5"
await "PARAMETERS TO CHANGE" || fail "no parameters menu"
shows_items "not kept for the new dataset" "1. Maximum number of iterations (20)" \
    "2. Convergence criterion ( 0.000000100000)" "3. Tolerance criterion ( 0.000001000000)" \
    "4. Output destination (FIT2.TXT)" "5. Level for confidence limits ( 99%)" \
    "6. Type of analysis (UNCONDITIONAL)"
text "8"

# OLD becomes a factor of 3 categories and gets its code 99 by choice 7 of the main menu.
menu_choice "OPTIONS (current method: UNCONDITIONAL)" "6"
answer "Variable to be factored?  (c/r to quit) " "OLD"
answer "Number of categories? " "3"
answer "Enter cutpoint 1?  " "1"
answer "Enter cutpoint 2?  " "2"
await "Select coding scheme (1=baseline, 2=preceding) ? " || fail "no coding prompt"
text "1"
wait_for_count "Variable to be factored?" 2 || fail "prompt not asked again"
keys Enter
menu_choice "OPTIONS (current method: UNCONDITIONAL)" "7"
answer "Enter variable name? " "OLD"
await "Define missing value as     99.000? (Y/N) " || fail "OLD's largest value not offered"
text "Y"
menu_choice "OPTIONS (current method: UNCONDITIONAL)" "5"
await "PARAMETERS TO CHANGE" || fail "no parameters menu"
text "7"
await "Press any key to continue..." || fail "no list of the codes set (second dataset)"
screen_text | grep -qE "^   X +9\.700$" || fail "X's code not listed alone"
text " "
text "8"

fit_model UNCONDITIONAL "X TEN NEG OLD"
menu_choice "OPTIONS (current method: UNCONDITIONAL)" "13"
await "Do you want to exit only temporarily? (Y/N) " || fail "no exit prompt"
text "N"
status=$(wait_exit 10) || fail "program did not end"
[ "$status" = 0 ] || fail "exit status $status"

# --- the reports ------------------------------------------------------------------
tr -d '\r' < "$work/FIT.TXT" > "$work/fit.txt" || fail "no first report"
tr -d '\r' < "$work/FIT2.TXT" > "$work/fit2.txt" || fail "no second report"
report=$work/fit.txt
grep -qxF "CONFIDENCE LEVEL ............             99%" "$report" || fail "level 99 not in force"
grep -qxF "ITERATIONS ..................              20" "$report" || fail "iteration limit not in force"
grep -qxF "CONVERGENCE .................    0.0000001000" "$report" || fail "criterion not in force"
grep -qxF "ANALYSIS (LIKELIHOOD)........     CONDITIONAL" "$report" || fail "not a conditional fit"
rows=$(awk '/^ *-------- +---- +------/ { table = 1; next } table && NF == 0 { exit } table' "$report")
while read -r kind a b c d e f g h; do
    if [ "$kind" = records ]; then
        grep -qxF "RECORDS IN ANALYSIS .........             $a" "$report" || fail "records: expected $a"
        continue
    fi
    read -r _ _ coef se z p or lower upper _ <<<"$(sed -n "${a}p" <<<"$rows")"
    [ "$coef $se $z $p $or $lower $upper" = "$b $c $d $e $f $g $h" ] \
        || fail "parameter $a: got '$coef $se $z $p $or $lower $upper', expected '$b $c $d $e $f $g $h'"
done < "$here/reference/figures99.txt"

report=$work/fit2.txt
grep -qxF "ANALYSIS (LIKELIHOOD)........   UNCONDITIONAL" "$report" || fail "the new dataset is not unconditional"
grep -qxF "CONFIDENCE LEVEL ............             99%" "$report" || fail "level not kept"
# 30 records less record 7 (X 9.7) and records 3 and 17 (OLD 99); TEN's 10 is no code.
grep -qxF "RECORDS IN ANALYSIS .........              27" "$report" || fail "wrong records left out"
grep -qE " OLD\(2\) " "$report" || fail "OLD lost its design variable"
grep -qE " OLD\(3\) " "$report" && fail "OLD kept its top category"
echo "parameters menu end to end ($2)"
