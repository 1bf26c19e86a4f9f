# The dataset dialogue in a real terminal on the sample data: the file casectl.dat is
# found under the name typed (and shown) in upper case; the variables are typed, "N" at
# "Data Ok? (Y/N)" asks again with the earlier names in the fields; loading shows the
# counter at column 72 of row 1 and " records read" where the cursor stood. A second
# run shows that after duplicate names only those are asked again, and a third that an
# empty file name ends the program with status 0.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$1
names=(SET CASE AGEGRP SMOKE WEIGHT CHOL EXPYRS)

start_program "$program" "$SAMPLE_DIR" || fail "not started"
wait_for "Enter name of file? " || fail "no data file prompt"
screen_text | grep -qxF "MULTIPLE LOGISTIC REGRESSION BY UNCONDITIONAL AND CONDITIONAL METHODS" || fail "no banner"
screen_text | grep -qxF "Written by the braxel developers" || fail "no authors' line"
text "casectl.dat"; keys Enter
wait_for "Enter name of file? CASECTL.DAT" || fail "name not upper case"
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "file not found by its upper-case name"
keys Enter
wait_for "How many variables in file? " || fail "no count prompt"
# A count outside the program's limits is refused in its field with the range.
text "3"; keys Enter
wait_for "How many variables in file? From 4 to " || fail "count: no range"
keys Space
wait_for "How many variables in file? 3" || fail "count not offered again"
text "7"; keys Enter
for i in 1 2 3 4 5 6 7; do
    wait_for "Name for variable    $i? " || fail "no name prompt $i"
    text "${names[$((i - 1))],,}"; keys Enter
done
wait_for "Data Ok? (Y/N)" || fail "no data check"
text "N"
wait_for_count "How many variables in file? " 2 || fail "count not asked again"
screen_text | grep -qxF "How many variables in file? _______" || fail "count field not empty"
text "7"; keys Enter
for i in 1 2 3 4 5 6 7; do
    wait_for "Name for variable    $i? ${names[$((i - 1))]}" || fail "name $i not shown in its field"
    keys Enter
done
wait_for_count "Data Ok? (Y/N)" 2 || fail "no second data check"
text "Y"
wait_for "Name for outcome variable? " || fail "no outcome prompt"
text "smoker"; keys Enter
wait_for "Name for outcome variable? SMOKER   Variable not in data list!" || fail "unknown outcome accepted"
wait_for_count "Name for outcome variable? " 2 || fail "outcome not asked again"
text "case"; keys Enter
wait_for "Title ?" || fail "no title prompt"
text "typed by hand"; keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "no destination prompt"
screen_text | grep -qxF "400 records read" || fail "no records read line"
# The count line stands right below the title answer, where the cursor was.
screen_text | grep -A1 -F "Title ?TYPED BY HAND" | tail -1 | grep -qxF "400 records read" \
    || fail "records read not where the cursor stood"
text "S"
wait_for "Enter choice? " 20 || fail "main menu not reached"
text "13"; keys Enter
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question"
text "N"
rc=$(wait_exit) || fail "program did not end"
[ "$rc" = 0 ] || fail "exit status $rc"

# With the dictionary the screen does not scroll, and the counter stays in view.
e2e_cleanup
start_program "$program" "$SAMPLE_DIR" || fail "not restarted"
wait_for "Enter name of file? " || fail "no data file prompt (dictionary run)"
text "casectl.dat"; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt (dictionary run)"
text "casectl.dic"; keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "no destination prompt (dictionary run)"
top=$(screen_text | head -1)
# "Record# " and the count ending in column 76: 5 digits, 10 in braxel-large.
[ "$2" = braxel-large ] && digits=10 || digits=5
label_at=$((76 - digits - 8))
[ "${top:$label_at:$((digits + 8))}" = "$(printf "Record# %${digits}d" 400)" ] || fail "counter at row 1: '${top:$label_at}'"
screen_text | grep -A1 -F "Name of dictionary file? ([ENTER] if none) CASECTL.DIC" | tail -1 \
    | grep -qxF "400 records read" || fail "records read not where the cursor stood (dictionary run)"
text "P"

# Duplicate names: only the variables that share a name are asked again, each with its
# name in the field; then an empty file name ends the program with status 0.
e2e_cleanup
start_program "$program" "$SAMPLE_DIR" || fail "not restarted"
wait_for "Enter name of file? " || fail "no data file prompt (second run)"
text "CASECTL.DAT"; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt (second run)"
keys Enter
wait_for "How many variables in file? " || fail "no count prompt (second run)"
text "4"; keys Enter
i=0
for n in A B A D; do
    i=$((i + 1))
    wait_for "$(printf 'Name for variable %4d? ' $i)" || fail "no name prompt $i"
    text "$n"; keys Enter
done
wait_for "Data Ok? (Y/N)" || fail "no data check (second run)"
text "Y"
wait_for "DUPLICATE VARIABLES: A" || fail "no duplicate message"
wait_for_count "Name for variable    1? A" 2 || fail "variable 1 not asked again"
screen_text | grep -A1 -xF "DUPLICATE VARIABLES: A" | tail -1 | grep -q "^Name for variable    1? A_" \
    || fail "variable 1 not asked again below the message"
keys Enter
wait_for_count "Name for variable    3? A" 2 || fail "variable 3 not asked again"
[ "$(count_on_screen 'Enter name of file? ')" = 1 ] || fail "dialogue restarted"
e2e_cleanup
start_program "$program" "$SAMPLE_DIR" || fail "not restarted (third run)"
wait_for "Enter name of file? ___" || fail "no data file prompt (third run)"
keys Enter
rc=$(wait_exit) || fail "empty file name did not end the program"
[ "$rc" = 0 ] || fail "empty file name: exit status $rc"
# Scripted input shows the same: the message, then the two names asked again.
printf '1 0 2 3\n2 1 3 4\n' > "$SAMPLE_DIR/small.dat"
(cd "$SAMPLE_DIR" && printf 'small.dat\r\r4\rA\rB\rA\rD\rY\r\bC\rB\r\rS13\rN' | "$program" > screens.txt 2> errors.txt)
rc=$?
[ "$rc" = 0 ] || fail "scripted run: exit status $rc"
grep -A2 -xF "DUPLICATE VARIABLES: A" "$SAMPLE_DIR/screens.txt" | tail -1 | grep -qxF "Name for variable    3? C" \
    || fail "scripted run: names not asked again"
echo "PASS"
