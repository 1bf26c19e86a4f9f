# Helpers for end-to-end tests that run the real program in tmux at 80 x 25.
# Source this file; call start_program with the program path and a working folder.
set -u
# The tests' own locale, whatever the caller's: UTF-8 text, so that lengths count
# characters and the program draws its box characters.
export LC_ALL=C.UTF-8

E2E_SOCKET="braxel-e2e-$$-$RANDOM"
E2E_STARTS=0
E2E_RC=""

# Ends the server and removes its socket, which tmux leaves behind.
e2e_cleanup() {
    tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SOCKET"
}
trap e2e_cleanup EXIT

# start_program PROGRAM DIR [ROWS]: starts PROGRAM in DIR in a private tmux server; the
# exit status is written to DIR/.rc when it ends.
start_program() {
    local program=$1 dir=$2 rows=${3:-25}
    # Each start gets a server of its own: a server still shutting down after the last
    # test's cleanup must not take the new session with it.
    e2e_cleanup
    E2E_STARTS=$((E2E_STARTS + 1))
    E2E_SOCKET="braxel-e2e-$$-$RANDOM-$E2E_STARTS"
    E2E_RC="$dir/.rc"
    rm -f "$E2E_RC"
    tmux -f /dev/null -L "$E2E_SOCKET" new-session -d -x 80 -y "$rows" -e LANG=C.UTF-8 -e TERM=screen-256color \
        bash -c "cd '$dir' && '$program'; echo \$? > '$E2E_RC'; tmux -L '$E2E_SOCKET' wait-for -S done; sleep 30"
}

screen_text() { tmux -L "$E2E_SOCKET" capture-pane -p; }

# wait_for TEXT [SECONDS]: waits until the screen shows TEXT (a fixed string).
wait_for() {
    local text=$1 limit=${2:-10}
    local deadline=$((SECONDS + limit))
    while (( SECONDS < deadline )); do
        if screen_text | grep -qF -- "$text"; then return 0; fi
        sleep 0.1
    done
    echo "timed out waiting for: $text" >&2
    screen_text >&2
    return 1
}

# wait_file FILE LINE [SECONDS]: waits until FILE holds LINE as a whole line (CRs dropped).
wait_file() {
    local file=$1 line=$2 limit=${3:-20}
    local deadline=$((SECONDS + limit))
    while (( SECONDS < deadline )); do
        if [ -f "$file" ] && tr -d '\r' < "$file" | grep -qxF -- "$line"; then return 0; fi
        sleep 0.1
    done
    echo "timed out waiting for the line '$line' in $file" >&2
    return 1
}

# count_on_screen TEXT: how many times TEXT shows on the screen.
count_on_screen() { screen_text | grep -oF -- "$1" | wc -l; }

# wait_for_count TEXT N [SECONDS]: waits until TEXT shows at least N times.
wait_for_count() {
    local text=$1 n=$2 limit=${3:-10}
    local deadline=$((SECONDS + limit))
    while (( SECONDS < deadline )); do
        if (( $(count_on_screen "$text") >= n )); then return 0; fi
        sleep 0.1
    done
    echo "timed out waiting for $n x: $text" >&2
    screen_text >&2
    return 1
}

# wait_gone TEXT [SECONDS]: waits until the screen no longer shows TEXT.
wait_gone() {
    local text=$1 limit=${2:-20}
    local deadline=$((SECONDS + limit))
    while (( SECONDS < deadline )); do
        screen_text | grep -qF -- "$text" || return 0
        sleep 0.1
    done
    echo "still on the screen: $text" >&2
    screen_text >&2
    return 1
}

# keys ...: send-keys names (Enter, Escape, Home, ...); text: literal text.
keys() { tmux -L "$E2E_SOCKET" send-keys "$@"; }
text() { tmux -L "$E2E_SOCKET" send-keys -l -- "$1"; }

