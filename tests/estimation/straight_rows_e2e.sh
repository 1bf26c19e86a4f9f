#!/bin/bash
# A model whose terms are all single variables reads its design rows straight from the
# records; a model with a product builds them in blocks. X1..X59 and X1..X58 X59*ONE
# (ONE a column of 1s) have the same design columns, so their reports carry the same
# figures, byte for byte apart from the label of the last term, and both agree with R.
# 6000 records x 60 parameters: the cycles are summed in parts on several threads.
#
# reference/threads.awk writes the data; ONE is appended here. R 4.2.2:
#   d <- read.table("threads.dat", col.names = c("KEY", "CASE", paste0("X", 1:59)))
#   f <- glm(reformulate(paste0("X", 1:59), "CASE"), family = binomial, data = d,
#            control = glm.control(epsilon = 1e-14, maxit = 50))
#   X1 0.412940 (S.E. 0.024234), X58 -0.039691 (0.023399), X59 0.000670 (0.023824),
#   constant -0.490715 (0.028176); log-likelihood -3707.073599, likelihood ratio
#   594.499406 on 59 d.f.
#
# usage: straight_rows_e2e.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C.UTF-8
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-straight.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

awk -v records=6000 -f "$here/reference/threads.awk" | awk '{ print $0 " 1" }' > rows.dat
names=$(for ((v = 1; v <= 59; v++)); do printf 'X%d\\r' "$v"; done)
singles=$(for ((v = 1; v <= 59; v++)); do printf 'X%d ' "$v"; done)
product=$(for ((v = 1; v <= 58; v++)); do printf 'X%d ' "$v"; done)X59*ONE

for model in singles product; do
    rm -f REPORT.TXT
    keys="rows.dat\r\r62\rKEY\rCASE\r${names}ONE\rYCASE\r\rFREPORT.TXT\r1\r${!model}\rxxxxxxx13\rN"
    printf "$keys" | "$program" > screens.txt 2> errors.txt
    status=$?
    [ "$status" -eq 0 ] || { cat errors.txt >&2; fail "exit status $status for the $model model"; }
    [ -f REPORT.TXT ] || fail "no report for the $model model"
    # The times of day and the fit's own timing may differ, and the last term's label.
    tr -d '\r' < REPORT.TXT | sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{2}/HH:MM:SS.CC/g; /^TIME \(SECONDS\)/d' |
        sed -E 's/ X59\*ONE /     X59 /' > "report-$model.txt"
done
grep -q "X59\*ONE" REPORT.TXT || fail "the product term is not in its report"
cmp -s report-singles.txt report-product.txt ||
    { diff report-singles.txt report-product.txt >&2; fail "the two models' figures differ"; }

report=report-singles.txt
while read -r name coef se; do
    grep -qE "^ +(SINGLE +)?$name +$coef +$se " "$report" || fail "$name: expected $coef ($se)"
done <<'FIGURES'
X1 0.4129 0.0242
X58 -0.0397 0.0234
X59 0.0007 0.0238
CONSTANT -0.4907 0.0282
FIGURES
grep -qE "^LOG-LIKELIHOOD \(CYCLE +[0-9]+\) = +-3707\.0736$" "$report" || fail "final log-likelihood"
grep -qE "^LIKELIHOOD RATIO +594\.4994 +59 +0\.0000$" "$report" || fail "likelihood-ratio test"
exit 0
