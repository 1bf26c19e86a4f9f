#!/bin/bash
# A window made smaller than 80 x 25 during a session (narrower, or shorter) shows the
# notice of the size it needs, with the size it has, until it is large again; then the
# screen comes back as it was. Keys typed while the notice shows are dropped: the "13"
# typed then does not stand before the choice typed afterwards.
#
# usage: resize_notice.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$(realpath "$1")

resize() { tmux -L "$E2E_SOCKET" resize-window -x "$1" -y "$2"; }

reach_main_menu "$program" S || fail "main menu not reached"
for size in "79 25" "80 24" "50 12"; do
    read -r columns rows <<< "$size"
    resize "$columns" "$rows"
    wait_for "braxel needs a terminal of at least 80 x 25" || fail "$size: no notice"
    wait_for "(this one is $columns x $rows)." || fail "$size: the size is not shown"
    wait_gone "Enter choice? " || fail "$size: the menu shows beside the notice"
    text "13"
    resize 80 25
    wait_gone "braxel needs a terminal" || fail "$size: the notice stays"
    wait_for "Enter choice? " || fail "$size: the menu does not come back"
    screen_text | grep -q "Enter choice? .*[0-9]" && fail "$size: keys typed under the notice were taken"
    screen_text | grep -q "OPTIONS (current method" || fail "$size: the menu is not redrawn whole"
done
quit_program
echo "a window too small shows its notice until it is large again ($2)"
