#!/bin/bash
# End to end: exact conditional inference from the real program with scripted keys on
# the sample data, SMOKE alone, unconditional: BRAXEL_EXACT=1 with the report to a file,
# and --exact with the results table; without either, no block and empty exact columns.
# The constant conditioned out, SMOKE's statistic is hypergeometric (Fisher's 2 x 2
# table: 116 smokers, 108 cases, 47 smoking cases). R, exact to 1e-14 (uniroot):
#   d <- read.table("casectl.dat"); y <- d$V2; x <- d$V4
#   n1 <- sum(y); m <- sum(x); n <- length(y); to <- sum(x[y == 1])
#   t <- max(0, n1 - (n - m)):min(n1, m); lw <- lchoose(m, t) + lchoose(n - m, n1 - t)
#   pr <- function(b) { e <- lw + b * (t - to); e <- exp(e - max(e)); e / sum(e) }
#   s <- function(f, g) uniroot(function(b) f(b) - g, c(-1, 1), extendInt = "yes", tol = 1e-14)$root
#   s(function(b) sum(pr(b) * t), to)                       # 0.9098 (fisher.test: log 0.909796)
#   s(function(b) sum(pr(b)[t >= to]), 0.025)               # 0.4162
#   s(function(b) -sum(pr(b)[t <= to]), -0.025)             # 1.4035
#   p0 <- pr(0); po <- p0[t == to]; mu <- sum(p0 * t)
#   pp <- sum(p0[p0 <= po * (1 + 1e-7)])                    # 0.0002 (fisher.test 0.00017536)
#   pp - po / 2                                             # 0.0001
#   sum(p0[(t - mu)^2 >= (to - mu)^2 * (1 - 1e-7)])         # 0.0001
# A parameter without a distribution says why, and the rest of the report stands: with
# WEIGHT 43.12345 in the first record (offgrid.dat) no power of ten up to 1000 makes
# WEIGHT whole, so SMOKE WEIGHT are NOT ON A GRID; with --exact-memory 1 the tables of
# WEIGHT CHOL pass the cap. The ordinary fits, R:
#   coef(summary(glm(V2 ~ V4 + V5, binomial, read.table("offgrid.dat"),
#       control = glm.control(epsilon = 1e-14))))   # SMOKE 0.90395723 se 0.23829049,
#                                                   # WEIGHT -0.0011718874 se 0.0013515848
#   coef(summary(glm(V2 ~ V5 + V6, binomial, read.table("casectl.dat"),
#       control = glm.control(epsilon = 1e-14))))   # WEIGHT -0.0011969829 se 0.0013536787,
#                                                   # CHOL 0.0082921157 se 0.0033144423
# Usage: bash exact_e2e.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C.UTF-8
export SHELL=/bin/sh
program=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-exact.XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work
fail() { echo "FAIL: $*" >&2; exit 1; }
cp "$source_dir/examples/casectl.dat" "$source_dir/examples/CaseCtl.dic" "$work/"
cd "$work" || exit 1

# The keys: the data and dictionary, reports to out.txt, choice 1 with SMOKE, a key for
# each results screen and the block's, then choice 13 and N.
# Without the block, one key fewer.
keys() { printf 'casectl.dat\nCaseCtl.dic\nF\nout.txt\n1\nSMOKE\n\n\n\n\n\n%b13\nN\n' "${1-\n}"; }

block=(
    "EXACT CONDITIONAL INFERENCE, THE CONSTANT CONDITIONED OUT"
    "SMOKE                   47           0         108      109"
    "SMOKE          CMLE    0.9098    0.4162    1.4035      0.0002   0.0001   0.0001"
)

# --- BRAXEL_EXACT=1: the block in the report file.
keys | BRAXEL_EXACT=1 "$program" > screen.txt 2>&1 || fail "BRAXEL_EXACT=1: status $?"
report=$(ls | grep -i '^out.txt$')
for line in "${block[@]}"; do grep -qF -- "$line" "$report" || fail "BRAXEL_EXACT=1: missing: $line"; done
rm -f "$report"

