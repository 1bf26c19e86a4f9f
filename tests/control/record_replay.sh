#!/bin/bash
# A session typed in a real terminal with --record (and --results) gives, replayed from
# the recording as scripted input, the same report file and the same results table,
# byte for byte once the dates and times are masked. The session edits with Backspace,
# Home, Del and Esc (an Esc followed by "O", which a careless encoding
# would replay as the start of an escape sequence), fits unconditionally, switches to
# the conditional method, fits again and saves the dictionary under a name edited with
# Esc, Home and Del.
#
# usage: record_replay.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$1

cat > "$SAMPLE_DIR/recorded.sh" <<RUN
#!/bin/bash
exec '$program' --record recorded.keys --results=results.csv
RUN
chmod +x "$SAMPLE_DIR/recorded.sh"

reach_main_menu "$SAMPLE_DIR/recorded.sh" F out.txt || fail "main menu not reached"
menu_choice 1
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "SMOKX"; keys BSpace; text "E WEIGHTT"; keys BSpace
wait_for "SMOKE WEIGHT" || fail "model line not edited"
keys Enter
wait_for "CONSTANT" 30 || fail "no estimates screen"
keys Enter
wait_for "REF.CATEG." || fail "no odds-ratio screen"
keys Enter
close_closing_screen
menu_choice 5
wait_for "PARAMETERS TO CHANGE" || fail "no parameters menu"
text "6"
wait_for "Name for variable identifying the matched sets ?" || fail "no matched-set prompt"
text "SET"; keys Enter
wait_for "6. Type of analysis (CONDITIONAL)" 20 || fail "not conditional"
text "8"
menu_choice 1
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "CHOL SMOKE"
keys Enter
wait_for "CHOL" 30 || fail "no estimates screen"
wait_for "Z-SCORE" || fail "no estimates screen"
keys Enter
wait_for "REF.CATEG." || fail "no odds-ratio screen"
keys Enter
close_closing_screen
# The dictionary saved under a name edited in the field editor.
menu_choice 10
wait_for "Enter name of file? " || fail "no file name prompt"
text "X"
wait_for "Enter name of file? X" || fail "no text typed"
keys Escape
wait_gone "Enter name of file? X" || fail "Esc did not clear the field"
text "OOUT.DIC"; keys Home; keys DC
wait_for "Enter name of file? OUT.DIC" || fail "file name not edited"
keys Enter
quit_program

rec="$SAMPLE_DIR/recorded.keys"
[ -s "$rec" ] || fail "no recording"
grep -q $'\x1b\x80O' "$rec" || fail "the Esc before O is not kept apart from it"

# The replay, in a fresh copy of the sample folder.
replay=$(mktemp -d "${TMPDIR:-/tmp}/braxel-replay.XXXXXX")
trap 'sample_cleanup; rm -rf "$replay"' EXIT
cp -R "$SAMPLE_SOURCE"/. "$replay"/
(cd "$replay" && "$program" --results results.csv < "$rec" > screens.txt 2> errors.txt) \
    || { cat "$replay/errors.txt" >&2; fail "the replay did not end normally"; }

mask() {
    sed -E 's/(Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday), [A-Z][a-z]{2} [ 0-9][0-9], [0-9]{4}/<DATE>/g
            s/[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{2}/<TIME>/g
            s/^(TIME \(SECONDS\) \.+ ).*/\1<SECONDS>/' "$1"
}
report() { if [ -f "$1/OUT.TXT" ]; then echo "$1/OUT.TXT"; else echo "$1/out.txt"; fi; }
[ -s "$(report "$SAMPLE_DIR")" ] || fail "no report in the recorded session"
cmp -s <(mask "$(report "$SAMPLE_DIR")") <(mask "$(report "$replay")") \
    || { diff <(mask "$(report "$SAMPLE_DIR")") <(mask "$(report "$replay")") | head -20 >&2; fail "reports differ"; }
[ "$(grep -c 'ANALYSIS (LIKELIHOOD)' "$(report "$replay")")" -eq 2 ] || fail "the replay did not make both fits"
grep -q "CONDITIONAL" "$(report "$replay")" || fail "no conditional fit replayed"
cmp -s "$SAMPLE_DIR/OUT.DIC" "$replay/OUT.DIC" || fail "dictionaries differ"
cmp -s <(cut -d, -f1,4- "$SAMPLE_DIR/results.csv") <(cut -d, -f1,4- "$replay/results.csv") \
    || fail "results tables differ"
echo "recorded session replays to the same report ($2)"
