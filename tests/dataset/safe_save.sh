# Saving a dictionary never destroys the file it replaces, in the real program: on a
# full disk the old dictionary stays byte for byte and no temporary file is left; a
# kill -9 in the middle of a save leaves the old dictionary whole; under a file-size
# limit both a report and a save say that they failed, the program goes on and ends
# with its terminal restored.
# Usage: bash safe_save.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
PROGRAM=$(realpath "$1")
SHIM_DIR=$(mktemp -d "${TMPDIR:-/tmp}/braxel-shim.XXXXXX")
FULL="$SAMPLE_DIR/full"
# The program must be gone before its folder can be unmounted.
cleanup_all() {
    e2e_cleanup
    mountpoint -q "$FULL" 2>/dev/null && { umount "$FULL" 2>/dev/null || umount -l "$FULL"; }
    rm -rf "$SHIM_DIR"
    sample_cleanup
}
trap cleanup_all EXIT
SHIM="$SHIM_DIR/slowfsync.so"
gcc -shared -fPIC -o "$SHIM" "$(dirname "$0")/../support/slowfsync.c" -ldl || fail "shim not built"
# A sanitizer build wants its own runtime first; the shim comes after it.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0"

# launcher NAME COMMANDS...: a script in SAMPLE_DIR that runs COMMANDS, then the program.
launcher() {
    local name=$1; shift
    { echo '#!/bin/bash'; printf '%s\n' "$@"; echo "exec '$PROGRAM'"; } > "$SAMPLE_DIR/$name"
    chmod +x "$SAMPLE_DIR/$name"
}

# save_over NAME: choice 10 onto an existing file, answered Y.
save_over() {
    menu_choice 10
    wait_for "Enter name of file? " || fail "no file prompt"
    text "$1"; keys Enter
    wait_for "   The file already exists. Overwrite? (Y/N)" || fail "no overwrite question"
    text Y
}

# --- a full disk -------------------------------------------------------------------
mkdir "$FULL"
if mount -t tmpfs -o size=64k tmpfs "$FULL" 2>/dev/null; then
    cp "$SAMPLE_DIR/casectl.dat" "$SAMPLE_DIR/CaseCtl.dic" "$FULL"/
    printf 'OLD DICTIONARY\0\1\2' > "$FULL/KEEP.DIC"
    cp "$FULL/KEEP.DIC" "$SAMPLE_DIR/keep.before"
    dd if=/dev/zero of="$FULL/filler" bs=1k 2>/dev/null
    launcher full.sh "cd '$FULL'"
    how="a full tmpfs"
else
    printf 'OLD DICTIONARY\0\1\2' > "$SAMPLE_DIR/KEEP.DIC"
    cp "$SAMPLE_DIR/KEEP.DIC" "$SAMPLE_DIR/keep.before"
    FULL="$SAMPLE_DIR"
    launcher full.sh "export LD_PRELOAD='$SHIM' BRAXEL_TEST_FULL_DISK=1"
    how="writes failed by the preloaded shim"
fi
start_program "$SAMPLE_DIR/full.sh" "$SAMPLE_DIR"
wait_for "Enter name of file? " || fail "full disk: no start"
text casectl.dat; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "full disk: no dictionary prompt"
text casectl.dic; keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "full disk: no destination prompt"
text S
save_over keep.dic
wait_for "   The dictionary could not be written. Not saved. Press any key..." || fail "full disk ($how): no message"
keys Enter
cmp -s "$FULL/KEEP.DIC" "$SAMPLE_DIR/keep.before" || fail "full disk ($how): the old dictionary changed"
ls -A "$FULL" | grep -q '^\.KEEP' && fail "full disk ($how): a temporary file was left: $(ls -A "$FULL")"
quit_program
mountpoint -q "$FULL" && umount "$FULL"

# --- kill -9 in the middle of a save -------------------------------------------------
printf 'OLD DICTIONARY\0\1\2' > "$SAMPLE_DIR/KEEP.DIC"
launcher slow.sh "export LD_PRELOAD='$SHIM' BRAXEL_TEST_FSYNC_DELAY=30" "echo \$\$ > '$SAMPLE_DIR/pid'"
start_program "$SAMPLE_DIR/slow.sh" "$SAMPLE_DIR"
wait_for "Enter name of file? " || fail "kill: no start"
text casectl.dat; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "kill: no dictionary prompt"
text casectl.dic; keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "kill: no destination prompt"
text S
save_over keep.dic
# The new dictionary is written in full beside the old one, waiting for its fsync.
deadline=$((SECONDS + 10))
until [ "$(cat "$SAMPLE_DIR"/.KEEP.DIC.* 2>/dev/null | wc -c)" = 573 ] || (( SECONDS > deadline )); do sleep 0.1; done
(( SECONDS <= deadline )) || fail "kill: no temporary file of the save: $(ls -A "$SAMPLE_DIR")"
kill -9 "$(cat "$SAMPLE_DIR/pid")"
rc=$(wait_exit) || fail "kill: the program did not end"
cmp -s "$SAMPLE_DIR/KEEP.DIC" "$SAMPLE_DIR/keep.before" || fail "kill: the old dictionary changed"
rm -f "$SAMPLE_DIR"/.KEEP.DIC.*

# --- a file-size limit ---------------------------------------------------------------
# Fifteen variables make a dictionary of 1109 bytes, beyond a limit of 1024.
for r in 1 2 3 4; do
    line=""; for v in $(seq 1 14); do line+="$((r * v % 7)) "; done
    echo "$line$((r % 2))"
done > "$SAMPLE_DIR/wide.dat"
printf 'OLD DICTIONARY\0\1\2' > "$SAMPLE_DIR/WIDE.DIC"
launcher limited.sh "ulimit -f 1"
start_program "$SAMPLE_DIR/limited.sh" "$SAMPLE_DIR"
wait_for "Enter name of file? " || fail "limit: no start"
text wide.dat; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "limit: no dictionary prompt"
keys Enter
wait_for "How many variables in file? " || fail "limit: no count prompt"
text 15; keys Enter
for v in $(seq 1 15); do
    wait_for "Name for variable $(printf '%4d' "$v")? " || fail "limit: no name prompt $v"
    text "V$v"; keys Enter
done
wait_for "Data Ok? (Y/N)" || fail "limit: no check"
text Y
wait_for "Name for outcome variable? " || fail "limit: no outcome prompt"
text V15; keys Enter
wait_for "Title ?" || fail "limit: no title prompt"
keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "limit: no destination prompt"
text F
wait_for "Enter name of file? ____" || fail "limit: no report name prompt"
text rep.txt; keys Enter
menu_choice 9
wait_for "MORE" || fail "limit: no MORE box"
keys Space
# The listing is shown on the screen first, then written to the file.
wait_for "VARIABLES AVAILABLE FOR ANALYSIS:" || fail "limit: no listing"
keys Space
wait_for "Cannot write the report to REP.TXT." 20 || fail "limit: the cut report was not reported"
keys Enter
save_over wide.dic
wait_for "   The dictionary could not be written. Not saved. Press any key..." || fail "limit: no save message"
keys Enter
[ "$(cat "$SAMPLE_DIR/WIDE.DIC" | wc -c)" = 17 ] || fail "limit: the old dictionary changed"
ls -A "$SAMPLE_DIR" | grep -q '^\.WIDE' && fail "limit: a temporary file was left"
quit_program
[ "$(tmux -L "$E2E_SOCKET" display -p '#{alternate_on}')" = 0 ] || fail "limit: terminal not restored"
echo "PASS ($how)"
