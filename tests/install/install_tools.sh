#!/bin/bash
# The two scripts that make install and the make targets run before they build:
#
# tools/install-deps, for a user who is not root, with stand-ins for id, dpkg-query
# (every package missing), sudo and apt-get that log their calls: a refused sudo is
# asked once and nothing after it runs, and the message says what to run as root; a
# granted sudo runs apt-get update and install; a failed install says what to run as
# root too; BRAXEL_NO_INSTALL=1 only lists the packages.
#
# tools/check-prefix: a prefix the user may not write into (a folder of root's, checked
# as the user nobody) is refused with the sudo and PREFIX lines, before anything is
# installed; one that does not exist yet under a folder of the user's is taken.
#
# usage: install_tools.sh PROGRAM_PATH PROGRAM_NAME (neither is used)
set -u
export LC_ALL=C.UTF-8
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-install-tools.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

fake=$work/fake
mkdir "$fake"
cat > "$fake/id" <<'EOF'
#!/bin/sh
case ${1:-} in -u) echo 1000 ;; -un) echo tester ;; *) echo "uid=1000(tester)" ;; esac
EOF
cat > "$fake/dpkg-query" <<'EOF'
#!/bin/sh
echo "unknown ok not-installed"
EOF
cat > "$fake/sudo" <<'EOF'
#!/bin/sh
echo "sudo $*" >> "$LOG"
[ "$SUDO_GRANTS" = 1 ] || { echo "tester is not in the sudoers file." >&2; exit 1; }
[ "$1" = -v ] && exit 0
exec "$@"
EOF
cat > "$fake/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >> "$LOG"
case " $* " in *" install "*) exit "$APT_STATUS" ;; esac
exit 0
EOF
chmod +x "$fake"/*

# deps GRANTS APT_STATUS [VARIABLE=VALUE]: runs install-deps run; status, log and stderr.
deps() {
    : > "$work/log.txt"
    env PATH="$fake:$PATH" LOG="$work/log.txt" SUDO_GRANTS="$1" APT_STATUS="$2" ${3:+"$3"} \
        sh "$source_dir/tools/install-deps" run < /dev/null > "$work/out.txt" 2> "$work/err.txt"
    echo $?
}
packages="cmake g++ make pkg-config libncurses-dev"
hint="apt-get update && apt-get install -y --no-install-recommends $packages"

# case | sudo grants | apt-get install status | variable | status | log | stderr holds
cases="refused sudo|0|0||1|sudo -v|As root, run:
granted sudo|1|0||0|sudo -v;sudo apt-get update -y -q;apt-get update -y -q;sudo apt-get install -y -q --no-install-recommends $packages;apt-get install -y -q --no-install-recommends $packages|
failed install|1|100||1|sudo -v;sudo apt-get update -y -q;apt-get update -y -q;sudo apt-get install -y -q --no-install-recommends $packages;apt-get install -y -q --no-install-recommends $packages|As root, run:
list only|1|0|BRAXEL_NO_INSTALL=1|1||apt-get install $packages"
while IFS='|' read -r label grants apt variable status log text; do
    rc=$(deps "$grants" "$apt" "$variable")
    [ "$rc" = "$status" ] || fail "install-deps, $label: status $rc, not $status: $(cat "$work/err.txt")"
    [ "$(paste -sd ';' "$work/log.txt")" = "$log" ] || fail "install-deps, $label: the calls were: $(cat "$work/log.txt")"
    if [ -n "$text" ]; then
        grep -qF -- "$text" "$work/err.txt" || fail "install-deps, $label: stderr without '$text': $(cat "$work/err.txt")"
    fi
    if [ "$text" = "As root, run:" ]; then
        grep -qF -- "$hint" "$work/err.txt" || fail "install-deps, $label: not told what to run as root: $(cat "$work/err.txt")"
    fi
done <<<"$cases"

# check-prefix as a user who may not write the prefix: as root, that is nobody.
check_as_user() {
    if [ "$(id -u)" = 0 ]; then
        runuser -u nobody -- sh "$source_dir/tools/check-prefix" "$1"
    else
        sh "$source_dir/tools/check-prefix" "$1"
    fi
}
if [ "$(id -u)" = 0 ] && ! command -v runuser > /dev/null; then
    echo "root without runuser: tools/check-prefix is not checked"
else
    chmod 755 "$work"
    mkdir -p "$work/root-owned/bin"
    [ "$(id -u)" = 0 ] || chmod 555 "$work/root-owned" "$work/root-owned/bin"
    check_as_user "$work/root-owned" > "$work/out.txt" 2> "$work/err.txt"
    rc=$?
    [ "$rc" = 1 ] || fail "check-prefix of a folder not the user's: status $rc"
    for text in "$work/root-owned/bin is not writable" "sudo make install PREFIX=$work/root-owned" \
        'make install PREFIX=$HOME/.local'; do
        grep -qF -- "$text" "$work/err.txt" || fail "check-prefix does not say: $text: $(cat "$work/err.txt")"
    done
    mkdir "$work/own"
    [ "$(id -u)" = 0 ] && chown nobody "$work/own"
    check_as_user "$work/own/new/prefix" > "$work/out.txt" 2> "$work/err.txt" ||
        fail "check-prefix of a new folder under the user's own: $(cat "$work/err.txt")"
fi
echo ok
