# The terminal device: a terminal smaller than 80 x 25 waits to be made larger (or is
# refused with status 1 when not interactive); one that cannot place the cursor is
# refused with a message and status 1; every signal that ends the program restores the
# terminal, SIGXFSZ and SIGPIPE do not end it; a resize redraws the screen.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
screen_text() { tmux -L "$E2E_SOCKET" capture-pane -p -N; }
tmux_value() { tmux -L "$E2E_SOCKET" display -p "$1"; }
PROGRAM=$(realpath "$1")
STTY="$SAMPLE_DIR/stty.txt"

# start_sized COLUMNS ROWS TERM [NO_COLOR [REDIRECTION]]: the program in a tmux pane of
# that size and type; the exit status goes to .rc and the terminal settings afterwards
# to stty.txt.
start_sized() {
    e2e_cleanup
    E2E_RC="$SAMPLE_DIR/.rc"
    rm -f "$E2E_RC" "$STTY"
    # The launcher records its process id, which the program keeps by exec.
    cat > "$SAMPLE_DIR/launch.sh" <<SCRIPT
#!/bin/bash
echo \$\$ > "$SAMPLE_DIR/pid"
export TERM="$3"
export NO_COLOR="${4:-}"
exec "$PROGRAM" ${5:-}
SCRIPT
    chmod +x "$SAMPLE_DIR/launch.sh"
    tmux -f /dev/null -L "$E2E_SOCKET" new-session -d -x "$1" -y "$2" -e LANG=C.UTF-8 \
        bash -c "cd '$SAMPLE_DIR' && ./launch.sh; echo \$? > '$E2E_RC.tmp'; stty -a > '$STTY'; mv '$E2E_RC.tmp' '$E2E_RC'; sleep 30"
}

# Too small: the message with the size it has, a wait, and Esc or q leaves with status 1
# (the message stays on the normal screen); an arrow key is not an Esc.
for case in "79 25 q" "80 24 Escape"; do
    read -r columns rows key <<<"$case"
    start_sized "$columns" "$rows" screen-256color
    wait_for "braxel needs a terminal of at least 80 x 25" || fail "$case: no message"
    wait_for "(this one is $columns x $rows)." || fail "$case: no size"
    wait_for "press Esc or q to leave" || fail "$case: no way out shown"
    keys Up
    sleep 0.3
    [ -s "$E2E_RC" ] && fail "$case: an arrow key ended the wait"
    keys "$key"
    rc=$(wait_exit) || fail "$case: did not end"
    [ "$rc" = 1 ] || fail "$case: exit status $rc"
    wait_for "braxel needs a terminal of at least 80 x 25 (this one is $columns x $rows)." ||
        fail "$case: no message after the end"
done

# Standard output redirected from a terminal: refused, nothing drawn into the file.
start_sized 80 25 screen-256color "" "> '$SAMPLE_DIR/out.log'"
rc=$(wait_exit) || fail "redirected: did not end"
[ "$rc" = 1 ] || fail "redirected: exit status $rc"
wait_for "standard output is not a terminal" || fail "redirected: no message"
[ -s "$SAMPLE_DIR/out.log" ] && fail "redirected: output written into the file: $(od -c "$SAMPLE_DIR/out.log" | head -3)"
grep -q ' icanon' "$STTY" && grep -q ' echo ' "$STTY" || fail "redirected: terminal modes changed"

# Made large enough while it waits (in two steps, the first still too small), the
# program starts; the new size is shown while it still waits.
start_sized 60 20 screen-256color
wait_for "(this one is 60 x 20)" || fail "resize: no message"
tmux -L "$E2E_SOCKET" resize-window -x 80 -y 22
wait_for "(this one is 80 x 22)" || fail "resize: size not followed"
tmux -L "$E2E_SOCKET" resize-window -x 80 -y 25
wait_for "Enter name of file? " || fail "resize: no start at 80 x 25"
wait_for "MULTIPLE LOGISTIC REGRESSION" || fail "resize: no title"
keys Enter
rc=$(wait_exit) || fail "resize: did not end"
[ "$rc" = 0 ] || fail "resize: exit status $rc"

# Not interactive (standard output not a terminal), and too small as well: refused at
# once with the message on standard error and status 1, no wait.
start_sized 80 25 screen-256color
wait_for "Enter name of file? " || fail "redirect: no start"
keys Enter
wait_exit > /dev/null || fail "redirect: first run did not end"
cat > "$SAMPLE_DIR/launch.sh" <<SCRIPT
#!/bin/bash
export TERM=screen-256color LINES=24 COLUMNS=80
"$PROGRAM" > "$SAMPLE_DIR/out.txt" 2> "$SAMPLE_DIR/err.txt"
SCRIPT
rm -f "$E2E_RC"
tmux -L "$E2E_SOCKET" respawn-pane -k bash -c "cd '$SAMPLE_DIR' && ./launch.sh; echo \$? > '$E2E_RC'; sleep 30"
rc=$(wait_exit) || fail "redirect: did not end"
[ "$rc" = 1 ] || fail "redirect: exit status $rc"
grep -qF "standard output is not a terminal" "$SAMPLE_DIR/err.txt" ||
    fail "redirect: message $(cat "$SAMPLE_DIR/err.txt")"

