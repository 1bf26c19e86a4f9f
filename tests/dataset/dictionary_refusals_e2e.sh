# A loaded dictionary is checked like a typed one, in a real terminal: each dictionary
# this build cannot take is refused with its own reason and another name is asked for;
# the sample's own dictionary is then taken and the session goes on. (A file that is no
# dictionary at all still ends the program: stops_e2e.sh.)
#
# The refused files are the sample's dictionary (7 variables: SET CASE AGEGRP SMOKE
# WEIGHT CHOL EXPYRS; 104 + 67 * 7 = 573 bytes) with one field changed, and one of 210
# variables, more than braxel87 and braxel-soft hold (256 for braxel-large).
#
# usage: dictionary_refusals_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$1
case $2 in braxel-soft) holds=150 ;; braxel-large) holds=255 ;; *) holds=200 ;; esac

sample="$SAMPLE_DIR/CaseCtl.dic"
patch() {   # patch FILE OFFSET BYTES: the sample with BYTES (printf format) at OFFSET
    cp "$sample" "$SAMPLE_DIR/$1"
    printf "$3" | dd of="$SAMPLE_DIR/$1" bs=1 seek="$2" conv=notrunc status=none
}
patch DUP.DIC 46 '\006AGEGRP'        # the name of variable 4 (at 19 + 9 * 3)
patch SAME.DIC 84 '\001\000'         # the outcome (at 21 + 9 n) becomes SET, the matched sets
patch FAR.DIC 84 '\011\000'          # the outcome is variable 9 of 7
patch TEN.DIC 86 '\012'              # 10 categories for SET (at 23 + 9 n)
head -c 500 "$sample" > "$SAMPLE_DIR/SHORT.DIC"
big=$(( holds < 210 ? 210 : holds + 10 ))
{ printf "Dictionary file.\032\\$(printf %03o $((big & 255)))\\$(printf %03o $((big >> 8)))"
  head -c $((104 + 67 * big - 19)) /dev/zero; } > "$SAMPLE_DIR/BIG.DIC"

start_program "$program" "$SAMPLE_DIR" || fail "not started"
wait_for "Enter name of file? " || fail "no data file prompt"
text "casectl.dat"; keys Enter
# The prompt waiting for a name is the one with an empty field.
prompt="Name of dictionary file? ([ENTER] if none) ___"
for refused in \
    "dup.dic|   This dictionary has two variables named AGEGRP." \
    "same.dic|   This dictionary uses SET as both outcome and matched-set variable." \
    "far.dic|   This dictionary's outcome variable is number 9 of 7 variables." \
    "ten.dic|   This dictionary gives SET 10 categories; a factor has at most 9." \
    "short.dic|   This dictionary of 7 variables is cut short (500 of 573 bytes)." \
    "big.dic|   This dictionary has $big variables; $2 holds $holds."; do
    file=${refused%%|*}
    message=${refused#*|}
    wait_for "$prompt" || fail "no dictionary prompt before $file"
    text "$file"; keys Enter
    wait_for "$message" || fail "$file: no reason shown"
    screen_text | grep -A1 -xF "$message" | tail -1 | grep -qF "$prompt" || fail "$file: not asked again below the reason"
done
wait_for "$prompt" || fail "no last dictionary prompt"
text "casectl.dic"; keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "the sample's dictionary not taken after the refusals"
screen_text | grep -qxF "400 records read" || fail "data not read"
text "S"
quit_program
echo "PASS ($2)"
