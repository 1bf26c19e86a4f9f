#!/usr/bin/env bash
# Reference fit of braxel-large at scale against R's glm: 1,000,000 records x 20 terms
# (SET CASE X1..X20, X1..X20 halves between -2 and 2 or 0/1, cases from a logistic
# model), one scripted session (load, fit, report to a file), then the same fit in R;
# every coefficient and standard error must agree to the 4 printed decimals.
# A long run (about a minute, most of it R): not part of `make test`.
#
#   bench/large_reference.sh build/braxel-large [RECORDS]
set -euo pipefail

program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
records=${2:-1000000}
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-large-ref.XXXXXX")
trap '[ -n "${KEEP_SESSION:-}" ] || rm -rf "$work"' EXIT
cd "$work"

"$here/large_session.sh" "$work" "$records"
"$program" < keys.txt > screens.txt 2>&1
awk '$1 == "SINGLE" && $2 ~ /^X[0-9]+$/ { print $2, $3, $4 } $1 == "CONSTANT" { print "CONSTANT", $2, $3 }' REPORT.TXT > braxel.txt

Rscript fit.R
mv R.TXT r.txt

# The report writes a negative figure that rounds to zero as zero.
sed -i 's/ -0\.0000/ 0.0000/g' r.txt
if diff braxel.txt r.txt; then
    echo "agree: $(wc -l < r.txt) parameters of $records records to 4 decimals"
else
    echo "DIFFER"; exit 1
fi
