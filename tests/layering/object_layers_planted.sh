#!/bin/bash
# The object check of the layers on planted objects: tiny sources compiled into a
# temporary src/<folder>/ tree, each case a set of them, with the verdict expected and
# the line the check must print. The last case plants an upward call among the objects
# of the real program, where it must be the one use named.
# Usage: object_layers_planted.sh [program [name]] (ignored); BRAXEL_CXX names the
# compiler, BRAXEL_OBJECTS the object list of the real program (both set by CMake).
set -u
export LC_ALL=C
check=$(dirname "$0")/object_layers.sh
cxx=${BRAXEL_CXX:-c++}
work=$(mktemp -d "${TMPDIR:-/tmp}/object_layers.XXXXXX")
trap 'rm -rf "$work"' EXIT

# folder/name and the source of each planted object.
declare -A sources=(
    [core/callee]='void coreOnly() {}'
    [console/callee]='void consoleOnly() {}'
    [core/up_call]='void consoleOnly(); void plantedUp() { consoleOnly(); }'
    [console/down_call]='void coreOnly(); void plantedDown() { coreOnly(); }'
    [core/weak_user]='int shared(); int plantedWeak() { return shared(); }'
    [core/weak_copy]='inline int shared() { return 1; } int (*keepCore)() = shared;'
    [console/weak_copy]='inline int shared() { return 1; } int (*keepConsole)() = shared;'
    [nosuch/stray]='void stray() {}'
    [core/state]='struct S { int n; }; S state;'
    [estimation/reads_state]='struct S { int n; }; extern S state; int plantedRead() { return state.n; }'
)
pids=()
for key in "${!sources[@]}"; do
    mkdir -p "$work/src/${key%/*}"
    printf '%s\n' "${sources[$key]}" > "$work/src/$key.cpp"
    "$cxx" -c -O0 -o "$work/src/$key.cpp.o" "$work/src/$key.cpp" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || { echo "FAIL: a planted source does not compile"; exit 1; }; done

failures=0
# run_case NAME STATUS EXPECTED OBJECT...: the check on the objects ends with STATUS
# (0 passes, 1 fails) and prints the line EXPECTED.
run_case() {
    local name=$1 status=$2 expected=$3
    shift 3
    local list=$work/$name.txt output rc
    : > "$list"
    for object in "$@"; do
        case $object in
        real) cat "$BRAXEL_OBJECTS" >> "$list" ;;
        *) echo "$work/src/$object.cpp.o" >> "$list" ;;
        esac
    done
    output=$(bash "$check" - - "$list")
    rc=$?
    if [ "$rc" -ne "$status" ] || ! grep -qxF -- "$expected" <<< "$output"; then
        echo "FAIL: $name: status $rc (expected $status), output:"
        sed 's/^/    /' <<< "$output"
        echo "  expected the line: $expected"
        failures=$((failures + 1))
    fi
}

run_case upward-call 1 "src/core/up_call.cpp uses consoleOnly(), defined only in console/ above core/" \
    core/up_call console/callee
run_case downward-call 0 "OK: every use of a symbol of the program points down the layer order (2 objects)" \
    console/down_call core/callee
run_case weak-copies-in-own-folder-and-above 0 \
    "OK: every use of a symbol of the program points down the layer order (3 objects)" \
    core/weak_user core/weak_copy console/weak_copy
run_case weak-copy-only-above 1 "src/core/weak_user.cpp uses shared(), defined only in console/ above core/" \
    core/weak_user console/weak_copy
run_case estimation-reads-state 1 \
    "src/estimation/reads_state.cpp uses the session's state: estimation takes its inputs as arguments" \
    estimation/reads_state core/state
run_case folder-not-in-order 1 "src/nosuch/stray.cpp: folder nosuch/ is not in the layer order" \
    nosuch/stray

# Among the real program's objects the planted call is the only use against the order.
if [ -n "${BRAXEL_OBJECTS:-}" ]; then
    run_case real-program-with-upward-call 1 "FAIL: 1 use(s) against the layer order in $(($(grep -c . "$BRAXEL_OBJECTS") + 2)) objects" \
        real core/up_call console/callee
else
    echo "FAIL: BRAXEL_OBJECTS names no object list of the real program"
    failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
    echo "FAIL: $failures case(s) of the object check"
    exit 1
fi
echo "OK: the object check finds each planted upward use and passes the rest"
