# The 43-row mode: a terminal of 43 rows or more gives a 43-row screen, a smaller one
# the 25-row screen. Every refused data file name adds a line; after 14 of them the
# prompt stands on row 27, so a 25-row screen has scrolled its title box away.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
screen_text() { tmux -L "$E2E_SOCKET" capture-pane -p -N; }
PROGRAM=$(realpath "$1")

refuse_names() {
    wait_for "Enter name of file? " || fail "no file prompt"
    for i in $(seq 1 14); do
        text "NOSUCH$i"; keys Enter
        wait_for_count "File not found." "$i" || fail "name $i not refused"
    done
    wait_for_count "Enter name of file? " 1 || fail "no prompt after the names"
}

row() { screen_text | sed -n "$1p"; }

# 43 rows: nothing scrolled, the last prompt on row 27.
start_program "$PROGRAM" "$SAMPLE_DIR" 43
refuse_names
row 1 | grep -q "╔═══" || fail "43 rows: the title box scrolled"
row 27 | grep -q "^Enter name of file? " || fail "43 rows: prompt not on row 27"
keys Enter   # an empty name ends the program
rc=$(wait_exit) || fail "43 rows: did not end"
[ "$rc" = 0 ] || fail "43 rows: exit status $rc"
e2e_cleanup

# 42 rows: the 25-row screen, scrolled by two lines, nothing below row 25.
start_program "$PROGRAM" "$SAMPLE_DIR" 42
refuse_names
row 1 | grep -q "╔═══" && fail "42 rows: the title box did not scroll"
row 1 | grep -q "╚═══" || fail "42 rows: scrolled by other than two lines"
row 25 | grep -q "^Enter name of file? " || fail "42 rows: prompt not on row 25"
[ -z "$(screen_text | sed -n '26,42p' | tr -d ' \n')" ] || fail "42 rows: text below row 25"
keys Enter
rc=$(wait_exit) || fail "42 rows: did not end"
[ "$rc" = 0 ] || fail "42 rows: exit status $rc"
echo "ok"
