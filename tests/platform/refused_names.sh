#!/bin/bash
# Names the atomic writer must not replace, in the real programs: a plot (--plot), a
# dictionary saved from the main menu and braxel-import's NAME.DIC.
#
# In a sticky folder that everybody may write (made here, 1777, owned by the tester),
# a link planted by another user (owned by nobody) is refused with a message naming the
# file, whether it points at a file of the tester's (left as it was) or at nothing yet
# (not created). Links the kernel's own rule follows are followed, as before: the
# tester's own link in that folder, another user's link in a folder that is not sticky,
# and a link of the owner of a sticky folder (owned by nobody here). A device node
# (made here with /dev/null's numbers 1,3) and a FIFO as the name are refused too, and
# stay what they were; no temporary file is left behind.
#
# Needs root (to give a link to another user and to make a device node); it says SKIP
# otherwise.
# Usage: bash refused_names.sh PROGRAM_PATH PROGRAM_NAME
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$2
importer="$(dirname "$program")/braxel-import"
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
if [ "$(id -u)" != 0 ] || ! id nobody > /dev/null 2>&1; then
    echo "SKIP: needs root and a user nobody, to plant another user's link and make a device node"
    exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-names.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export LC_ALL=C
unset BRAXEL_EXTENDED
cp "$here/../../examples/casectl.dat" "$here/../../examples/CaseCtl.dic" "$here/../../examples/study.csv" .
mkdir shared && chmod 1777 shared
echo "PRECIOUS" > victim.txt
# plant LINK TARGET: a link in the shared folder owned by another user.
plant() { ln -s "$2" "shared/$1" && chown -h nobody "shared/$1" || fail "cannot plant shared/$1"; }
plant PLANTED.SVG ../victim.txt
plant DANGLING.SVG ../made-by-plant.svg
plant PLANTED.DIC ../victim.txt
plant STUDY.DIC ../victim.txt
ln -s ../own.svg shared/OWN.SVG
mkdir theirs && chmod 1777 theirs && chown nobody theirs
ln -s ../owners.svg theirs/OWNERS.SVG && chown -h nobody theirs/OWNERS.SVG
ln -s plain.svg OTHERS.SVG && chown -h nobody OTHERS.SVG
mknod device c 1 3
mkfifo fifo

# plot NAME MESSAGE: one fit with --plot NAME; MESSAGE is expected on the screen (empty:
# the plot is written).
plot() {
    printf 'casectl.dat\rcasectl.dic\rS1\rSMOKE\r\r\r\r 13\rN' | timeout 60 "$program" --plot "$1" > plot.out 2> plot.err
    local rc=$?
    [ "$rc" = 0 ] || fail "--plot $1: exit status $rc: $(cat plot.err)"
    if [ -n "$2" ]; then tr -d '\n' < plot.out | grep -qF "$2" || fail "--plot $1: no message '$2'"
    else ! grep -q "Cannot write the plot" plot.out || fail "--plot $1: not written"; fi
}
plot shared/PLANTED.SVG "Cannot write the plot to shared/PLANTED.SVG: another user's link, not followed."
plot shared/DANGLING.SVG "Cannot write the plot to shared/DANGLING.SVG: another user's link, not followed."
plot device "Cannot write the plot to device: not a regular file."
plot fifo "Cannot write the plot to fifo: not a regular file."
for followed in shared/OWN.SVG:own.svg theirs/OWNERS.SVG:owners.svg OTHERS.SVG:plain.svg; do
    plot "${followed%%:*}" ""
    grep -q "<svg" "${followed#*:}" || fail "${followed%%:*} not followed to ${followed#*:}"
    [ -L "${followed%%:*}" ] || fail "${followed%%:*} replaced by a file"
done

# save NAME ANSWER MESSAGE: choice 10 saves the dictionary as NAME (ANSWER to the
# question whether to overwrite, when it comes); MESSAGE is expected.
save() {
    printf 'casectl.dat\rcasectl.dic\rS10\r%s\r%s 13\rN' "$1" "$2" | timeout 60 "$program" > save.out 2> save.err
    local rc=$?
    [ "$rc" = 0 ] || fail "save as $1: exit status $rc: $(cat save.err)"
    tr -d '\n' < save.out | grep -qF "$3" || { cat save.out >&2; fail "save as $1: no message '$3'"; }
}
save shared/PLANTED.DIC Y "   SHARED/PLANTED.DIC: another user's link, not followed. Not saved."
save device "" "   DEVICE: not a regular file. Not saved."
save fifo "" "   FIFO: not a regular file. Not saved."

(cd shared && "$importer" --build "$name" --outcome case --sets pair ../study.csv > ../import.out 2> ../import.err)
[ $? = 1 ] || fail "braxel-import over a planted link did not fail"
grep -qF "STUDY.DIC: cannot be written: another user's link, not followed" import.err \
    || fail "braxel-import: no message naming the planted file: $(cat import.err)"

[ "$(cat victim.txt)" = "PRECIOUS" ] || fail "the file behind a planted link was replaced"
[ ! -e made-by-plant.svg ] || fail "a planted dangling link made a file"
for l in PLANTED.SVG DANGLING.SVG PLANTED.DIC STUDY.DIC; do [ -L "shared/$l" ] || fail "shared/$l replaced"; done
[ -c device ] || fail "the device node was replaced"
[ -p fifo ] || fail "the FIFO was replaced"
leftover=$(find . -name '.?*')
[ -z "$leftover" ] || fail "temporary files left: $leftover"
echo "planted links, a device node and a FIFO are refused, never replaced ($name)"