# wait_exit [SECONDS]: waits for the program to end and prints its exit status.
wait_exit() {
    local limit=${1:-10}
    local deadline=$((SECONDS + limit))
    while (( SECONDS < deadline )); do
        if [ -s "$E2E_RC" ]; then cat "$E2E_RC"; return 0; fi
        sleep 0.1
    done
    echo "program did not end" >&2
    screen_text >&2
    return 1
}

# page_until TEXT [SECONDS]: closes MORE boxes, one page at a time, until the screen
# shows TEXT. Call it with the MORE box to close on the screen (not after pressing a key
# for it yourself, or that page could be taken for the next and closed twice); after each
# key it waits for the screen to change and then to settle before it looks again.
page_until() {
    local text=$1 limit=${2:-30}
    local deadline=$((SECONDS + limit)) before now
    while (( SECONDS < deadline )); do
        before=$(screen_text)
        if grep -qF -- "$text" <<< "$before"; then return 0; fi
        if grep -qF "MORE" <<< "$before"; then
            keys Enter
            while (( SECONDS < deadline )) && [ "$(screen_text)" = "$before" ]; do sleep 0.1; done
            now=$(screen_text)
            while (( SECONDS < deadline )); do
                sleep 0.15
                before=$now; now=$(screen_text)
                [ "$now" = "$before" ] && break
            done
        else
            sleep 0.1
        fi
    done
    echo "timed out paging to: $text" >&2
    screen_text >&2
    return 1
}

# fit_through_results MODEL: types MODEL at choice 1 and closes the first two results
# screens of its fit; the closing screen is left with its MORE box (for page_until).
fit_through_results() {
    menu_choice 1
    wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
    text "$1"; keys Enter
    wait_for "P-VALUE" 20 || fail "no estimates screen for $1"
    keys Enter
    wait_for "REF.CATEG." || fail "no odds-ratio screen for $1"
    keys Enter
    wait_for "ERROR OR WARNING MESSAGES" || fail "no closing screen for $1"
}

# close_closing_screen: waits for the closing screen of a fit's results (log-likelihoods,
# tests, criteria), which waits for a key whatever the destination, and closes it.
close_closing_screen() {
    wait_for "TIME (SECONDS)" 20 || fail "no closing screen of the results"
    keys Space
}

# menu_choice N: waits for the main menu's prompt and types choice N.
menu_choice() {
    wait_for "Enter choice? " 20 || fail "no main menu before choice $1"
    text "$1"; keys Enter
}

# enter_factor NAME CATEGORIES CUTPOINT...: choice 6 up to the last cutpoint entered.
enter_factor() {
    local name=$1 n=$2 i=1 cut; shift 2
    menu_choice 6
    wait_for "Variable to be factored?  (c/r to quit) " || fail "no variable prompt"
    text "$name"; keys Enter
    wait_for "Number of categories? " || fail "no category prompt"
    text "$n"; keys Enter
    for cut in "$@"; do
        wait_for "Enter cutpoint $i?  " || fail "no cutpoint prompt $i"
        text "$cut"; keys Enter
        i=$((i + 1))
    done
}

# end_factor_baseline: baseline coding and the end of choice 6.
end_factor_baseline() {
    wait_for "Select coding scheme (1=baseline, 2=preceding) ?" || fail "no scheme prompt"
    text "1"
    wait_for_count "Variable to be factored?  (c/r to quit) " 2 || fail "prompt not repeated"
    keys Enter
}

# answer_missing_code NAME SHOWN Y|N: choice 7 for NAME, its offered code SHOWN answered.
answer_missing_code() {
    menu_choice 7
    wait_for "Enter variable name? " || fail "no missing-value prompt"
    text "$1"; keys Enter
    wait_for "Define missing value as $2? (Y/N)" || fail "no missing-value question"
    text "$3"
}

# quit_program: choice 13, N, and an exit status of 0.
quit_program() {
    menu_choice 13
    wait_for "Do you want to exit only temporarily? (Y/N)" || fail "no exit question"
    text N
    rc=$(wait_exit 10) || fail "program did not end"
    [ "$rc" = 0 ] || fail "exit status $rc"
}

fail() { echo "FAIL: $*" >&2; screen_text >&2; exit 1; }
