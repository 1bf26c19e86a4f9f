#!/bin/bash
# The command line: --version shows the name, the project's version and the build;
# --help a usage on standard output that names every environment variable the program
# reads; anything else one line on standard error saying what is wrong and "Try
# 'PROGRAM --help'.", with status 2; no argument runs the program as before. The manual
# page names every one of those variables too. braxel-import answers --version and
# refuses a wrong command line in the same form.
#
# usage: command_line.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C.UTF-8
program=$(realpath "$1")
name=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-command-line.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# run ARGUMENTS...: the exit status; standard output and error in out.txt and err.txt.
run() { "$program" "$@" < /dev/null > "$work/out.txt" 2> "$work/err.txt"; echo $?; }

version=$(sed -n 's/^project(braxel VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
case $name in
    braxel87) build="WITH 8087 SUPPORT" ;;
    braxel-large) build="64-BIT DATA" ;;
    *) build="WITHOUT 8087 SUPPORT" ;;
esac

[ "$(run --version)" = 0 ] || fail "--version: status"
[ "$(cat "$work/out.txt")" = "$name $version ($build)" ] || fail "--version: $(cat "$work/out.txt")"
[ -s "$work/err.txt" ] && fail "--version wrote to standard error"

[ "$(run --help)" = 0 ] || fail "--help: status"
help=$(cat "$work/out.txt")
[ -s "$work/err.txt" ] && fail "--help wrote to standard error"
for text in "Usage: $name [--help] [--version]" "interactive" "standard input is not a terminal" \
    "Exit status:" "braxel(1)"; do
    grep -qF -- "$text" <<<"$help" || fail "--help does not say: $text"
done
awk 'length > 80 { exit 1 }' <<<"$help" || fail "--help has lines over 80 columns"

# Every variable that the sources read by name.
# (src/import/ is braxel-import's, with a --help of its own, checked below.)
variables=$(grep -rhoE --exclude-dir=import '(getenv|environmentValue|getEnvironment)\("[A-Z_]+"\)' "$source_dir/src" |
            sed 's/.*("\(.*\)")/\1/' | sort -u)
[ -n "$variables" ] || fail "no environment variables found in the sources"
manual=$(MANWIDTH=200 man -l "$source_dir/man/braxel.1" 2>/dev/null || cat "$source_dir/man/braxel.1")
for variable in $variables; do
    grep -qw -- "$variable" <<<"$help" || fail "--help does not mention $variable"
    grep -qw -- "$variable" <<<"$manual" || fail "the manual page does not mention $variable"
done

import_help=$("$(dirname "$program")/braxel-import" --help)
for variable in $(grep -rhoE '(getenv|environmentValue|getEnvironment)\("[A-Z_]+"\)' "$source_dir/src/import" |
                  sed 's/.*("\(.*\)")/\1/' | sort -u); do
    grep -qw -- "$variable" <<<"$import_help" || fail "braxel-import --help does not mention $variable"
done

# A wrong command line: what is wrong in one line, then where the usage is, on standard
# error alone, status 2. ARGUMENTS|MESSAGE, the message without the program's name.
refusals="--bogus|unknown argument '--bogus'
data.dat|unknown argument 'data.dat'
--help --bogus|unknown argument '--bogus'
-h|unknown argument '-h'
--version=1|--version takes no argument
--results|--results needs an argument
--plot=|--plot needs a file name"
while IFS='|' read -r arguments message; do
    # shellcheck disable=SC2086
    [ "$(run $arguments)" = 2 ] || fail "$arguments: status not 2"
    [ -s "$work/out.txt" ] && fail "$arguments: wrote to standard output"
    [ "$(cat "$work/err.txt")" = "$name: $message
Try '$name --help'." ] || fail "$arguments: standard error is not the one line and the pointer: $(cat "$work/err.txt")"
done <<<"$refusals"

# braxel-import, beside the program: its version, and its refusals in the same form.
importer=$(dirname "$program")/braxel-import
"$importer" --version < /dev/null > "$work/out.txt" 2> "$work/err.txt" || fail "braxel-import --version: status $?"
[ "$(cat "$work/out.txt")" = "braxel-import $version" ] || fail "braxel-import --version: $(cat "$work/out.txt")"
[ -s "$work/err.txt" ] && fail "braxel-import --version wrote to standard error"
refusals="--bogus study.csv|unknown option --bogus
--version=1|--version takes no argument
|no input file named
--sep x study.csv|--sep takes , ; or tab, not 'x'"
while IFS='|' read -r arguments message; do
    # shellcheck disable=SC2086
    "$importer" $arguments < /dev/null > "$work/out.txt" 2> "$work/err.txt"
    rc=$?
    [ "$rc" = 2 ] || fail "braxel-import $arguments: status $rc, not 2"
    [ -s "$work/out.txt" ] && fail "braxel-import $arguments: wrote to standard output"
    [ "$(cat "$work/err.txt")" = "braxel-import: $message
Try 'braxel-import --help'." ] || fail "braxel-import $arguments: standard error: $(cat "$work/err.txt")"
done <<<"$refusals"

# No argument: the program itself (scripted input; an empty data file name ends it).
printf '\r' | "$program" > "$work/out.txt" 2> "$work/err.txt"
rc=$?
[ "$rc" = 0 ] || fail "no argument: status $rc"
grep -qF "Enter name of file?" "$work/out.txt" || fail "no argument: no data file prompt"
echo ok
