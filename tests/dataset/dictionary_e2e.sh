# Main menu choice 10 in a real terminal: the program saves the sample's dictionary
# under a new name; the file is byte for byte the one the sample generator wrote by the
# layout (all its cutpoints are exact in both builds), and the other program loads it
# without asking for the outcome or the title.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$1
build=$(dirname "$program")
[ "$2" = braxel-soft ] && other="$build/braxel87" || other="$build/braxel-soft"

reach_main_menu "$program" S || fail "main menu not reached"
text "10"; keys Enter
wait_for "Enter name of file? " || fail "no file prompt"
text "resaved.dic"; keys Enter
# The menu drawn again shows an empty choice field; "Enter choice? 10" stays until then.
wait_for "Enter choice? ___" || fail "menu not back"
text "13"; keys Enter
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question"
text "N"
rc=$(wait_exit) || fail "program did not end"
[ "$rc" = 0 ] || fail "exit status $rc"
[ -f "$SAMPLE_DIR/RESAVED.DIC" ] || fail "no file RESAVED.DIC (created as typed)"
cmp -s "$SAMPLE_DIR/RESAVED.DIC" "$SAMPLE_DIR/CaseCtl.dic" || fail "saved dictionary differs from the sample's"

# Saving again under the same name asks before overwriting; "N" keeps the file.
printf 'old' > "$SAMPLE_DIR/KEEP.DIC"
e2e_cleanup
reach_main_menu "$program" S || fail "main menu not reached (second run)"
text "10"; keys Enter
wait_for "Enter name of file? " || fail "no file prompt (second run)"
text "keep.dic"; keys Enter
wait_for "   The file already exists. Overwrite? (Y/N)" || fail "no overwrite question"
text "N"
wait_for "Enter choice? ___" || fail "menu not back (second run)"
[ "$(cat "$SAMPLE_DIR/KEEP.DIC")" = old ] || fail "file overwritten after N"
e2e_cleanup

[ -x "$other" ] || { echo "PASS (other program not built)"; exit 0; }
start_program "$other" "$SAMPLE_DIR" || fail "other program not started"
wait_for "Enter name of file? " || fail "no data file prompt (other program)"
text "casectl.dat"; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt (other program)"
text "resaved.dic"; keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "dictionary not taken by the other program"
screen_text | grep -qF "Name for outcome variable?" && fail "outcome asked although the dictionary holds it"
screen_text | grep -qxF "400 records read" || fail "data not read with the loaded dictionary"
echo PASS
