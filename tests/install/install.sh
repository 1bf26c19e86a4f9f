#!/bin/bash
# Installation: cmake --install into a fresh prefix puts the four programs in bin/, the
# manual pages braxel(1), with the program names linked to it, and braxel-import(1)
# compressed in share/man/man1/ (man shows them without warnings), the licence and the
# changelog in share/doc/braxel/ and the examples in share/doc/braxel/examples/, where
# the installed program replays the keystroke example to exit 0. The Debian package that
# cpack builds holds the same files, depends on the ncurses runtime, passes lintian
# without errors (where lintian is installed) and, as root, installs with dpkg into a
# scratch root folder (not the system's).
#
# usage: install.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C.UTF-8
program=$(realpath "$1")
name=$2
build=$(dirname "$program")
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

files=(bin/braxel87 bin/braxel-soft bin/braxel-large bin/braxel-import
       share/man/man1/braxel.1.gz share/man/man1/braxel87.1.gz share/man/man1/braxel-soft.1.gz
       share/man/man1/braxel-large.1.gz share/man/man1/braxel-import.1.gz
       share/doc/braxel/copyright share/doc/braxel/changelog.gz share/doc/braxel/examples/casectl.dat
       share/doc/braxel/examples/CaseCtl.dic share/doc/braxel/examples/session.keys)

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || fail "install: $(cat "$work/install.log")"
for f in "${files[@]}"; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done

if command -v man > /dev/null; then
    for page in braxel braxel87 braxel-soft braxel-large braxel-import; do
        warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 > "$work/$page.txt")
        [ -z "$warnings" ] || fail "man $page.1.gz: $warnings"
    done
    for page in braxel braxel87 braxel-soft braxel-large; do
        grep -q "braxel87, *braxel-soft, *braxel-large, *braxel-import *- *multiple" "$work/$page.txt" ||
            fail "man $page.1.gz: no NAME naming the four programs"
    done
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "SCRIPTED INPUT" FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
        grep -qx "$section" "$work/braxel.txt" || fail "braxel(1) without $section"
    done
    grep -q "braxel-import *- *turn a CSV file" "$work/braxel-import.txt" || fail "braxel-import(1): no NAME"
    # Every option of braxel-import --help is on its page.
    for option in $("$prefix/bin/braxel-import" --help | grep -oE '^  --[a-z-]+' | sort -u); do
        grep -qF -- "$option" "$work/braxel-import.txt" || fail "braxel-import(1) does not describe $option"
    done
else
    echo "man is not installed (Debian package man-db): the manual pages are not checked"
fi

# The installed example, in the installed folder.
examples=$prefix/share/doc/braxel/examples
(cd "$examples" && "$prefix/bin/$name" < session.keys > "$work/screens.txt" 2> "$work/errors.txt")
rc=$?
[ "$rc" = 0 ] || fail "installed example: exit status $rc: $(cat "$work/errors.txt")"
grep -aq "LIKELIHOOD RATIO" "$examples/SESSION.TXT" || fail "installed example: no report"

# The Debian package, made from the same build folder into a folder of its own.
cpack --config "$build/CPackConfig.cmake" -B "$work/package" -G DEB > "$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/package/*.deb)
contents=$(dpkg-deb -c "$deb") || fail "dpkg-deb cannot read $deb"
for f in "${files[@]}"; do
    grep -q " \./usr/$f\( \|$\)" <<<"$contents" || fail "not in the package: usr/$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libncursesw6' <<<"$depends" || fail "no ncurses runtime in Depends: $depends"
# Every dependency names a package this system has installed (the programs run here).
for dependency in $(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/ //g'); do
    [ "$(dpkg-query -W -f '${Status}' "$dependency" 2>/dev/null)" = "install ok installed" ] ||
        fail "dependency $dependency is not an installed package"
done

if command -v lintian > /dev/null; then
    # Errors (E:) only; warnings are shown in the log of a failure.
    lintian --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1
    ! grep -q '^E: ' "$work/lintian.log" || fail "lintian: $(grep -v 'root privileges' "$work/lintian.log")"
else
    echo "lintian is not installed (Debian package lintian): the package is not checked by it"
fi

if [ "$(id -u)" = 0 ]; then
    # A scratch root with an empty package database: its dependencies are not in that
    # database, so they are not checked there (they were checked above).
    root=$work/root
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    touch "$root/var/lib/dpkg/status"
    dpkg --root="$root" --force-depends --log=/dev/null -i "$deb" > "$work/dpkg.log" 2>&1 ||
        fail "dpkg -i: $(cat "$work/dpkg.log")"
    [ "$(dpkg --root="$root" -s braxel | grep '^Status:')" = "Status: install ok installed" ] || fail "dpkg: not installed"
    [ "$("$root/usr/bin/$name" --version)" = "$("$program" --version)" ] || fail "the packaged program differs"
else
    echo "not root: dpkg -i of the package is skipped (the package's contents were checked)"
fi
echo ok
