#!/bin/bash
# A recording notes the settings that decide which keys its session needs: the rows of
# the screen and the additional statistics. Its replay runs on the recorded rows, and
# with other additional statistics it stops before the first key, status 2, instead of
# running out of step. A session recorded at 43 rows with --extended pages its results
# in one MORE box fewer than at 25, so it replays to its end only on 43 rows. A report
# file found otherwise than when the keys were recorded stops the replay where it is
# named, status 2.
#
# usage: replay_settings.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$(realpath "$1")

# record NAME ROWS DESTINATION [OPTION...]: starts a recorded session in tmux, loads the
# sample data and sends reports to the screen (S) or to the file named; the caller types
# the rest.
record() {
    local name=$1 rows=$2 destination=$3; shift 3
    printf '#!/bin/bash\nexec %q --record %q %s\n' "$program" "$name.keys" "$*" > "$SAMPLE_DIR/$name.sh"
    chmod +x "$SAMPLE_DIR/$name.sh"
    start_program "$SAMPLE_DIR/$name.sh" "$SAMPLE_DIR" "$rows"
    wait_for "Enter name of file? " || fail "$name: no file prompt"
    text "casectl.dat"; keys Enter
    wait_for "Name of dictionary file? ([ENTER] if none) " || fail "$name: no dictionary prompt"
    text "casectl.dic"; keys Enter
    wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "$name: no destination prompt"
    if [ "$destination" = S ]; then text S; return; fi
    text F
    wait_for_count "Enter name of file? " 2 || fail "$name: no report file prompt"
    text "$destination"; keys Enter
    if [ -e "$SAMPLE_DIR/$destination" ]; then
        wait_for "Overwrite? (Y/N)" || fail "$name: no overwrite question"
        text Y
    fi
}

# replay KEYS STATUS MESSAGE [ENVIRONMENT...]: plays KEYS as scripted input in the
# sample folder (with the environment and options given) and checks the exit status
# and a text of standard error (empty: nothing on it).
# started: whether the last replay showed a screen before it ended.
started() { [ -s "$SAMPLE_DIR/screens.txt" ]; }
replay() {
    local keys=$1 status=$2 message=$3; shift 3
    local rc=0
    (cd "$SAMPLE_DIR" && env "$@" < "$keys" > screens.txt 2> errors.txt) || rc=$?
    [ "$rc" = "$status" ] || { cat "$SAMPLE_DIR/errors.txt" >&2; fail "$keys with $*: status $rc, not $status"; }
    if [ -z "$message" ]; then
        [ ! -s "$SAMPLE_DIR/errors.txt" ] || { cat "$SAMPLE_DIR/errors.txt" >&2; fail "$keys with $*: errors"; }
    else
        grep -qF -- "$message" "$SAMPLE_DIR/errors.txt" || { cat "$SAMPLE_DIR/errors.txt" >&2; fail "$keys with $*: no '$message'"; }
    fi
}

record tall 43 S --extended
menu_choice 1
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "SMOKE AGEGRP"; keys Enter
wait_for "MORE" 30 || fail "no results"
page_until "Enter choice? " 60 || fail "results not paged through"
quit_program

record plain 25 S
quit_program

off="made without the additional statistics"
on="made with the additional statistics"
for settings in \
    "tall.keys 0 |$program --extended" \
    "tall.keys 0 |BRAXEL_EXTENDED=1 $program" \
    "tall.keys 2 $on|$program" \
    "plain.keys 0 |$program" \
    "plain.keys 2 $off|$program --extended" \
    "plain.keys 2 $off|BRAXEL_EXTENDED=1 $program"; do
    IFS='|' read -r head command <<< "$settings"
    read -r keys status message <<< "$head"
    # shellcheck disable=SC2086
    replay "$keys" "$status" "$message" $command
    [ "$status" = 0 ] || ! started || fail "$keys with $command: screens shown before the stop"
done

# Keystroke files made by hand or before the settings were noted replay on 25 rows as
# before; a settings line that cannot be read is refused.
# high TEXT: TEXT (with its \r and \n) with the top bit of every byte set.
high() { printf "$1" | perl -pe 's/(.)/chr(ord($1) | 0x80)/gse'; }
session=$'casectl.dat\rcasectl.dic\rS13\rN'
unreadable="cannot be read"
while IFS='|' read -r name header status message; do
    { high "$header"; printf '%s' "$session"; } > "$SAMPLE_DIR/$name.keys"
    replay "$name.keys" "$status" "$message" "$program"
    [ "$status" = 0 ] || ! started || fail "$name: screens shown before the stop"
done <<TABLE
nohead||0|
headonly|BRAXEL KEYS\r\n|0|
rows43|BRAXEL KEYS\r\nEXTENDED=0 ROWS=43\r\n|0|
rows30|BRAXEL KEYS\r\nROWS=30 EXTENDED=0\r\n|2|$unreadable
norows|BRAXEL KEYS\r\nEXTENDED=0\r\n|2|$unreadable
twice|BRAXEL KEYS\r\nROWS=25 ROWS=43 EXTENDED=0\r\n|2|$unreadable
unknown|BRAXEL KEYS\r\nROWS=25 EXTENDED=0 COLOUR=1\r\n|2|$unreadable
cut|BRAXEL KEYS\r\nROWS=25 EXT|2|$unreadable
TABLE
# A report file the recorded session wrote exists on a second run in the same folder:
# its overwrite question would take the next key, so the replay stops where it is
# asked, status 2; and the other way round. The file as it was replays.
rm -f "$SAMPLE_DIR/out.txt"
record new 25 out.txt
quit_program
echo "an earlier report" > "$SAMPLE_DIR/out.txt"
record old 25 out.txt
quit_program
exists="exists, but did not when the keys were recorded"
missing="does not exist, but did when the keys were recorded"
for settings in "new.keys yes 2 $exists" "new.keys no 0" "old.keys yes 0" "old.keys no 2 $missing"; do
    read -r keys there status message <<< "$settings"
    rm -f "$SAMPLE_DIR/out.txt"
    [ "$there" = no ] || echo "an earlier report" > "$SAMPLE_DIR/out.txt"
    replay "$keys" "$status" "$message" "$program"
done

echo "recordings replay on their own settings or stop at the start ($2)"
