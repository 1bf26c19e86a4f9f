#!/usr/bin/env bash
# Times whole scripted sessions of the real program (load the data, fit one model, write
# the report to a file, exit) against R doing the same (read.table, glm or clogit,
# the summary written to a file), side by side on the same data files:
#   unconditional: 16000 records (9000 for braxel-soft), 59 terms and the constant;
#   conditional:   4000 sets of 1:3 (2250 for braxel-soft), 20 terms;
#   conditional:   200 sets of 20 members with 5 cases each, 20 terms.
#
#   bench/fit_session.sh PROGRAM [RUNS]
#
# Each figure is the best of RUNS runs (default 3), in seconds of wall time. R is
# skipped when Rscript or the survival package is missing.
set -euo pipefail

program=$(realpath "$1")
runs=${2:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-session.XXXXXX")
trap '[ -n "${KEEP_SESSION:-}" ] || rm -rf "$work"' EXIT
cd "$work"

case "$(basename "$program")" in
    braxel-soft*) records=9000 ;;
    *) records=16000 ;;
esac

# Data: SET CASE X1..Xk, values integers or halves; cases drawn from a logistic model
# (unmatched) or placed first in each set (matched).
python3 - "$records" <<'EOF'
import math, random, sys
records = int(sys.argv[1])
rng = random.Random(7)
def row(k):
    return [float(rng.random() < 0.4) if v % 3 == 0 else round(rng.random() * 8) / 2 - 2 for v in range(k)]
with open("unmatched.dat", "w") as f:
    for r in range(records):
        x = row(59)
        eta = -1 + 0.3 * x[0] + 0.3 * x[1] + 0.3 * x[2]
        y = int(rng.random() < 1 / (1 + math.exp(-eta)))
        f.write(" ".join(["%d" % (r + 1), "%d" % y] + ["%g" % v for v in x]) + "\n")
def sets(name, count, size, cases):
    with open(name, "w") as f:
        for s in range(count):
            for j in range(size):
                x = row(20)
                f.write(" ".join(["%d" % (s + 1), "%d" % (j < cases)] + ["%g" % v for v in x]) + "\n")
sets("pairs13.dat", records // 4, 4, 1)
sets("sets20.dat", 200, 20, 5)
EOF

names() { local k=$1; printf 'SET\rCASE\r'; for ((v = 1; v <= k; v++)); do printf 'X%d\r' "$v"; done; }
model() { local k=$1; for ((v = 1; v <= k; v++)); do printf 'X%d ' "$v"; done; printf '\r'; }

# keys FILE TERMS CONDITIONAL: the keystrokes of one session.
keys() {
    local file=$1 k=$2 conditional=$3
    printf '%s\r\r%d\r' "$file" $((k + 2))
    names "$k"
    printf 'YCASE\r\rFREPORT.TXT\r'
    if [ "$conditional" = 1 ]; then printf '5\r6SET\r8'; fi
    printf '1\r'
    model "$k"
    printf 'xx13\rN'
}

best() {   # best COMMAND...: the shortest wall time of $runs runs
    local t best=""
    for ((i = 0; i < runs; i++)); do
        local start=$(date +%s.%N)
        "$@" > /dev/null 2>&1
        t=$(echo "$(date +%s.%N) - $start" | bc -l)
        if [ -z "$best" ] || (( $(echo "$t < $best" | bc -l) )); then best=$t; fi
    done
    printf '%.3f' "$best"
}

session() {
    rm -f REPORT.TXT
    keys "$1" "$2" "$3" > keys.txt
    "$program" < keys.txt > screens.txt 2>&1
    grep -q "LOG-LIKELIHOOD" REPORT.TXT
}

have_r=0
if command -v Rscript > /dev/null && Rscript -e 'library(survival)' > /dev/null 2>&1; then have_r=1; fi

rfit() {
    local file=$1 k=$2 kind=$3
    Rscript -e "
suppressPackageStartupMessages(library(survival))
d <- read.table('$file', col.names = c('set', 'case', paste0('x', 1:$k)))
f <- reformulate(paste0('x', 1:$k), 'case')
fit <- if ('$kind' == 'glm') glm(f, family = binomial, data = d) else
  clogit(update(f, . ~ . + strata(set)), data = d, method = 'exact')
capture.output(summary(fit), file = 'r-report.txt')"
}

printf '%-44s %10s %10s %8s\n' "session ($(basename "$program"))" "program" "R" "ratio"
for session_case in "unmatched.dat 59 0 glm unconditional, $records x 59 terms" \
            "pairs13.dat 20 1 clogit 1:3 sets, $((records / 4)) x 4, 20 terms" \
            "sets20.dat 20 1 clogit 200 sets of 20 with 5 cases, 20 terms"; do
    read -r file k conditional kind label <<< "$session_case"
    session "$file" "$k" "$conditional" || { echo "session on $file failed" >&2; exit 1; }
    ours=$(best session "$file" "$k" "$conditional")
    if [ $have_r = 1 ]; then
        theirs=$(best rfit "$file" "$k" "$kind")
        ratio=$(echo "$theirs / $ours" | bc -l)
        printf '%-44s %10s %10s %7.1fx\n' "$label" "$ours" "$theirs" "$ratio"
    else
        printf '%-44s %10s %10s\n' "$label" "$ours" "-"
    fi
done
