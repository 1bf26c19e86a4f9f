#!/bin/bash
# A keystroke file that ends while a key is awaited: the program puts its screen away
# first (the last screen written out, ended by its form feed line) and only then says
# why it stopped, so that the message is the last thing on the output; status 1.
set -u
source "$(dirname "$0")/../support/tmux.sh"
PROGRAM=$(realpath "$1")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/braxel-input-end.XXXXXX")
trap 'e2e_cleanup; rm -rf "$WORK"' EXIT
cp -R "$(dirname "$0")/../../examples/." "$WORK/"
cd "$WORK"
message="braxel: the input ended while a key was awaited"
fail() { echo "FAIL: $*" >&2; echo "--- output" >&2; cat both.txt >&2; exit 1; }

# Keys, then the text the last screen must show.
while IFS='|' read -r keys last; do
    [ -n "$keys" ] || continue
    # Standard output and standard error into one file, in the order written.
    rc=$(printf "$keys" | "$PROGRAM" > both.txt 2>&1; echo $?)
    [ "$rc" = 1 ] || fail "$keys: exit status $rc"
    [ "$(tail -n 1 both.txt)" = "$message" ] || fail "$keys: the message is not the last line"
    [ "$(tail -n 2 both.txt | head -n 1)" = $'\f' ] || fail "$keys: the last screen does not end before the message"
    [ "$(grep -c "input ended" both.txt)" = 1 ] || fail "$keys: the message is not written once"
    grep -qF "$last" both.txt || fail "$keys: last screen without \"$last\""
    # Standard error alone holds the message and nothing else.
    printf "$keys" | "$PROGRAM" > /dev/null 2> err.txt
    [ "$(cat err.txt)" = "$message" ] || fail "$keys: standard error is not the message alone"
done <<'CASES'
casectl.dat\rcasectl.dic\rS13\r|Do you want to exit only temporarily? (Y/N)
casectl.dat\rcasectl.dic\e[|Name of dictionary file?
casectl.dat\r|Name of dictionary file?
CASES

# The same from a terminal's shell, the screens and the message both on the terminal:
# the message is the last line it shows.
printf 'casectl.dat\rcasectl.dic\rS13\r' > keys.txt
printf '#!/bin/bash\nexec "%s" < keys.txt\n' "$PROGRAM" > run.sh
chmod +x run.sh
start_program "$WORK/run.sh" "$WORK"
rc=$(wait_exit) || fail "terminal: the program did not end"
[ "$rc" = 1 ] || fail "terminal: exit status $rc"
last=$(screen_text | grep -v '^[[:space:]]*$' | tail -n 1)
[ "$last" = "$message" ] || fail "terminal: the last line shown is \"$last\""
echo "ok"
