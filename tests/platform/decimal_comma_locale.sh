#!/bin/bash
# A locale whose numbers take a decimal comma (German) changes nothing but the screen's
# characters: the worked session of examples/ writes the same report as in C.UTF-8, and
# a value typed with a decimal point is read as such. (Before, the first cutpoint label
# ended the program with an uncaught exception, status 134.) The locale is built into
# the test's own folder; where localedef cannot build it the test says so and skips.
set -u
PROGRAM=$(realpath "$1")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/braxel-comma-locale.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export SHELL=/bin/sh
unset LANG LANGUAGE LC_CTYPE LC_NUMERIC

mkdir -p "$WORK/locales"
localedef -c -i de_DE -f UTF-8 "$WORK/locales/de_DE.UTF-8" > /dev/null 2>&1
if [ ! -e "$WORK/locales/de_DE.UTF-8/LC_NUMERIC" ]; then
    echo "SKIP: localedef cannot build de_DE.UTF-8 here (Debian package locales)"
    exit 0
fi
[ "$(LOCPATH="$WORK/locales" LC_ALL=de_DE.UTF-8 /usr/bin/printf '%.1f' 2,5 2> /dev/null)" = "2,5" ] ||
    { echo "SKIP: the built locale does not take effect"; exit 0; }

for locale in C.UTF-8 de_DE.UTF-8; do
    mkdir -p "$WORK/$locale"
    cp -R "$(dirname "$0")/../../examples/." "$WORK/$locale/"
    # A report left in examples/ by an earlier run would be asked about first.
    rm -f "$WORK/$locale/SESSION.TXT" "$WORK/$locale/session.txt"
    (cd "$WORK/$locale" && LOCPATH="$WORK/locales" LC_ALL=$locale "$PROGRAM" < session.keys > screen.txt 2>&1)
    rc=$?
    [ "$rc" = 0 ] || fail "$locale: status $rc: $(tail -n 3 "$WORK/$locale/screen.txt")"
    sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{2}//; /TIME \(SECONDS\)/d' "$WORK/$locale/SESSION.TXT" > "$WORK/$locale.txt"
done
grep -q '  200.00' "$WORK/de_DE.UTF-8.txt" || fail "no cutpoint 200.00 in the German report"
grep -q '0,[0-9]' "$WORK/de_DE.UTF-8.txt" && fail "a decimal comma in the German report"
cmp -s "$WORK/C.UTF-8.txt" "$WORK/de_DE.UTF-8.txt" || fail "the reports differ: $(diff "$WORK/C.UTF-8.txt" "$WORK/de_DE.UTF-8.txt" | head -n 6)"
echo "ok: the same report under C.UTF-8 and de_DE.UTF-8"
