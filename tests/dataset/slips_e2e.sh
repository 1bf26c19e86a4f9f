# Slips in the dataset dialogue cost no typed work, in a real terminal: a file that
# cannot be data (no numbers, a CSV file with a header line, a dictionary) is refused
# at the data file prompt before any name is asked; a data file at the dictionary
# prompt is refused and the prompt comes again; after duplicate names only those are
# asked again, each with its name in the field.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$1
printf 'no numbers here\nnor here\n' > "$SAMPLE_DIR/words.txt"
printf '1 0 2 3\n2 1 3 4\n' > "$SAMPLE_DIR/small.dat"

start_program "$program" "$SAMPLE_DIR" || fail "not started"
# refused NAME TEXT N: NAME at the data file prompt is refused with TEXT, and the
# prompt is shown for the Nth time.
refused() {
    text "$1"; keys Enter
    wait_for "$2" || fail "$1 not refused"
    wait_for_count "Enter name of file? " "$3" || fail "file prompt not shown again after $1"
    screen_text | grep -qF "How many variables" && fail "names asked for $1"
    screen_text | grep -qF "Name of dictionary file?" && fail "dictionary asked for $1"
}
wait_for "Enter name of file? " || fail "no data file prompt"
refused words.txt "   The file holds no numbers." 2
refused study.csv "   The file looks like a CSV file with a header line: turn it into a data file" 3
screen_text | grep -qxF "   with braxel-import, then name that file here." || fail "braxel-import not named"
refused casectl.dic "   That is a dictionary file: name the data file here, the dictionary next." 4
text "small.dat"; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt"
text "casectl.dat"; keys Enter
wait_for "   That is not a dictionary file." || fail "data file taken as a dictionary"
wait_for_count "Name of dictionary file? ([ENTER] if none) " 2 || fail "dictionary prompt not shown again"
keys Enter

# A B A D: variables 1 and 3 are asked again, and nothing else.
wait_for "How many variables in file? " || fail "no count prompt"
text "4"; keys Enter
i=0
for n in A B A D; do
    i=$((i + 1))
    wait_for "$(printf 'Name for variable %4d? ' $i)" || fail "no name prompt $i"
    text "$n"; keys Enter
done
wait_for "Data Ok? (Y/N)" || fail "no data check"
text "Y"
wait_for "DUPLICATE VARIABLES: A" || fail "no duplicate message"
wait_for_count "Name for variable    1? A" 2 || fail "variable 1 not asked again with its name"
keys Enter
wait_for_count "Name for variable    3? A" 2 || fail "variable 3 not asked again with its name"
keys BSpace; text "C"; keys Enter
wait_for "Name for variable    3? C" || fail "variable 3 not renamed"
wait_for "Name for outcome variable? " || fail "no outcome prompt after the duplicates"
[ "$(count_on_screen 'Name for variable    2?')" = 1 ] || fail "variable 2 asked again"
[ "$(count_on_screen 'How many variables in file?')" = 1 ] || fail "count asked again"
text "B"; keys Enter
wait_for "Title ?" || fail "no title prompt"
keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "no destination prompt"
text "S"
quit_program
echo PASS
