#!/bin/bash
# Checks that calls, like includes, point down the layers of src/: no object file of a
# folder uses a symbol that only a folder above it defines. A call up the layers needs
# no include of a higher header (a declaration in a lower header is enough), so
# include_layers.sh cannot see it; the symbols of the compiled objects can.
#
# nm lists the global symbols of every object of the program. A symbol used (undefined)
# in an object of folder F and defined in some object of the program is fine when one
# of its definitions lies in F or below; a symbol defined only above F is an upward call,
# named with both folders. Inline functions and template instances are defined (weak)
# in every folder that uses them, so the lowest definition is the one that counts.
# Symbols defined in no object (the C++ library, ncurses, libc) are not the program's.
#
# Beside the order, estimation reads only its arguments: no object of src/estimation/
# may use the session's `state`, which the layers above it own.
#
# Usage: object_layers.sh [program [name [objects]]]: objects is a file of object paths,
# one a line (CMake writes build/layering/<program>-objects.txt and passes it in
# BRAXEL_OBJECTS); an object's folder is the folder after the last /src/ of its path.
set -u

objects=${3:-${BRAXEL_OBJECTS:-}}
if [ -z "$objects" ] || [ ! -s "$objects" ]; then
    echo "FAIL: no list of object files (give it as the third argument or in BRAXEL_OBJECTS)"
    exit 1
fi

mapfile -t files < <(grep -v '^[[:space:]]*$' "$objects")
for f in "${files[@]}"; do
    [ -f "$f" ] || { echo "FAIL: object file $f is missing (build the program first)"; exit 1; }
done

# One awk pass over the list and then nm's POSIX lines "object: symbol type [value
# size]": the layer of each object from its path, the definitions of each symbol, and
# every use checked.
nm -A -P "${files[@]}" | awk -v layers="$(dirname "$0")/layers.txt" '
BEGIN {
    n = 0
    while ((getline line < layers) > 0) {
        if (line ~ /^#/ || line ~ /^[[:space:]]*$/) continue
        split(line, w, " ")
        rank[w[1]] = n++
    }
}
function folderOf(path,    p) {
    p = path
    sub(/:$/, "", p)
    if (!match(p, /.*\/src\//)) return ""
    p = substr(p, RLENGTH + 1)
    sub(/\/.*/, "", p)
    return p
}
function sourceOf(path,    p) {
    p = path
    sub(/:$/, "", p)
    if (!match(p, /.*\/src\//)) return p
    p = "src/" substr(p, RLENGTH + 1)
    sub(/\.o$/, "", p)
    return p
}
# First the list of objects: each must lie in a folder of the order.
FNR == NR {
    if ($0 ~ /^[[:space:]]*$/) next
    checked++
    folder = folderOf($0)
    if (!(folder in rank)) {
        printf "%s: folder %s/ is not in the layer order\n", sourceOf($0), folder
        bad++
    }
    next
}
{
    object = $1; symbol = $2; type = $3
    folder = folderOf(object)
    if (!(folder in rank)) next
    if (type == "U" || type == "w" || type == "v") {
        uses++
        user[uses] = sourceOf(object); userFolder[uses] = folder; used[uses] = symbol
    } else if (type ~ /^[A-Zui]$/) {
        # The lowest folder that defines the symbol, and the folders that do.
        if (!(symbol in lowest) || rank[folder] < rank[lowest[symbol]]) lowest[symbol] = folder
        if (index(" " definers[symbol] " ", " " folder "/ ") == 0)
            definers[symbol] = definers[symbol] (definers[symbol] == "" ? "" : " ") folder "/"
    }
}
END {
    for (i = 1; i <= uses; i++) {
        s = used[i]
        if (userFolder[i] == "estimation" && s == "state") {
            printf "%s uses the session'"'"'s state: estimation takes its inputs as arguments\n", user[i]
            bad++
            continue
        }
        if (!(s in lowest)) continue
        if (rank[lowest[s]] <= rank[userFolder[i]]) continue
        printf "%s uses %s, defined only in %s above %s/\n", user[i], s, definers[s], userFolder[i]
        bad++
    }
    if (bad > 0) {
        printf "FAIL: %d use(s) against the layer order in %d objects\n", bad, checked
        exit 1
    }
    printf "OK: every use of a symbol of the program points down the layer order (%d objects)\n", checked
}' "$objects" - | c++filt
exit "${PIPESTATUS[1]}"
