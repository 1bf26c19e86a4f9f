#!/usr/bin/env bash
# Reference conditional fits of braxel-large against R's survival::clogit:
#   pairs: 200,000 matched sets of 1 case and 4 controls x 10 terms (clogit exact);
#   wide:  sets of 10,000 members with 3,000 cases each x 2 terms (clogit exact when R
#          can compute it; else bench/exact_sets.R, an independent Newton fit of the
#          same exact conditional likelihood kept in log form).
# One scripted session each (load, method conditional, fit, report to a file); every
# coefficient and standard error must agree to the 4 printed decimals.
# A long run (minutes, most of it R): not part of `make test`.
#
#   bench/large_conditional_reference.sh build/braxel-large pairs|wide [SETS]
set -euo pipefail

program=$(realpath "$1")
kind=$2
here=$(cd "$(dirname "$0")" && pwd)
case $kind in
    pairs) sets=${3:-200000}; size=5; cases=1; terms=10 ;;
    wide) sets=${3:-2}; size=10000; cases=3000; terms=2 ;;
    *) echo "pairs or wide" >&2; exit 2 ;;
esac
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-large-cref.XXXXXX")
trap '[ -n "${KEEP_SESSION:-}" ] || rm -rf "$work"' EXIT
cd "$work"

# SET CASE X1..Xk: the cases are the members whose logistic draw is highest, so the
# covariates carry information; values are halves or 0/1.
python3 - "$sets" "$size" "$cases" "$terms" <<'PY'
import random, sys
sets, size, cases, terms = map(int, sys.argv[1:])
rng = random.Random(18)
with open("sets.dat", "w") as f:
    for s in range(sets):
        rows = []
        for j in range(size):
            x = [float(rng.random() < 0.4) if v % 3 == 0 else round(rng.random() * 8) / 2 - 2 for v in range(terms)]
            score = 0.5 * x[0] - 0.3 * x[1] + rng.gauss(0, 1.5)
            rows.append((score, x))
        rows.sort(key=lambda r: -r[0])
        for j, (_, x) in enumerate(rows):
            f.write(" ".join(["%d" % (s + 1), "%d" % (j < cases)] + ["%g" % v for v in x]) + "\n")
PY

{
    printf 'sets.dat\r\r%d\rSET\rCASE\r' $((terms + 2))
    for ((v = 1; v <= terms; v++)); do printf 'X%d\r' "$v"; done
    printf 'YCASE\r\rFREPORT.TXT\r5\r6SET\r81\r'
    for ((v = 1; v <= terms; v++)); do printf 'X%d ' "$v"; done
    printf '\rxxx13\rN'
} > keys.txt
"$program" < keys.txt > screens.txt 2>&1
awk '$1 == "SINGLE" && $2 ~ /^X[0-9]+$/ { print $2, $3, $4 }' REPORT.TXT > braxel.txt

if [ "$kind" = pairs ] || [ -n "${R_EXACT:-}" ]; then
    Rscript -e '
    library(survival)
    k <- as.integer(commandArgs(TRUE)[1])
    d <- read.table("sets.dat", col.names = c("SET", "CASE", paste0("X", 1:k)))
    f <- clogit(as.formula(paste("CASE ~", paste0("X", 1:k, collapse = " + "), "+ strata(SET)")),
                data = d, method = "exact", control = coxph.control(eps = 1e-10, iter.max = 50))
    s <- coef(summary(f))
    writeLines(sprintf("%s %.4f %.4f", rownames(s), s[, 1], s[, 3]), "ref.txt")' "$terms"
else
    Rscript "$here/exact_sets.R" sets.dat "$terms" > ref.txt
fi

# The report writes a negative figure that rounds to zero as zero.
sed -i 's/ -0\.0000/ 0.0000/g' ref.txt
if diff braxel.txt ref.txt; then
    echo "agree: $(wc -l < ref.txt) parameters of $sets sets of $size with $cases cases to 4 decimals"
else
    echo "DIFFER"; exit 1
fi
