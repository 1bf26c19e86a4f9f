#!/bin/bash
# An unconditional fit large enough to be summed in parts on several threads (6000
# records x 59 terms + constant: 11 million multiply-adds of the information per cycle)
# prints the same report, byte for byte apart from the times of day, with one thread and
# with six, and its figures agree with R to the printed decimal. braxel-soft sums on one
# thread whatever BRAXEL_THREADS says; its report must agree all the same.
#
# reference/threads.awk writes the data (values k/8, exact in every Cell). R 4.2.2:
#   d <- read.table("threads.dat", col.names = c("KEY", "CASE", paste0("X", 1:59)))
#   f <- glm(reformulate(paste0("X", 1:59), "CASE"), family = binomial, data = d,
#            control = glm.control(epsilon = 1e-14, maxit = 50))
#   X1 0.412940 (S.E. 0.024234), X2 -0.323063 (0.024037), X3 0.205975 (0.023716),
#   X59 0.000670 (0.023824), constant -0.490715 (0.028176); log-likelihood -3707.073599,
#   constant alone -4004.323302, likelihood ratio 594.499406 on 59 d.f.; 2322 cases.
#
# usage: threads_fit.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C.UTF-8
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-threads.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

awk -v records=6000 -f "$here/reference/threads.awk" > threads.dat
terms=$(for ((v = 1; v <= 59; v++)); do printf 'X%d ' "$v"; done)
keys="threads.dat\r\r61\rKEY\rCASE\r$(for ((v = 1; v <= 59; v++)); do printf 'X%d\\r' "$v"; done)"
keys+="YCASE\r\rFREPORT.TXT\r1\r${terms}\rxxxxxxx13\rN"   # seven MORE boxes: 60 + 59 table rows, the closing screen

for threads in 1 6; do
    rm -f REPORT.TXT
    printf "$keys" | BRAXEL_THREADS=$threads "$program" > screens.txt 2> errors.txt
    status=$?
    [ "$status" -eq 0 ] || { cat errors.txt >&2; fail "exit status $status with $threads threads"; }
    [ -f REPORT.TXT ] || fail "no report with $threads threads"
    # The times of day and the fit's own timing are the only lines that may differ.
    tr -d '\r' < REPORT.TXT | sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{2}/HH:MM:SS.CC/g; /^TIME \(SECONDS\)/d' \
        > "report-$threads.txt"
done
cmp -s report-1.txt report-6.txt || { diff report-1.txt report-6.txt >&2; fail "six threads change the report"; }

report=report-6.txt
while read -r name coef se; do
    grep -qE "^ +(SINGLE +)?$name +$coef +$se " "$report" || fail "$name: expected $coef ($se)"
done <<'FIGURES'
X1 0.4129 0.0242
X2 -0.3231 0.0240
X3 0.2060 0.0237
X59 0.0007 0.0238
CONSTANT -0.4907 0.0282
FIGURES
grep -qE "^LOG-LIKELIHOOD \(CYCLE  1\) = +-4004\.3233$" "$report" || fail "cycle 1 log-likelihood"
grep -qE "^LOG-LIKELIHOOD \(CYCLE +[0-9]+\) = +-3707\.0736$" "$report" || fail "final log-likelihood"
grep -qE "^LIKELIHOOD RATIO +594\.4994 +59 +0\.0000$" "$report" || fail "likelihood-ratio test"
exit 0
