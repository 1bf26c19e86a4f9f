# Scripted input: with standard input not a terminal the keys come from it, nothing is
# drawn, and each screen goes to standard output as text when it is cleared and at exit.
set -u
export LC_ALL=C.UTF-8
PROGRAM=$(realpath "$1")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/braxel-scripted.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cp -R "$(dirname "$0")/../../examples/." "$WORK/"
cd "$WORK"
fail() { echo "FAIL: $*" >&2; echo "--- stdout" >&2; cat out.txt >&2; echo "--- stderr" >&2; cat err.txt >&2; exit 1; }

run() { printf "$1" | LC_ALL=${2:-C.UTF-8} "$PROGRAM" > out.txt 2> err.txt; echo $?; }

# A whole session through the dataset dialogue to the menu and out again.
rc=$(run 'casectl.dat\rcasectl.dic\rS13\rN')
[ "$rc" = 0 ] || fail "session: exit status $rc"
[ ! -s err.txt ] || fail "session: output on stderr"
grep -q "OPTIONS (current method: UNCONDITIONAL)" out.txt || fail "session: no menu"
grep -q "Do you want to exit only temporarily? (Y/N) N" out.txt || fail "session: no exit question"
grep -q "║      B R A X E L      ║" out.txt || fail "session: box not in UTF-8"
# Two screens cleared (the dialogue's, the menu's), each ended by a form feed line.
[ "$(grep -c $'^\f$' out.txt)" = 2 ] || fail "session: not two screens"
grep -q $'\e' out.txt && fail "session: terminal control codes in the text"

# Line feeds work as Enter too, and Esc sequences are decoded: Home, then overwrite.
rc=$(run 'Xasectl.dat\e[Hc\ncasectl.dic\nS13\nN')
[ "$rc" = 0 ] || fail "line feeds: exit status $rc"
grep -q "Enter name of file? CASECTL.DAT" out.txt || fail "escape sequence not decoded"

# A lone Esc empties the field.
rc=$(run 'junk\ecasectl.dat\rcasectl.dic\rS13\rN')
[ "$rc" = 0 ] || fail "lone Esc: exit status $rc"
grep -q "Enter name of file? CASECTL.DAT" out.txt || fail "lone Esc did not empty the field"

# Outside a UTF-8 locale the box is drawn with ASCII stand-ins.
rc=$(run 'casectl.dat\rcasectl.dic\rS13\rN' C)
[ "$rc" = 0 ] || fail "C locale: exit status $rc"
grep -q "^                          +-----------------------+$" out.txt || fail "C locale: box top"
grep -q "^                          |      B R A X E L      |$" out.txt || fail "C locale: box middle"

# Input that ends while a key is awaited: a message on stderr and status 1.
rc=$(run 'casectl.dat\rcasectl.dic\rS13\r')
[ "$rc" = 1 ] || fail "ended input: exit status $rc"
grep -q "input ended while a key was awaited" err.txt || fail "ended input: no message"
grep -q "Do you want to exit only temporarily? (Y/N)" out.txt || fail "ended input: last screen not written"
rc=$("$PROGRAM" < /dev/null > out.txt 2> err.txt; echo $?)
[ "$rc" = 1 ] || fail "empty input: exit status $rc"
grep -q "input ended while a key was awaited" err.txt || fail "empty input: no message"
# Screens that cannot all be written (a file-size limit on standard output) end with a
# message and status 1, not as a finished run.
rc=$( (ulimit -f 1; printf 'casectl.dat\rcasectl.dic\rS9\r  \r13\rN' | "$PROGRAM" > out.txt 2> err.txt); echo $?)
[ "$rc" = 1 ] || fail "size limit: exit status $rc"
grep -q "the screens could not all be written to standard output" err.txt || fail "size limit: no message"
echo "ok"
