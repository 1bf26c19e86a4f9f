# The README's plot, examples/forest.svg, is what the program writes: the script that
# made it (examples/make_plot.sh) run again with this program gives the same bytes.
# Both programs print the same figures for that fit, so both write the same file.
# Usage: bash example_plot.sh PROGRAM_PATH PROGRAM_NAME
set -u
program=$(realpath "$1")
examples="$(cd "$(dirname "$0")/../../examples" && pwd)"
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-example.XXXXXX")
trap 'rm -rf "$work"' EXIT
bash "$examples/make_plot.sh" "$program" "$work/forest.svg" || { echo "FAIL: make_plot.sh" >&2; exit 1; }
if ! cmp "$examples/forest.svg" "$work/forest.svg"; then
    echo "FAIL: examples/forest.svg differs from what $2 writes; run examples/make_plot.sh" >&2
    diff "$examples/forest.svg" "$work/forest.svg" | head -20 >&2
    exit 1
fi
echo "PASS"
