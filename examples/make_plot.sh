#!/usr/bin/env bash
# Writes forest.svg, the forest plot shown in the README: the sample data fitted
# unconditionally with SMOKE AGEGRP CHOL EXPYRS by a scripted session of the program
# (reports to the screen, the plot by --plot).
#     bash make_plot.sh [PROGRAM [OUTPUT]]     (default ../build/braxel87, forest.svg here)
# tests/report/example_plot.sh checks that the committed file is what the program writes.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/braxel87}")
out=$(realpath -m "${2:-$here/forest.svg}")
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-plot.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$here/casectl.dat" "$here/CaseCtl.dic" "$work/"
cd "$work"
# Data file, dictionary, screen; choice 1 with the model, three screens of results;
# choice 13 and N.
printf 'casectl.dat\rcasectl.dic\rS1\rSMOKE AGEGRP CHOL EXPYRS\r\r\r\r13\rN' |
    env -u BRAXEL_EXTENDED LANG=C "$program" --plot "$out" > /dev/null
[ -s "$out" ] || { echo "make_plot.sh: no plot written to $out" >&2; exit 1; }
