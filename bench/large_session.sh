#!/usr/bin/env bash
# Makes the files of one unconditional session of braxel-large at scale in DIR:
#   large.dat  RECORDS records of SET CASE X1..X20 (X halves between -2 and 2, or 0/1;
#              cases drawn from a logistic model in X1, X2, X3, X5);
#   keys.txt   the keystrokes: load large.dat, fit X1..X20, report to REPORT.TXT, exit;
#   load.txt   the same up to the load, then exit (the loading alone);
#   fit.R      the same session in R: data.table's fread, glm, the summary written to R.TXT.
# Time them side by side with
#   (cd DIR && /usr/bin/time -v braxel-large < keys.txt > /dev/null)
#   (cd DIR && /usr/bin/time -v Rscript fit.R)
#
#   bench/large_session.sh DIR RECORDS
set -euo pipefail
dir=$1
records=$2
mkdir -p "$dir"
cd "$dir"

python3 - "$records" <<'PY'
import math, random, sys
records = int(sys.argv[1])
rng = random.Random(18)
with open("large.dat", "w") as f:
    for r in range(records):
        x = [float(rng.random() < 0.4) if v % 3 == 0 else round(rng.random() * 8) / 2 - 2 for v in range(20)]
        eta = -1 + 0.3 * x[0] - 0.2 * x[1] + 0.1 * x[2] + 0.05 * x[4]
        y = int(rng.random() < 1 / (1 + math.exp(-eta)))
        f.write(" ".join(["%d" % (r + 1), "%d" % y] + ["%g" % v for v in x]) + "\n")
PY

{
    printf 'large.dat\r\r22\rSET\rCASE\r'
    for ((v = 1; v <= 20; v++)); do printf 'X%d\r' "$v"; done
    printf 'YCASE\r\rFREPORT.TXT\r1\r'
    for ((v = 1; v <= 20; v++)); do printf 'X%d ' "$v"; done
    printf '\rxxxx13\rN'
} > keys.txt

{
    printf 'large.dat\r\r22\rSET\rCASE\r'
    for ((v = 1; v <= 20; v++)); do printf 'X%d\r' "$v"; done
    printf 'YCASE\r\rFREPORT.TXT\r13\rN'
} > load.txt

cat > fit.R <<'R'
suppressPackageStartupMessages(library(data.table))
d <- fread("large.dat", header = FALSE, col.names = c("SET", "CASE", paste0("X", 1:20)))
f <- glm(CASE ~ . - SET, family = binomial, data = d, control = glm.control(epsilon = 1e-12, maxit = 50))
s <- coef(summary(f))
n <- c(paste0("X", 1:20), "CONSTANT")
k <- c(2:21, 1)
writeLines(sprintf("%s %.4f %.4f", n, s[k, 1], s[k, 2]), "R.TXT")
R
