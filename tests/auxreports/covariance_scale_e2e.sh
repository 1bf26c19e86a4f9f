# The covariance matrix of a fit with a covariate on a large scale, in a real terminal,
# reports to a file: entries that five decimals would show as 0.00000 (or -0.00000) are
# written in the scientific form within their 12 columns, a blank always before them,
# and agree with R:
#   d <- read.table("examples/casectl.dat", col.names = c("SET", "CASE", "AGEGRP",
#        "SMOKE", "WEIGHT", "CHOL", "EXPYRS")); d$CHOL <- d$CHOL * 10000
#   vcov(glm(CASE ~ SMOKE + CHOL, family = binomial, data = d))
#     SMOKE,SMOKE 5.837939904e-02   CHOL,SMOKE 6.763636094e-09  CHOL,CHOL 1.125010749e-13
#     CONST,SMOKE -3.593130825e-02  CONST,CHOL -2.448609076e-07 CONST,CONST 5.541549258e-01
# The scientific entries show 3 significant digits in braxel87 and 5 in braxel-soft.
#
# usage: covariance_scale_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
[ "$2" = braxel-soft ] && digits=5 || digits=3
awk '{ $6 = $6 * 10000; print }' "$SAMPLE_DIR/casectl.dat" > "$SAMPLE_DIR/scaled.dat"

start_program "$1" "$SAMPLE_DIR" || fail "not started"
wait_for "Enter name of file? " || fail "no data file prompt"
text "scaled.dat"; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt"
text "casectl.dic"; keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "no destination prompt"
text "F"
wait_for_count "Enter name of file? " 2 || fail "no report file prompt"
text "cov.txt"; keys Enter
menu_choice 1
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "SMOKE CHOL"; keys Enter
wait_for "Z-SCORE" 30 || fail "no fit"
keys Space
wait_for "REF.CATEG." || fail "no odds ratios"
keys Space
close_closing_screen
menu_choice 4
quit_program

report=$(tr -d '\r' < "$SAMPLE_DIR/COV.TXT")
matrix=$(sed -n '/^COVARIANCE MATRIX/,$p' <<<"$report")
grep -qF -- "-0.00000" <<<"$matrix" && fail "a negative zero"
grep -qF "0.00000" <<<"$matrix" && fail "an entry shown as 0.00000"
# row LABEL: the entries of the row, cut at their 12 columns.
row() { awk -v l="$1" 'substr($0, 1, 12) == sprintf("%12s", l)' <<<"$matrix" | cut -c13- | sed -E 's/(.{12})/\1|/g'; }
check() {   # check LABEL COLUMN R-VALUE SCIENTIFIC
    local cell
    cell=$(row "$1" | cut -d'|' -f"$2")
    if [ "$4" = yes ]; then
        grep -qE "^ +-?[0-9]\.[0-9]{$((digits - 1))}E[-+][0-9]+$" <<<"$cell" || fail "$1 column $2: '$cell' not scientific"
        [ "${cell:0:1}" = " " ] || fail "$1 column $2: no blank before '$cell'"
        awk -v x="$cell" -v r="$3" -v d="$digits" 'BEGIN { e = x / r - 1; exit !(e < 0.51 * 10^(1 - d) && -e < 0.51 * 10^(1 - d)) }' \
            || fail "$1 column $2: $cell, R gives $3"
    else
        [ "$(printf '%.5f' "$3" | awk '{ printf "%12s", $1 }')" = "$cell" ] || fail "$1 column $2: '$cell', R gives $3"
    fi
}
check SMOKE 1 5.837939904e-02 no
check CHOL 1 6.763636094e-09 yes
check CHOL 2 1.125010749e-13 yes
check CONSTANT 1 -3.593130825e-02 no
check CONSTANT 2 -2.448609076e-07 yes
check CONSTANT 3 5.541549258e-01 no
echo "PASS ($2)"
