#!/bin/bash
# The README's worked session cannot drift from the program: examples/session.keys,
# replayed by the program in a copy of examples/, ends with status 0 and writes a report
# that holds, line for line, every excerpt that README.md shows after the marker
# "<!-- report excerpt: examples/session.keys -->" (trailing blanks aside; the excerpts
# hold no date or time, and the page headers' are masked before comparing).
#
# The figures of the excerpts are R's (4.2.2, survival 3.4), on examples/casectl.dat read
# with col.names SET CASE AGEGRP SMOKE WEIGHT CHOL EXPYRS, chol2 = CHOL > 200 & CHOL <= 240,
# chol3 = CHOL > 240 (a value equal to a cutpoint falls into the category below):
#   a <- glm(CASE ~ SMOKE + factor(AGEGRP), binomial)            logLik -225.8479
#   b <- glm(CASE ~ SMOKE + factor(AGEGRP) + chol2 + chol3, binomial)
#       SMOKE 0.9231 se 0.2416 z 3.8214, OR 2.517 (1.568, 4.041); chol2 0.5453 se 0.2682;
#       chol3 0.7717 se 0.3120 (1.174, 3.988); constant -1.7160 se 0.3032; logLik -222.2197
#       anova(glm(CASE ~ 1), b, test = "Rao"): deviance 22.168, Rao 22.423 on 6, p 0.001015
#       LR of the addition 2 * (logLik(b) - logLik(a)) = 7.256516 on 2, p 0.02656
#   clogit(CASE ~ SMOKE + chol2 + chol3 + strata(SET), method = "exact")
#       SMOKE 0.9178 se 0.2593, OR 2.504 (1.506, 4.162); chol2 0.4938 se 0.2718;
#       chol3 0.6823 se 0.3159 (1.065, 3.675); loglik -141.8732 -132.2917;
#       LR 19.16298, score 19.05846 on 3
#
# usage: readme_session.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C.UTF-8
program=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-readme.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cp -R "$source_dir/examples/." "$work/"
rm -f "$work/SESSION.TXT"
(cd "$work" && "$program" < session.keys > screens.txt 2> errors.txt)
rc=$?
[ "$rc" = 0 ] || fail "exit status $rc: $(cat "$work/errors.txt")"
[ -f "$work/SESSION.TXT" ] || fail "no SESSION.TXT"

mask() {
    tr -d '\r' | sed -E 's/ +$//;
        s/(Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday), [A-Z][a-z]{2} [ 0-9][0-9], [0-9]{4}/<DATE>/;
        s/[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{2}/<TIME>/'
}
mask < "$work/SESSION.TXT" > "$work/report.txt"

# The excerpts: the fenced block after each marker line, one file each.
awk -v dir="$work" '
    /^<!-- report excerpt: examples\/session.keys -->$/ { want = 1; next }
    want && /^```/ { if (inside) { inside = 0; want = 0; close(file) } else { inside = 1; file = dir "/excerpt" ++n ".txt" } next }
    inside { print > file }
' "$source_dir/README.md"
excerpts=("$work"/excerpt*.txt)
[ -f "${excerpts[0]}" ] || fail "README.md shows no report excerpt"

# contains REPORT EXCERPT: true when the excerpt's lines stand together in the report.
contains() {
    awk 'NR == FNR { want[++n] = $0; next }
         { line[++m] = $0 }
         END {
             for (start = 1; start + n - 1 <= m; start++) {
                 for (i = 1; i <= n && line[start + i - 1] == want[i]; i++) ;
                 if (i > n) exit 0
             }
             exit 1
         }' <(mask < "$2") "$1"
}
for excerpt in "${excerpts[@]}"; do
    [ -s "$excerpt" ] || fail "an empty excerpt in README.md"
    contains "$work/report.txt" "$excerpt" ||
        fail "README.md excerpt not in the report: $(head -3 "$excerpt"); report: $(cat "$work/report.txt")"
done
echo ok
