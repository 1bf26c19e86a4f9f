#!/bin/bash
# The temporary exit in a real terminal: choice 13 with Y shows the kilobytes line above
# a real /bin/sh on the normal terminal; a Ctrl-C typed there is the shell's alone; the
# shell's command runs; "exit" brings back a freshly drawn main menu with the analysis
# as it was (the conditional method chosen before the exit, the dictionary of the
# dataset); 13 then N still ends with status 0. A Ctrl-C for a child in the program's
# own process group does not end the program. A COMSPEC that cannot start shows its
# error code and returns to the menu.
#
# usage: temporary_exit.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"

PROGRAM=$(realpath "$1")
export COMSPEC=/bin/sh

# The program's screen stays in view while a child runs, so texts of the menu show
# before the redraw too: a redraw is seen by what it takes away (wait_gone).

# wait_prompt: waits for the shell's prompt ("#" or "$" alone on its line, the blank
# after it trimmed), so that keys are typed only once the shell reads them.
wait_prompt() {
    local deadline=$((SECONDS + 10))
    while (( SECONDS < deadline )); do
        screen_text | grep -qxE '[#$]' && return 0
        sleep 0.1
    done
    fail "no shell prompt"
}

reach_main_menu "$PROGRAM" S || fail "main menu not reached"
# Something to survive the exit: the conditional method with its matched sets.
text 5; keys Enter
wait_for "6. Type of analysis (UNCONDITIONAL)" || fail "no parameters menu"
text 6
wait_for "Name for variable identifying the matched sets ?" || fail "no matched-set prompt"
text SET; keys Enter
wait_for "6. Type of analysis (CONDITIONAL)" || fail "not conditional"
text 8
wait_for "OPTIONS (current method: CONDITIONAL)" || fail "menu not back"

text 13; keys Enter
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question"
text Y
wait_for "Type exit to return to program..." || fail "no return hint"
screen_text | grep -qE '^approximately [0-9]+ kbytes available\.$' || fail "kilobytes line"
screen_text | grep -qxF "Do you want to exit only temporarily? (Y/N) Y" || fail "screen not kept above the shell"

wait_prompt
text 'echo "ran-$0"'; keys Enter
wait_for "ran-/bin/sh" || fail "COMSPEC did not run"
# Ctrl-C at the shell's next prompt, not while it is still running the command.
wait_prompt
keys C-c
text "echo marker > shell-ran.txt; echo done-\$((6 * 7))"; keys Enter
wait_for "done-42" || fail "shell command did not run after a Ctrl-C"
[ -f "$SAMPLE_DIR/shell-ran.txt" ] || fail "no marker file"
text "exit"; keys Enter

for gone in "Type exit to return to program..." "ran-/bin/sh" "done-42"; do wait_gone "$gone" || fail "still on the screen: $gone"; done
wait_for "OPTIONS (current method: CONDITIONAL)" || fail "menu not redrawn after the shell"
wait_for "Enter choice? " || fail "no menu prompt"
screen_text | grep -qF "13 - Exit to DOS" || fail "menu incomplete"

# The loaded data and dictionary are still there.
text 9; keys Enter
wait_for "MORE" || fail "no MORE box before the listing"
keys Space
wait_for "400 records in file." || fail "records lost"
wait_for "   7   EXPYRS  factor   preced        10.0, 20.0" || fail "dictionary lost"
keys Space
wait_for "Enter choice? " 20 || fail "menu not back after the dictionary"

text 13; keys Enter
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question at the end"
text N
rc=$(wait_exit) || fail "program did not end"
[ "$rc" = 0 ] || fail "exit status $rc"

# A Ctrl-C for a command processor without job control (in the program's own process
# group) is the child's alone: the program outlives it and redraws the menu.
cat > "$SAMPLE_DIR/plain-shell" <<'SCRIPT'
#!/bin/sh
trap 'echo interrupted; exit' INT
echo ready
read line
SCRIPT
chmod +x "$SAMPLE_DIR/plain-shell"
export COMSPEC="$SAMPLE_DIR/plain-shell"
reach_main_menu "$PROGRAM" S || fail "main menu not reached for the Ctrl-C"
text 13; keys Enter
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question (Ctrl-C)"
text Y
wait_for "ready" || fail "plain shell did not start"
# The Ctrl-C ends the script, wherever it stands.
keys C-c
wait_gone "ready" || fail "still on the screen: ready"
wait_for "OPTIONS (current method: UNCONDITIONAL)" || fail "program did not outlive the Ctrl-C"
text 13; keys Enter
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question after the Ctrl-C"
text N
rc=$(wait_exit) || fail "program did not end after the Ctrl-C"
[ "$rc" = 0 ] || fail "exit status $rc after the Ctrl-C"

