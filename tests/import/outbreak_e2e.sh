#!/bin/bash
# An outbreak study as a CSV of text: an identifier column of 80 values, a Y/N outcome,
# age bands written as text (two of them NA), a Y/N exposure and one NA glass count.
# braxel-import drops the identifier, takes ill=Y as the case and codes the age bands by
# their leading numbers; a scripted session then fits ILL on the three variables with
# no missing-value step (the codes are declared at load), and every coefficient and
# standard error of the results table agrees with R's glm to 6 significant digits, on
# the records R keeps.
#
# reference/make_outbreak.R made outbreak.csv and outbreak.txt (the R commands there):
#   glm(ill ~ age + salad + water, binomial, control = glm.control(epsilon = 1e-14))
#   on the 77 complete records, age with levels 5-14, 15-44, 45-64, 65+, salad N, Y:
#   CONSTANT    -0.22023046094098836  0.68868584810291589
#   AGE_BAND(2) -0.26875177305289771  0.75583415130826226
#   AGE_BAND(3)  0.9957780689516319   0.74867348122737409
#   AGE_BAND(4)  1.140727945596177    0.78485212256165315
#   SALAD(2)     0.53903136347722602  0.57884438871509347
#   WATER        0.14949076027484196  0.15229084828446723
#
# usage: outbreak_e2e.sh PROGRAM_PATH PROGRAM_NAME
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$2
importer="$(dirname "$program")/braxel-import"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-outbreak.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$here/reference/outbreak.csv" "$work/"
cd "$work"
export LC_ALL=C SHELL=/bin/sh

fail() { echo "FAIL: $*" >&2; exit 1; }

# Without --drop the identifier stops the import, and the message says what to do.
"$importer" --build "$name" --outcome ill=Y outbreak.csv > import.txt 2> errors.txt && fail "the identifier was taken"
grep -qF 'outbreak.csv, line 11, column 1 (Case ID): a text column may hold at most 9 distinct values; this is the 10th (OB-010); leave the column out with --drop CASE_ID' errors.txt \
    || fail "message for the identifier: $(cat errors.txt)"
# Without the case value the Y/N outcome is refused with the form to use.
"$importer" --build "$name" --drop "Case ID" --outcome ill outbreak.csv > import.txt 2> errors.txt && fail "Y/N taken as 0/1"
grep -qF 'the outcome holds the two values N and Y; say which is the case: --outcome ill=Y (or --outcome ill=N)' errors.txt \
    || fail "message for the Y/N outcome: $(cat errors.txt)"

"$importer" --build "$name" --drop "Case ID" --outcome ill=Y outbreak.csv > import.txt 2> errors.txt \
    || { cat errors.txt >&2; fail "braxel-import failed"; }
for line in "Left out: Case ID" "ILL: 1 = Y (case), 0 = N (control)" "AGE_BAND: 1 = 5-14, 2 = 15-44, 3 = 45-64, 4 = 65+" \
    "AGE_BAND: 2 missing values, code 9" "SALAD: 1 = N, 2 = Y" "WATER: 1 missing value, code 9"; do
    grep -qxF "$line" import.txt || fail "import did not say: $line"
done
grep -qF "OUTBREAK: 80 records, 4 variables, 2 factors, 3 missing values, no sets (for $name)" import.txt \
    || fail "summary line: $(tail -1 import.txt)"

# Convergence 0.000001, then the fit, with no missing-value step (the code of WATER is
# declared at load from OUTBREAK.VAL); one MORE box.
keys='OUTBREAK.DAT\rOUTBREAK.DIC\rFreport.txt\r5\r2\0330.000001\r8'
keys+='1\rAGE_BAND SALAD WATER\r   13\rN'
printf "$keys" | "$program" --results results.csv > screens.txt 2> errors.txt
status=$?
[ "$status" -eq 0 ] || { cat errors.txt >&2; tail -30 screens.txt >&2; fail "exit status $status"; }
[ -f results.csv ] || fail "no results table"

awk -F, -v figures="$here/reference/outbreak.txt" '
function agree(a, b) { return (a - b) / b < 5e-6 && (b - a) / b < 5e-6 }
BEGIN {
    while ((getline line < figures) > 0) {
        split(line, f, " ")
        if (f[1] == "records") records = f[2]
        else { coefficient[f[2]] = f[3]; se[f[2]] = f[4]; want++ }
    }
}
NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
{
    term = $col["term"]; seen++
    if (!(term in coefficient)) { printf "term %s not in the R figures\n", term; bad++; next }
    if (!agree($col["coefficient"] + 0, coefficient[term] + 0)) { printf "%s coefficient %s, R %s\n", term, $col["coefficient"], coefficient[term]; bad++ }
    if (!agree($col["standard_error"] + 0, se[term] + 0)) { printf "%s S.E. %s, R %s\n", term, $col["standard_error"], se[term]; bad++ }
    if ($col["records"] != records) { printf "%s: %s records, R %s\n", term, $col["records"], records; bad++ }
    if ($col["warning"] != "") { printf "%s: warning %s\n", term, $col["warning"]; bad++ }
}
END {
    if (seen != want) { printf "%d rows, R has %d terms\n", seen, want; bad++ }
    if (bad) exit 1
}' results.csv || fail "the results table differs from R"
echo "the outbreak through braxel-import agrees with R ($name)"
