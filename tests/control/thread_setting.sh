#!/bin/bash
# BRAXEL_THREADS: a whole number from 1 to 64 is taken, and so is an empty value (every
# core, as when it is unset); anything else is refused before the screen starts, with
# a message on standard error alone and status 2, as a wrong command line is. --help
# and --version still answer.
set -u
export LC_ALL=C
PROGRAM=$(realpath "$1")
NAME=$(basename "$PROGRAM")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/braxel-threads-setting.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
fail() { echo "FAIL: $*" >&2; exit 1; }

# value|accepted (an empty data file name then ends the program with status 0)
while IFS='|' read -r value accepted; do
    printf '\r' | BRAXEL_THREADS="$value" "$PROGRAM" > out.txt 2> err.txt
    rc=$?
    if [ "$accepted" = yes ]; then
        [ "$rc" = 0 ] || fail "BRAXEL_THREADS='$value': status $rc: $(cat err.txt)"
        grep -q "Enter name of file?" out.txt || fail "BRAXEL_THREADS='$value': no first screen"
    else
        expected="$NAME: BRAXEL_THREADS is \"$value\": give a whole number of threads from 1 to 64,
or leave it unset or empty to use every core"
        [ "$rc" = 2 ] || fail "BRAXEL_THREADS='$value': status $rc, not 2"
        [ "$(cat err.txt)" = "$expected" ] || fail "BRAXEL_THREADS='$value': the message: $(cat err.txt)"
        [ ! -s out.txt ] || fail "BRAXEL_THREADS='$value': the screen started"
    fi
done <<'CASES'
|yes
1|yes
64|yes
0|no
-1|no
abc|no
1e9|no
65|no
 4|no
+4|no
4x|no
99999999999999999999|no
CASES

# Refused before any option acts: no key file is begun.
BRAXEL_THREADS=0 "$PROGRAM" --record k.keys < /dev/null > out.txt 2> err.txt
[ $? = 2 ] || fail "--record with BRAXEL_THREADS=0: not status 2"
[ ! -e k.keys ] || fail "--record with BRAXEL_THREADS=0: the key file was made"

# Unset, the program runs.
printf '\r' | env -u BRAXEL_THREADS "$PROGRAM" > out.txt 2> err.txt || fail "unset: status $?"

# The answering options need no usable setting; the help names the accepted values.
BRAXEL_THREADS=abc "$PROGRAM" --help > out.txt 2> err.txt || fail "--help refused with BRAXEL_THREADS=abc"
grep -q "BRAXEL_THREADS *threads of a large fit or file, 1 to 64 (unset or empty:" out.txt || fail "--help: BRAXEL_THREADS"
BRAXEL_THREADS=0 "$PROGRAM" --version > out.txt 2> err.txt || fail "--version refused with BRAXEL_THREADS=0"
# A wrong command line is told first: its usage, not the setting.
BRAXEL_THREADS=0 "$PROGRAM" --bogus > out.txt 2> err.txt
[ $? = 2 ] && grep -q "unknown argument '--bogus'" err.txt || fail "--bogus with BRAXEL_THREADS=0"
echo PASS
