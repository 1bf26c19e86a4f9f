#!/bin/bash
# An imported study fitted with no missing-value step: braxel-import writes INFERT.VAL
# beside the dictionary, the program declares its codes when the dictionary is loaded
# and says so, and the fit keeps the records R keeps. The results table's label column
# and the forest plot carry the education texts, and the title keeps its case there
# while the 80-column report writes it in capitals. A model variable whose largest
# value, 999, looks like an undeclared code is warned about on the fit's screen.
#
# The figures: R 4.2, on tests/import/reference/infert.csv (ages of 3 records, education
# of 2 and spontaneous of 1 blanked):
#   d <- read.csv("infert.csv", na.strings = c("", "NA"))
#   d$education <- factor(d$education, levels = c("0-5yrs", "6-11yrs", "12+ yrs"))
#   u <- d[complete.cases(d[, c("case", "age", "education", "spontaneous", "induced")]), ]
#   nrow(u)                                                       # 242
#   fit <- glm(case ~ age + education + spontaneous + induced, family = binomial,
#              data = u, control = glm.control(epsilon = 1e-14, maxit = 100))
#   print(cbind(coef(fit), sqrt(diag(vcov(fit)))), digits = 10)
#
# usage: values_e2e.sh PROGRAM_PATH PROGRAM_NAME
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$2
importer="$(dirname "$program")/braxel-import"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-values.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$here/reference/infert.csv" "$work/"
cd "$work"
export LC_ALL=C

fail() { echo "FAIL: $*" >&2; exit 1; }

"$importer" --build "$name" --outcome case --title "Infertility after abortion" infert.csv > import.txt 2> errors.txt \
    || { cat errors.txt >&2; fail "braxel-import failed"; }
[ -f INFERT.VAL ] || fail "no values file"

# The data file, the dictionary, a report file, the criterion 0.000001 (as the infert
# test sets it), then at once the fit: no choice 7, no sweep of all-nines codes.
keys='INFERT.DAT\rINFERT.DIC\rFreport.txt\r5\r2\0330.000001\r8'
keys+='1\rAGE EDUCATIO SPONTANE INDUCED\r   13\rN'
printf "$keys" | "$program" --results results.csv --plot plot.svg > screens.txt 2> errors.txt
status=$?
[ "$status" -eq 0 ] || { cat errors.txt >&2; tail -30 screens.txt >&2; fail "exit status $status"; }
grep -qxF "   Missing values from INFERT.VAL: EDUCATIO = 9, AGE = 99, SPONTANE = 9." screens.txt \
    || fail "the declared codes are not said: $(grep -F VAL screens.txt)"
grep -q "^TITLE : INFERTILITY AFTER ABORTION.$" REPORT.TXT || fail "the report's title: $(grep TITLE REPORT.TXT)"

# term, coefficient, standard error, label (R above); 6 significant digits.
awk -F, '
BEGIN {
    want["AGE"] = "0.01923538011 0.03042335753 -"
    want["EDUCATIO(2)"] = "0.09700745473 0.70760608904 6-11yrs"
    want["EDUCATIO(3)"] = "0.05940620340 0.71783656915 12+ yrs"
    want["SPONTANE"] = "1.20246517412 0.21652249563 -"
    want["INDUCED"] = "0.40514038756 0.21506061900 -"
    want["CONSTANT"] = "-2.40062140958 1.32277707949 -"
}
function agree(a, b) { return (a - b) / b < 5e-6 && (b - a) / b < 5e-6 }
NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
{
    term = $col["term"]
    if (!(term in want)) { print "unexpected row " term; bad++; next }
    seen++
    split(want[term], w, " ")
    label = want[term]; sub(/^[^ ]+ [^ ]+ /, "", label); if (label == "-") label = ""
    if (!agree($col["coefficient"], w[1])) { print term " coefficient " $col["coefficient"] ", R " w[1]; bad++ }
    if (!agree($col["standard_error"], w[2])) { print term " S.E. " $col["standard_error"] ", R " w[2]; bad++ }
    if ($col["label"] != label) { print term " label \"" $col["label"] "\", want \"" label "\""; bad++ }
    if ($col["title"] != "Infertility after abortion") { print term " title " $col["title"]; bad++ }
    if ($col["records"] != 242) { print term " records " $col["records"] ", R 242"; bad++ }
}
END { if (seen != 6 || bad) { print seen " rows of 6"; exit 1 } }' results.csv || fail "the results table differs from R"

grep -qF '<text class="title" x="20" y="36" font-size="16" font-weight="bold">Infertility after abortion</text>' plot.svg \
    || fail "the plot's title"
grep -qF '>EDUCATIO(2) <tspan class="category">6-11yrs</tspan></text>' plot.svg || fail "the plot's EDUCATIO(2) text"
grep -qF '>EDUCATIO(3) <tspan class="category">12+ yrs</tspan></text>' plot.svg || fail "the plot's EDUCATIO(3) text"
[ "$(grep -c 'class="category"' plot.svg)" -eq 2 ] || fail "category texts on other rows"

# A blood pressure of 999 written as a number: no missing value, so no code is declared
# and the fit warns about it.
printf 'case,bp,age,smoke\n1,140,50,1\n0,120,41,0\n1,999,63,1\n0,135,38,1\n1,150,55,0\n0,125,47,0\n' > bp.csv
"$importer" --build "$name" --outcome case bp.csv > import.txt 2> errors.txt || { cat errors.txt >&2; fail "bp import"; }
printf 'BP.DAT\rBP.DIC\rS1\rBP\r    13\rN' | "$program" > screens.txt 2> errors.txt
status=$?
[ "$status" -eq 0 ] || { cat errors.txt >&2; tail -30 screens.txt >&2; fail "bp session: exit status $status"; }
grep -qF "Missing values from" screens.txt && fail "a code declared for bp"
grep -qxF "WARNING: BP reaches 999 above its other values, an undeclared missing code?" screens.txt \
    || fail "no warning before the fit: $(grep -F WARNING screens.txt)"
echo "imported codes and texts in force without a missing-value step ($name)"
