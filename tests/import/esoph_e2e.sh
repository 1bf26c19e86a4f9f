#!/bin/bash
# Rows of counts: R's esoph (88 rows of age, alcohol and tobacco group with their cases
# and controls, as R's write.csv wrote it) goes through braxel-import --cases ncases
# --controls ncontrols, which makes 975 records with the new outcome CASE; a scripted
# session fits CASE on the three factors. Every coefficient and standard error, the
# -2 log-likelihood and the records agree with
#   glm(cbind(ncases, ncontrols) ~ agegp + alcgp + tobgp, family = binomial)
# to 7 significant digits.
#
# reference/make_esoph.R made esoph.csv and reference/esoph_figures.txt (the R commands
# and their figures). R's terms are written with their level's text and matched here
# to the code braxel-import gave that level, as ESOPH.TXT lists it, so the test holds
# whatever the order of the codes; the reference level (the first) is the same in R's
# order and in sorted order for all three factors.
#
# usage: esoph_e2e.sh PROGRAM_PATH PROGRAM_NAME
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$2
importer="$(dirname "$program")/braxel-import"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-esoph.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$here/reference/esoph.csv" "$work/"
cd "$work"
export LC_ALL=C

fail() { echo "FAIL: $*" >&2; exit 1; }

"$importer" --build "$name" --cases ncases --controls ncontrols esoph.csv > import.txt 2> errors.txt \
    || { cat errors.txt >&2; fail "braxel-import failed"; }
grep -qxF "88 rows of counts make 975 records: NCASES with CASE = 1, NCONTROL with CASE = 0" import.txt \
    || fail "counts line: $(cat import.txt)"
grep -qF "ESOPH: 975 records, 4 variables, 3 factors, 0 missing values, no sets (for $name)" import.txt \
    || fail "summary line: $(tail -1 import.txt)"
# sum(esoph$ncases) = 200, sum(esoph$ncontrols) = 775
awk '$4 == 1 { cases++ } $4 == 0 { controls++ } END { exit !(cases == 200 && controls == 775 && NR == 975) }' ESOPH.DAT \
    || fail "ESOPH.DAT does not hold 200 cases and 775 controls"

# Convergence 0.00000001: the standard errors are those of the last cycle's start.
keys='ESOPH.DAT\rESOPH.DIC\rFreport.txt\r'
keys+='5\r2\0330.00000001\r8'            # the criterion
keys+='1\rAGEGP ALCGP TOBGP\r   13\rN'    # the fit; three MORE boxes
printf "$keys" | "$program" --results results.csv > screens.txt 2> errors.txt
status=$?
[ "$status" -eq 0 ] || { cat errors.txt >&2; tail -30 screens.txt >&2; fail "exit status $status"; }
[ -f results.csv ] || fail "no results table"

# ESOPH.TXT's codes lines ("ALCGP: 1 = 0-39g/day, 2 = 120+, ...") name the term of each
# level: ALCGP(2) is the level coded 2.
awk -F, -v figures="$here/reference/esoph_figures.txt" -v codes=ESOPH.TXT '
function agree(a, b) { return (a - b) / b < 1e-7 && (b - a) / b < 1e-7 }
function check(what, got, want) {
    if (got == "" || !agree(got + 0, want + 0)) { printf "%s: got %s, R gives %s\n", what, got, want; bad++ }
}
BEGIN {
    while ((getline line < codes) > 0) {
        if (line !~ /^(AGEGP|ALCGP|TOBGP): 1 = /) continue
        variable = substr(line, 1, index(line, ":") - 1)
        n = split(substr(line, index(line, ":") + 2), level, ", ")
        for (i = 1; i <= n; i++) { split(level[i], p, " = "); label[variable, p[2]] = variable "(" p[1] ")" }
    }
    while ((getline line < figures) > 0) {
        split(line, f, " ")
        if (f[1] == "records") records = f[2]
        else if (f[1] == "minus2ll") minus2ll = f[2]
        else if (f[2] == "CONSTANT") { coefficient["CONSTANT"] = f[3]; se["CONSTANT"] = f[4]; terms++ }
        else if (f[1] == "term") {
            if (!((f[2], f[3]) in label)) { printf "no code for %s %s in ESOPH.TXT\n", f[2], f[3]; bad++; continue }
            t = label[f[2], f[3]]; coefficient[t] = f[4]; se[t] = f[5]; terms++
        }
    }
}
NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
{
    t = $col["term"]
    if (!(t in coefficient)) { printf "term %s not in the R figures\n", t; bad++; next }
    seen++
    check(t " coefficient", $col["coefficient"], coefficient[t])
    check(t " standard error", $col["standard_error"], se[t])
    check("-2 log-likelihood", $col["minus2_log_likelihood"], minus2ll)
    if ($col["records"] != records) { printf "%s records, R %s\n", $col["records"], records; bad++ }
    if ($col["warning"] != "") { printf "warning %s\n", $col["warning"]; bad++ }
}
END {
    if (seen != terms || terms != 12) { printf "%d terms fitted, R has %d\n", seen, terms; bad++ }
    exit bad ? 1 : 0
}' results.csv || fail "the results table differs from R"
echo "esoph's counts through braxel-import agree with R ($name)"
