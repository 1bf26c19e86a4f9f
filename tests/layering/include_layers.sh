#!/bin/bash
# Checks that the folders of src/ form layers: a source file includes headers of its
# own folder and of folders below it only. Lists every include arrow between folders
# and fails, naming file and line, on one that points up (an arrow up is the only way a
# chain of includes can close a cycle), or one from or to a folder not in the order.
# Beside the order, one rule: a file of report/ includes no header of estimation/ (the
# report layer renders the fit's report value, it computes no figure of its own).
# Usage: include_layers.sh [program [name]] (the arguments of every test script are
# ignored); BRAXEL_SRC names another source tree.
set -u

src=${BRAXEL_SRC:-$(cd "$(dirname "$0")/../../src" && pwd)}
# The folders, lowest first, from layers.txt beside this script.
declare -A rank
n=0
while read -r name _; do
    [ -n "$name" ] || continue
    rank[$name]=$n
    n=$((n + 1))
done < <(grep -v '^#' "$(dirname "$0")/layers.txt")

failures=0
declare -A arrows
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<< "${rest#*:}")
    from=${file%%/*}
    case $header in
    */*) to=${header%%/*} ;;
    *) to=$from ;;
    esac
    [ "$from" = "$to" ] && continue
    arrows["$from -> $to"]=1
    if [ -z "${rank[$from]+x}" ] || [ -z "${rank[$to]+x}" ]; then
        echo "src/$file:$line: includes $header: folder $from/ or $to/ is not in the layer order"
        failures=$((failures + 1))
    elif [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
        echo "src/$file:$line: includes $header: $to/ is above $from/"
        failures=$((failures + 1))
    elif [ "$from" = report ] && [ "$to" = estimation ]; then
        echo "src/$file:$line: includes $header: report/ renders the report value and computes nothing"
        failures=$((failures + 1))
    fi
done < <(cd "$src" && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' .  | sed 's#^\./##')

echo "include arrows between folders:"
printf '  %s\n' "${!arrows[@]}" | sort
if [ "$failures" -gt 0 ]; then
    echo "FAIL: $failures include(s) against the layer order"
    exit 1
fi
echo "OK: every include points down the layer order, and report/ includes no estimation/ header"