start_sized 80 25 dumb
rc=$(wait_exit) || fail "dumb: did not end"
[ "$rc" = 1 ] || fail "dumb: exit status $rc"
wait_for "cannot position the cursor" || fail "dumb: no message"

start_sized 80 25 no-such-terminal-type
rc=$(wait_exit) || fail "unknown type: did not end"
[ "$rc" = 1 ] || fail "unknown type: exit status $rc"
wait_for "not known to terminfo" || fail "unknown type: no message"

# Colours: 16 foregrounds where the terminal has them (bright white is SGR 97), bold for
# the bright ones with 8 colours, none at all with NO_COLOR (the monochrome display).
first_row() { tmux -L "$E2E_SOCKET" capture-pane -p -e | head -1; }
start_sized 80 25 screen-256color
wait_for "Enter name of file? " || fail "256 colours: no start"
first_row | grep -q $'\e\[[0-9;]*32m' || fail "256 colours: title box not green"
first_row | grep -q $'\e\[[0-9;]*97m' || fail "256 colours: text not bright white"
start_sized 80 25 xterm
wait_for "Enter name of file? " || fail "8 colours: no start"
first_row | grep -q $'\e\[[0-9;]*32m' || fail "8 colours: title box not green"
first_row | grep -q $'\e\[1[0-9;]*m\|\e\[[0-9;]*;1m' || fail "8 colours: bright text not bold"
start_sized 80 25 screen-256color 1
wait_for "Enter name of file? " || fail "NO_COLOR: no start"
first_row | grep -q $'\e\[[0-9;]*\(3[0-7]\|9[0-7]\|4[0-7]\)m' && fail "NO_COLOR: colours used"
first_row | grep -q $'\e\[1m' || fail "NO_COLOR: bright text not bold"
first_row | grep -q "╔═══" || fail "NO_COLOR: no title box"

# Cursor shapes by DECSCUSR: a block in insert mode, an underline otherwise, and the
# terminal's own shape back at exit.
start_sized 80 25 screen-256color
wait_for "Enter name of file? " || fail "cursor: no start"
RAW="$SAMPLE_DIR/raw.txt"
tmux -L "$E2E_SOCKET" pipe-pane -o "cat >> '$RAW'"
keys IC; text "A"
wait_for "Enter name of file? A__" || fail "cursor: no insert"
keys IC; text "B"
wait_for "Enter name of file? AB__" || fail "cursor: no overwrite"
keys Escape; wait_for "Enter name of file? ____" || fail "cursor: Esc"
keys Enter
rc=$(wait_exit) || fail "cursor: did not end"
shapes=$(grep -ao $'\e\[[0-9] q' "$RAW" | tr -d $'\e' | tr '\n' ' ')
[ "$shapes" = "[2 q [4 q [0 q " ] || fail "cursor shapes sent: $(printf %q "$shapes")"

# A resize redraws the whole screen; back at 80 x 25 the menu is intact.
start_sized 80 25 screen-256color
wait_for "Enter name of file? " || fail "no start"
tmux -L "$E2E_SOCKET" resize-window -x 100 -y 30
sleep 0.3
tmux -L "$E2E_SOCKET" resize-window -x 80 -y 25
wait_for "MULTIPLE LOGISTIC REGRESSION" || fail "not redrawn after resize"
wait_for "Enter name of file? ______" || fail "field not redrawn after resize"

# Every signal whose default ends the process restores the terminal on its way out.
for sig in TERM HUP XCPU VTALRM PROF USR1 USR2 ALRM IO PWR SYS TRAP RTMIN; do
    start_sized 80 25 screen-256color
    wait_for "Enter name of file? " || fail "$sig: no start"
    [ "$(tmux_value '#{alternate_on}')" = 1 ] || fail "$sig: not on the alternate screen"
    pid=$(cat "$SAMPLE_DIR/pid")
    [ -n "$pid" ] || fail "$sig: program not found"
    kill -"$sig" "$pid"
    rc=$(wait_exit) || fail "$sig: did not end"
    [ "$rc" != 0 ] || fail "$sig: exit status 0"
    [ "$(tmux_value '#{alternate_on}')" = 0 ] || fail "$sig: still on the alternate screen"
    grep -q ' icanon' "$STTY" && grep -q ' echo ' "$STTY" || fail "$sig: terminal modes not restored: $(cat "$STTY")"
done

# A file-size limit signal and a broken pipe do not end the program: a write that hits
# the limit fails and is reported like any other.
start_sized 80 25 screen-256color
wait_for "Enter name of file? " || fail "XFSZ: no start"
pid=$(cat "$SAMPLE_DIR/pid")
kill -XFSZ "$pid"
kill -PIPE "$pid"
text "x"
wait_for "Enter name of file? X___" || fail "the program did not outlive SIGXFSZ and SIGPIPE"
kill -TERM "$pid"
rc=$(wait_exit) || fail "did not end after XFSZ"
echo "ok"