# --- --exact --results: the same block and the figures in the exact columns.
keys | "$program" --exact --results table.csv > screen.txt 2>&1 || fail "--exact: status $?"
report=$(ls | grep -i '^out.txt$')
for line in "${block[@]}"; do grep -qF -- "$line" "$report" || fail "--exact: missing: $line"; done
# field TERM COLUMN: the column of TERM's first row (the title holds commas: read as CSV).
field() {
    python3 -c 'import csv, sys
rows = list(csv.DictReader(open("table.csv")))
print(next(r for r in rows if r["term"] == sys.argv[1])[sys.argv[2]])' "$1" "$2"
}
[ "$(field SMOKE exact_kind)" = CMLE ] || fail "exact_kind: $(field exact_kind)"
for pair in exact_estimate:0.9098 exact_lower:0.4162 exact_upper:1.4035 exact_p_probability:0.0002 \
    exact_p_mid:0.0001 exact_p_score:0.0001; do
    value=$(printf '%.4f' "$(field SMOKE "${pair%%:*}")")
    [ "$value" = "${pair#*:}" ] || fail "${pair%%:*}: $value"
done
[ "$(field CONSTANT exact_estimate)" = "" ] || fail "the constant has exact figures"
rm -f "$report" table.csv

# --- Neither: no block, the columns empty.
keys "" | "$program" --results table.csv > screen.txt 2>&1 || fail "plain: status $?"
report=$(ls | grep -i '^out.txt$')
grep -qF "EXACT CONDITIONAL INFERENCE" "$report" && fail "a block without --exact"
[ "$(field SMOKE exact_kind)" = "" ] || fail "exact columns filled without --exact"
rm -f "$report" table.csv

# --- Without a distribution: off the grid, and past the memory cap.
sed '1s/ 43.0 / 43.12345 /' casectl.dat > offgrid.dat
# fit_keys DATA MODEL: the keys above for another data file and model.
fit_keys() { printf '%s\nCaseCtl.dic\nF\nout.txt\n1\n%s\n\n\n\n\n\n\n13\nN\n' "$1" "$2"; }
# expect_report WHAT LINE...: each LINE in the report file, and the block's last line.
expect_report() {
    local what=$1 line; shift
    report=$(ls | grep -i '^out.txt$')
    for line in "$@" "MID-P: THE PROBABILITY TEST LESS HALF THE PROBABILITY OF THE OBSERVED VALUE."; do
        grep -qF -- "$line" "$report" || fail "$what: missing: $line"
    done
    rm -f "$report"
}
fit_keys offgrid.dat "SMOKE WEIGHT" | BRAXEL_EXACT=1 "$program" > screen.txt 2>&1 || fail "off the grid: status $?"
expect_report "off the grid" \
    "SMOKE      0.9040      0.2383" "WEIGHT     -0.0012      0.0014" "LIKELIHOOD RATIO" \
    "SMOKE           NOT EXACT: VALUES NOT ON A GRID" "WEIGHT          NOT EXACT: VALUES NOT ON A GRID"
[ "$(grep -c "NOT EXACT: VALUES NOT ON A GRID" screen.txt)" -ge 4 ] || fail "off the grid: not on the screen"

fit_keys casectl.dat "WEIGHT CHOL" | "$program" --exact --exact-memory 1 > screen.txt 2>&1 || fail "too large: status $?"
expect_report "too large" \
    "WEIGHT     -0.0012      0.0014" "CHOL      0.0083      0.0033" "LIKELIHOOD RATIO" \
    "WEIGHT          NOT EXACT: DISTRIBUTION TOO LARGE" "CHOL            NOT EXACT: DISTRIBUTION TOO LARGE"
echo "exact e2e passed"
