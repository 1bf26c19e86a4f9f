# End to end: the destination dialogue and the report channel in the real program.
# An existing file is kept on "N" and deleted at once on "Y"; the first fit creates the
# file with the run header and page 1, the second is appended as page 2; a folder as
# destination is told once and the program goes on (its page 3 is lost with it); a
# second file continues with page 4 and has no run header; the printer hands its report,
# page 5, to BRAXEL_PRINT.
# Usage: bash destination_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$(realpath "$1")

# A fit of SMOKE with a printed destination: three result screens, then the menu.
fit_smoke() {
    menu_choice 1
    wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
    text "SMOKE"; keys Enter
    wait_for "MORE" 30 || fail "no first result screen"
    keys Enter
    wait_for "REF.CATEG." 20 || fail "no odds-ratio screen"
    keys Enter
    close_closing_screen
}

# change_destination KEY [NAME]: parameters menu, item 4.
change_destination() {
    menu_choice 5
    wait_for "PARAMETERS TO CHANGE" || fail "no parameters menu"
    text "4"
    wait_for "Output to Printer, Screen or File? (P/S/F)" || fail "no destination prompt"
    text "$1"
    local shown=PRN
    if [ "$1" = F ]; then
        wait_for "Enter name of file?" || fail "no file name prompt"
        text "$2"; keys Enter
        shown=${2^^}
    fi
    # The redrawn menu names the new destination; the old menu is still on the screen.
    wait_for "Output destination ($shown)" || fail "parameters menu not redrawn with $shown"
    text "8"
}

echo "KEEP ME" > "$SAMPLE_DIR/old.txt"
mkdir "$SAMPLE_DIR/repdir"
export BRAXEL_PRINT="cat > '$SAMPLE_DIR/printed.txt'"

start_program "$program" "$SAMPLE_DIR" || fail "program did not start"
wait_for "Enter name of file?" || fail "no data file prompt"
text "casectl.dat"; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none)" || fail "no dictionary prompt"
text "casectl.dic"; keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "no destination prompt"
text "f"
wait_for_count "Enter name of file?" 2 || fail "no report file prompt"
keys Enter
wait_for_count "Enter name of file?" 3 || fail "an empty name was not asked again"
text "old.txt"; keys Enter
wait_for "The file already exists. Overwrite? (Y/N)" || fail "no overwrite question"
text "N"
wait_for_count "Enter name of file?" 4 || fail "no new name asked after N"
[ -f "$SAMPLE_DIR/old.txt" ] || fail "the file went on N"
text "old.txt"; keys Enter
wait_for_count "The file already exists. Overwrite? (Y/N)" 2 || fail "no second overwrite question"
text "Y"
wait_for "Enter choice?" 20 || fail "no main menu"
[ -e "$SAMPLE_DIR/old.txt" ] && fail "the file was not deleted at once"

fit_smoke
fit_smoke

# A folder cannot take a report: one message, a key, and the fit goes on.
change_destination F "repdir"
menu_choice 1
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "SMOKE"; keys Enter
wait_for "Cannot write the report to REPDIR." 20 || fail "no message for the folder"
wait_for "Press any key to continue..." || fail "no key asked for"
keys Enter
wait_for "MORE" 30 || fail "the fit did not go on"
keys Enter
wait_for "REF.CATEG." 20 || fail "no odds-ratio screen"
keys Enter
close_closing_screen
wait_for "Enter choice?" 20 || fail "no main menu after the failed report"

change_destination F "second.txt"
fit_smoke
change_destination P
fit_smoke

menu_choice 13
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question"
text N
rc=$(wait_exit 10) || fail "program did not end"
[ "$rc" = 0 ] || fail "exit status $rc"

# --- the files -----------------------------------------------------------------
# The replaced file keeps its own name.
first="$SAMPLE_DIR/old.txt"
[ -f "$first" ] || fail "no report file old.txt"
grep -q "KEEP ME" "$first" && fail "the old contents survived"
# Every line ends in CR LF.
[ "$(tr -cd '\n' < "$first" | wc -c)" = "$(grep -c $'\r$' "$first")" ] || fail "a line end without CR"
plain=$(tr -d '\r' < "$first")
[ "$(head -c 3 "$first" | od -An -tx1 | tr -d ' ')" = "0c0f0d" ] || fail "no form feed and shift-in first"
[ "$(sed -n 2p <<< "$plain")" = "braxel - Release 11/88" ] || fail "no run header first"
[ "$(grep -c "Release 11/88" <<< "$plain")" = 1 ] || fail "not one run header"
[ "$(grep -c $'^\f\x0f$' <<< "$plain")" = 3 ] || fail "not three sheets (run header and two pages)"
grep -q "   Page   1$" <<< "$plain" || fail "no page 1"
grep -q "   Page   2$" <<< "$plain" || fail "no page 2"
grep -q "^TITLE : " <<< "$plain" || fail "no title line"
grep -qx "OUTCOME .....................      CASE" <<< "$plain" || fail "no outcome line"

second=$(tr -d '\r' < "$SAMPLE_DIR/SECOND.TXT") || fail "no second report file"
grep -q "Release 11/88" <<< "$second" && fail "a run header in the second file"
grep -q "   Page   4$" <<< "$second" || fail "the second file does not continue with page 4"

printed=$(tr -d '\r' < "$SAMPLE_DIR/printed.txt") || fail "nothing printed"
grep -q "   Page   5$" <<< "$printed" || fail "the printer's page is not page 5"
grep -q "Release 11/88" <<< "$printed" && fail "a run header on the printer"
grep -q "LIKELIHOOD RATIO" <<< "$printed" || fail "the printed report is incomplete"
echo "PASS"
