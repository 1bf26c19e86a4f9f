# The memory stop in a real terminal: under a small address-space limit the data matrix
# cannot be allocated; the five lines are shown, the status is 1, and the lines are
# still on the terminal once it is restored. The limit is found by trying a range of
# sizes: too small and the program cannot start at all, large enough and it loads.
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
screen_text() { tmux -L "$E2E_SOCKET" capture-pane -p -N; }
PROGRAM=$(realpath "$1")

# Address-space limits and the sanitizers' shadow memory do not go together.
if ldd "$PROGRAM" 2>/dev/null | grep -q 'libasan'; then
    echo "skipped: sanitizer build"
    exit 0
fi

# waits until the program ends or shows TEXT; prints "exit" or "text".
wait_either() {
    local text=$1 deadline=$((SECONDS + 10))
    while (( SECONDS < deadline )); do
        [ -s "$E2E_RC" ] && { echo exit; return; }
        screen_text | grep -qF -- "$text" && { echo text; return; }
        sleep 0.05
    done
    echo timeout
}

# start_limited KB: starts the program in tmux under an address-space limit of KB.
start_limited() {
    e2e_cleanup
    cat > "$SAMPLE_DIR/limited.sh" <<SCRIPT
#!/bin/bash
ulimit -v $1
exec "$PROGRAM"
SCRIPT
    chmod +x "$SAMPLE_DIR/limited.sh"
    start_program "$SAMPLE_DIR/limited.sh" "$SAMPLE_DIR"
}

# The smallest limit at which the program starts and asks for the data file.
low=2000 high=65536
start_limited $high
[ "$(wait_either 'Enter name of file? ')" = text ] || fail "does not start with $high kB"
while (( high - low > 4 )); do
    mid=$(( (low + high) / 2 ))
    start_limited $mid
    if [ "$(wait_either 'Enter name of file? ')" = text ]; then high=$mid; else low=$mid; fi
done

# Just above it, the memory left is too little for the data matrix.
for limit in $(seq "$high" 4 $((high + 400))); do
    start_limited "$limit"
    [ "$(wait_either 'Enter name of file? ')" = text ] || continue
    text "casectl.dat"; keys Enter
    [ "$(wait_either 'Name of dictionary file? ')" = text ] || continue
    text "casectl.dic"; keys Enter
    case "$(wait_either 'Output to Printer, Screen or File? ')" in
        text) fail "no memory stop at a limit of $limit kB (the start needs $high kB)" ;;
        timeout) fail "no answer at a limit of $limit kB" ;;
    esac
    rc=$(cat "$E2E_RC")
    after=$(screen_text)
    grep -q "Failure to run" <<<"$after" || continue
    [ "$rc" = 1 ] || fail "exit status $rc after the memory stop"
    [ "$(tmux -L "$E2E_SOCKET" display -p '#{alternate_on}')" = 0 ] || fail "terminal not restored"
    expected="Failure to run was due to the limited amount of memory available.
This version of braxel requires at least 512 Kbytes of RAM.
It is also possible that DOS-resident programs are causing the problem.
Try re-running braxel after booting the computer with a DOS
system diskette in drive A."
    grep -qF "Enter name of file? CASECTL.DAT" <<<"$after" || fail "the screen before the stop is not shown"
    [ "$(grep -A4 '^Failure to run' <<<"$after" | sed 's/ *$//')" = "$expected" ] || fail "the five lines"
    echo "ok (limit $limit kB)"
    exit 0
done
fail "no limit gave the memory stop"