# A command processor that cannot start: its error code, two keys, the menu again.
export COMSPEC="$SAMPLE_DIR/no-such-shell"
reach_main_menu "$PROGRAM" S || fail "main menu not reached the second time"
text 13; keys Enter
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question (failure)"
text Y
wait_for "Press any key to continue..." || fail "no first key prompt"
text x
wait_for "DOS error code #2" || fail "no error code"
wait_for "Press any key to continue ..." || fail "no second key prompt"
text x
wait_gone "DOS error code" || fail "still on the screen: DOS error code"
wait_for "OPTIONS (current method: UNCONDITIONAL)" || fail "menu not back after the failure"
text 13; keys Enter
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question (end)"
text N
rc=$(wait_exit) || fail "program did not end after the failure"
[ "$rc" = 0 ] || fail "exit status $rc after the failure"
# program_pid: the program in the pane (the child of the pane's own shell).
program_pid() { pgrep -P "$(tmux -L "$E2E_SOCKET" display -p '#{pane_pid}')" | head -1; }

# A SIGTERM while the shell has the terminal ends the shell first, then the program,
# with the terminal back in the hands of the pane's shell (which then writes the
# status); without that the program would stop on SIGTTOU and never end.
export COMSPEC=/bin/sh
reach_main_menu "$PROGRAM" S || fail "main menu not reached for SIGTERM"
text 13; keys Enter
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question (SIGTERM)"
text Y
wait_prompt
pid=$(program_pid)
shell_pid=$(pgrep -P "$pid" | head -1)
[ -n "$pid" ] && [ -n "$shell_pid" ] || fail "program or shell not found"
kill -TERM "$pid"
rc=$(wait_exit 10) || fail "the program did not end on SIGTERM during the temporary exit"
[ "$rc" = 143 ] || fail "exit status $rc after SIGTERM"
kill -0 "$shell_pid" 2>/dev/null && fail "the shell outlived the program"
[ "$(tmux -L "$E2E_SOCKET" display -p '#{alternate_on}')" = 0 ] || fail "alternate screen left on"

# A shell that stops itself: with no shell above the program to take the terminal (the
# pane runs it without job control), the child is continued at once.
cat > "$SAMPLE_DIR/stopping-shell" <<'SCRIPT'
#!/bin/sh
echo before-stop
kill -STOP $$
echo after-stop
read line
SCRIPT
chmod +x "$SAMPLE_DIR/stopping-shell"
export COMSPEC="$SAMPLE_DIR/stopping-shell"
reach_main_menu "$PROGRAM" S || fail "main menu not reached for the stopping shell"
text 13; keys Enter
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question (stop)"
text Y
wait_for "after-stop" || fail "the stopped shell was not continued"
keys Enter
wait_gone "after-stop" || fail "menu not back after the stopped shell"
wait_for "OPTIONS (current method: UNCONDITIONAL)" || fail "no menu after the stopped shell"
quit_program

# Under a shell with job control, a child that stops stops the program as well: the
# user's shell gets the terminal back, and its fg continues the program and the child.
cat > "$SAMPLE_DIR/suspending-shell" <<'SCRIPT'
#!/bin/sh
echo before-suspend
kill -TSTP $$
echo after-suspend
read line
SCRIPT
chmod +x "$SAMPLE_DIR/suspending-shell"
e2e_cleanup
E2E_SOCKET="braxel-e2e-$$-$RANDOM-jobs"
E2E_RC="$SAMPLE_DIR/.rc"
rm -f "$E2E_RC"
tmux -f /dev/null -L "$E2E_SOCKET" new-session -d -x 80 -y 25 -e LANG=C.UTF-8 -e TERM=screen-256color \
    "env HOME='$SAMPLE_DIR' HISTFILE=/dev/null PS1='outer\$ ' COMSPEC='$SAMPLE_DIR/suspending-shell' bash --norc --noprofile -i"
wait_for 'outer$' || fail "no outer shell"
# The program alone on its command line: the rest of a list would run at its stop.
text "cd '$SAMPLE_DIR'"; keys Enter
text "'$PROGRAM'"; keys Enter
wait_for "Enter name of file? " || fail "program not started under the outer shell"
text "casectl.dat"; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt (job control)"
text "casectl.dic"; keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "no destination prompt (job control)"
text S
menu_choice 13
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question (job control)"
text Y
wait_for "Stopped" || fail "the outer shell did not get the terminal back"
text "fg"; keys Enter
wait_for "after-suspend" || fail "fg did not continue the child"
keys Enter
wait_gone "after-suspend" || fail "menu not back after fg"
menu_choice 13
wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question after fg"
text N
wait_for 'outer$' || fail "the program did not end after fg"
text "echo \$? > '$E2E_RC'"; keys Enter
rc=$(wait_exit 10) || fail "no status after fg"
[ "$rc" = 0 ] || fail "exit status $rc after fg"
echo "PASS: temporary exit ($2)"
