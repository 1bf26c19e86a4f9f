#!/bin/bash
# --results and --record on the command line: both forms of each option start a session
# whose table and recording are written; a wrong command line ends the program at once
# with status 2 and a message, before the terminal is touched.
#
# usage: session_options.sh PROGRAM_PATH PROGRAM_NAME
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-options.XXXXXX")
trap 'rm -rf "$work"' EXIT
examples="$(cd "$(dirname "$0")/../../examples" && pwd)"
cp "$examples/casectl.dat" "$examples/CaseCtl.dic" "$work/"
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

while IFS='|' read -r args message; do
    # shellcheck disable=SC2086
    "$program" $args < /dev/null > out.txt 2> err.txt
    status=$?
    [ "$status" -eq 2 ] || fail "'$args': exit status $status"
    grep -qF "$message" err.txt || fail "'$args': message $(cat err.txt)"
    [ -s out.txt ] && fail "'$args': something was drawn"
done <<'CASES'
--colour|: unknown argument '--colour'
--results|: --results needs an argument
--results=|: --results needs a file name
--record=|: --record needs a file name
--record no/such/folder/keys|: cannot record the keys to no/such/folder/keys: No such file or directory
CASES

printf 'casectl.dat\rcasectl.dic\rFfit.txt\r1\rSMOKE\r   13\rN' \
    | "$program" --results=table.csv --record keys.txt > /dev/null 2> err.txt || { cat err.txt >&2; fail "session"; }
[ "$(wc -l < table.csv)" -eq 3 ] || fail "table: $(cat table.csv)"
# The recording's header lines: "BRAXEL KEYS" CR LF and the settings of a script, "ROWS=25
# EXTENDED=0" CR LF, with the top bit of every byte set.
header='\xc2\xd2\xc1\xd8\xc5\xcc\xa0\xcb\xc5\xd9\xd3\x8d\x8a'
header+='\xd2\xcf\xd7\xd3\xbd\xb2\xb5\xa0\xc5\xd8\xd4\xc5\xce\xc4\xc5\xc4\xbd\xb0\x8d\x8a'
# After the report file's name, the note that it did not exist: "FILE=NEW" CR LF.
new='\xc6\xc9\xcc\xc5\xbd\xce\xc5\xd7\x8d\x8a'
cmp -s keys.txt <(printf "$header"; printf 'casectl.dat\rcasectl.dic\rFfit.txt\r'; printf "$new"; printf '1\rSMOKE\r   13\rN') \
    || fail "recording: $(od -c keys.txt | head)"
echo "session options work ($2)"
