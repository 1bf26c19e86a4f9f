# The main menu in a real terminal: the green title box, the menu text, numbers outside
# 1..13 keep the cursor in the field, the menu's own messages, and 13 then N restores
# the terminal and ends with status 0.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
# Keep trailing blanks: prompts end in a blank before the cursor.
screen_text() { tmux -L "$E2E_SOCKET" capture-pane -p -N; }
literal() { tmux -L "$E2E_SOCKET" send-keys -l -- "$1"; }
tmux_value() { tmux -L "$E2E_SOCKET" display -p "$1"; }

PROGRAM=$(realpath "$1")
reach_main_menu "$PROGRAM" S || fail "main menu not reached"

# Title box: rows 1-3, columns 27-51, green (SGR 32) on a colour terminal.
coloured=$(tmux -L "$E2E_SOCKET" capture-pane -p -e | head -3)
LC_ALL=C.UTF-8 grep -qP '^(\e\[[0-9;]*m)* {26}\e\[[0-9;]*32m╔═{23}╗' <<<"$(sed -n 1p <<<"$coloured")" || fail "row 1 of the title box"
LC_ALL=C.UTF-8 grep -qP '^(\e\[[0-9;]*m)* {26}\e\[[0-9;]*32m║      B R A X E L      ║' <<<"$(sed -n 2p <<<"$coloured")" || fail "row 2 of the title box"
LC_ALL=C.UTF-8 grep -qP '^(\e\[[0-9;]*m)* {26}\e\[[0-9;]*32m╚═{23}╝' <<<"$(sed -n 3p <<<"$coloured")" || fail "row 3 of the title box"

plain=$(tmux -L "$E2E_SOCKET" capture-pane -p)
expected="                    OPTIONS (current method: UNCONDITIONAL)

                     1 - Fit new model
                     2 - Add variables to current model
                     3 - Automatic mode
                     4 - Print covariance matrix
                     5 - Change program parameters
                     6 - Define dummy variables
                     7 - Define missing values
                     8 - Select cases for analysis
                     9 - Display current dictionary
                    10 - Save current dictionary
                    11 - Descriptive statistics
                    12 - Analyze a new dataset
                    13 - Exit to DOS

                    Enter choice? _______"
[ "$(sed -n '5,21p' <<<"$plain")" = "$expected" ] || fail "menu text"
[ "$(tmux_value '#{cursor_x},#{cursor_y}')" = "34,20" ] || fail "cursor not at the field"

# 0, 14 and -1 are read again in the same field.
for n in 0 14 -1; do
    literal "$n"
    wait_for "Enter choice? $n" || fail "typed $n"
    keys Enter
    wait_for "Enter choice? _______" || fail "field not empty again after $n"
    [ "$(tmux_value '#{cursor_x},#{cursor_y}')" = "34,20" ] || fail "cursor left the field after $n"
    sed -n '5,21p' <<<"$(tmux -L "$E2E_SOCKET" capture-pane -p)" | grep -qx "$(sed -n 17p <<<"$expected")" || fail "menu changed after $n"
done

# Text that is no number: the message in the field's place, then the same text again.
literal "-"; keys Enter
wait_for "Enter choice? Invalid Number. Press any key..." || fail "no invalid-number message"
text "x"
wait_for "Enter choice? -______" || fail "text not offered again"
keys Escape
wait_for "Enter choice? _______" || fail "Esc did not empty the field"

# Choice 2 with no model.
text "2"; keys Enter
wait_for "No model has been specified." || fail "no message for choice 2"
wait_for "Press any key to continue..." || fail "no key prompt for choice 2"
screen_text | grep -q "Enter variable names" && fail "choice 2 asked for variables"
text "x"
wait_for "Enter choice? _______" || fail "menu not back after choice 2"
screen_text | grep -q "No model has been specified." && fail "menu not redrawn"

# 13, then N: the screen is cleared, the terminal restored, status 0.
text "13"; keys Enter
wait_for "Do you want to exit only temporarily? (Y/N) " || fail "no exit question"
text "N"
rc=$(wait_exit) || fail "program did not end"
[ "$rc" = 0 ] || fail "exit status $rc"
[ "$(tmux_value '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
screen_text | grep -q "OPTIONS" && fail "menu left on the screen"
echo "ok"
