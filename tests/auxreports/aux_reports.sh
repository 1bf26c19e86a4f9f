# End to end: the auxiliary reports of the real program on the sample data.
#   File destination: choice 4 before any fit (title and an empty block header), choice 9
#   on the screen and then in the file, choice 7 (EXPYRS missing), choice 11 on the
#   screen and in the file, a fit of SMOKE AGEGRP and choice 4 into the file.
#   Screen destination: the same fit and choice 4 on the screen with its MORE box.
# Counts are taken from examples/casectl.dat with awk; the covariance matrix is R's glm
# (reference/sample_covariance.R, output in reference/sample_covariance.txt), matched
# to the printed 5 decimals.
# Usage: bash aux_reports.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$(realpath "$1")
reference="$(cd "$(dirname "$0")" && pwd)/reference/sample_covariance.txt"

# The rows of a descriptive table: printf with the column widths 15, 13, 10, 10, 13
# (braxel-large's counts of up to 10 digits: 15, 13, 11, 11, 13).
[ "$2" = braxel-large ] && count_width=11 || count_width=10
table_row() { printf "%15s%13s%${count_width}d%${count_width}d%13d" "$@"; }

# Counts of a variable (column) of the sample data by cutpoints, as the design variables
# count: a value up to the first cutpoint in row 1, one above cutpoint i and up to
# cutpoint i + 1 in row i + 1. One line "total cases controls" per row; no cutpoint at
# all gives the one row of a single variable.
category_counts() {
    local column=$1; shift
    awk -v c="$column" -v cuts="$*" '
        BEGIN { n = split(cuts, b, " ") }
        { k = 1; for (i = 1; i <= n; i++) if ($c > b[i]) k = i + 1
          t[k]++; if ($2 == 1) cs[k]++; else ct[k]++ }
        END { for (i = 1; i <= n + 1; i++) printf "%d %d %d\n", t[i], cs[i], ct[i] }' "$SAMPLE_DIR/casectl.dat"
}

expected_rows() {   # NAME COLUMN CUTPOINT... : the table rows of a factor, labelled by range
    local name=$1 column=$2; shift 2
    local cuts=("$@") k=0 total cases controls range
    while read -r total cases controls; do
        if (( k == 0 )); then range="<= ${cuts[0]}"
        elif (( k == ${#cuts[@]} )); then range="> ${cuts[$((k - 1))]}"
        else range="(${cuts[$((k - 1))]},${cuts[$k]}]"; fi
        table_row "$name($((k + 1)))" "$range" "$total" "$cases" "$controls"
        echo
        k=$((k + 1))
    done < <(category_counts "$column" "$@")
}

fit_smoke_agegrp() {   # the fit and its three result screens, whatever the destination
    menu_choice 1
    wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
    text "SMOKE AGEGRP"; keys Enter
    wait_for "                      CONSTANT     -1.2717      0.2388" 30 || fail "no results screen"
    keys Enter
    wait_for "REF.CATEG." || fail "no odds-ratio screen"
    keys Enter
    wait_for "TIME (SECONDS)" || fail "no closing screen"
    keys Enter
    wait_gone "REF.CATEG." || fail "still on the screen: REF.CATEG."
}

agegrp_rows=$(expected_rows AGEGRP 3 1.5 2.5 3.5)
expyrs_rows=$(expected_rows EXPYRS 7 10 20)
read -r smoke_total smoke_cases smoke_controls < <(category_counts 4)
smoke_row=$(table_row SMOKE SINGLE "$smoke_total" "$smoke_cases" "$smoke_controls")
[ "$smoke_total" = 400 ] || fail "sample data: $smoke_total records"

# --- File destination
reach_main_menu "$program" F aux.txt || fail "no main menu"
# The field editor upper-cases the name, and a new file gets the name as typed.
report="$SAMPLE_DIR/AUX.TXT"

# Choice 4 before any fit: nothing on the screen, the title into the file.
menu_choice 4
wait_for "Enter choice? " || fail "no menu after choice 4"

# Choice 9: a MORE box before the listing and after it, then the file.
menu_choice 9
wait_for "MORE" || fail "no MORE box before the listing"
keys Space
listing=(
    "400 records in file."
    "VARIABLES AVAILABLE FOR ANALYSIS:"
    " No  Variable   Type  Contrast Miss'g  Cutpoints"
    "   1      SET  matset"
    "   2     CASE outcome"
    "   3   AGEGRP  factor   baslin         1.5,  2.5,  3.5"
    "   4    SMOKE  single"
    "   5   WEIGHT  single"
    "   7   EXPYRS  factor   preced        10.0, 20.0"
)
for line in "${listing[@]}"; do wait_for "$line" || fail "listing: $line"; done
keys Space
wait_gone "VARIABLES AVAILABLE FOR ANALYSIS:" || fail "still on the screen: VARIABLES AVAILABLE FOR ANALYSIS:"

# Choice 7: EXPYRS gets its largest value as missing value (3 categories become 2); its
# top category holds other values too, which the program asks about first.
maximum=$(awk 'NR == 1 || $7 > m { m = $7 } END { printf "%10.3f", m }' "$SAMPLE_DIR/casectl.dat")
menu_choice 7
wait_for "Enter variable name? " || fail "no missing-value prompt"
text "EXPYRS"; keys Enter
wait_for "Define missing value as ${maximum}? (Y/N)" || fail "no missing-value question"
text Y
wait_for "Its other values join category 2. Define it anyway? (Y/N)" || fail "no question about the top category"
text Y
wait_gone "Define missing value as" || fail "still on the screen: Define missing value as"

# Choice 11: the table on the screen after a MORE box, then once more into the file.
menu_choice 11
wait_for "Enter variables names using blanks as separators" || fail "no variable prompt"
text "agegrp smoke case expyrs"; keys Enter
wait_for "MORE" || fail "no MORE box before the table"
keys Space
while IFS= read -r row; do wait_for "$row" || fail "table row: $row"; done <<< "$agegrp_rows"
wait_for "$smoke_row" || fail "table row: $smoke_row"
while IFS= read -r row; do wait_for "$row" || fail "table row: $row"; done <<< "$expyrs_rows"
wait_for "$(echo "$expyrs_rows" | tail -1)       *" || fail "the missing-value row is not marked"
screen_text | grep -qE "^ +CASE( |\\()" && fail "the outcome is tabulated"
keys Space
wait_gone "CONTROLS    MISSING" || fail "still on the screen: CONTROLS    MISSING"

fit_smoke_agegrp
menu_choice 4
wait_for "Enter choice? " || fail "no menu after choice 4"
quit_program

[ -f "$report" ] || fail "no report file AUX.TXT"
# The file: the empty covariance report, the listing and the table with their page
# headers, the results, then the covariance matrix of the fit.
tr -d '\r' < "$report" > "$SAMPLE_DIR/aux.lf"
grep -c $'\r$' "$report" > /dev/null || fail "no CR LF line ends"
[ "$(grep -c $'[^\r]$' "$report")" = 0 ] || fail "a line without CR"
grep -qxF "COVARIANCE MATRIX " "$SAMPLE_DIR/aux.lf" || fail "no covariance title in the file"
for line in "${listing[@]}"; do grep -qxF -- "$line" "$SAMPLE_DIR/aux.lf" || fail "file listing: $line"; done
while IFS= read -r row; do grep -qxF -- "$row" "$SAMPLE_DIR/aux.lf" || fail "file table: $row"; done <<< "$agegrp_rows"
grep -qxF -- "$smoke_row" "$SAMPLE_DIR/aux.lf" || fail "file table: $smoke_row"
grep -qxF -- "$(echo "$expyrs_rows" | tail -1)       *" "$SAMPLE_DIR/aux.lf" || fail "file table: marked row"
# Reports in order: empty covariance, page of the listing, page of the table, results.
first_cov=$(grep -nxF "COVARIANCE MATRIX " "$SAMPLE_DIR/aux.lf" | head -1 | cut -d: -f1)
listing_at=$(grep -nxF "400 records in file." "$SAMPLE_DIR/aux.lf" | head -1 | cut -d: -f1)
table_at=$(grep -nF "       VARIABLE     CUTPOINT" "$SAMPLE_DIR/aux.lf" | head -1 | cut -d: -f1)
(( first_cov < listing_at && listing_at < table_at )) || fail "reports out of order"
[ "$(sed -n "$((first_cov + 3))p" "$SAMPLE_DIR/aux.lf")" = "" ] || fail "empty covariance block"
[ "$(sed -n "$((first_cov + 4))p" "$SAMPLE_DIR/aux.lf")" = "            " ] || fail "no empty block header"

# The covariance matrix of the fit: the last 7 lines of the file are the header, an
# empty line and the 5 rows; each element within half a unit of the 5th decimal of R's.
tail -n 7 "$SAMPLE_DIR/aux.lf" > "$SAMPLE_DIR/cov.txt"
[ "$(head -1 "$SAMPLE_DIR/cov.txt")" = "                   SMOKE   AGEGRP(2)   AGEGRP(3)   AGEGRP(4)    CONSTANT" ] ||
    fail "covariance header: $(head -1 "$SAMPLE_DIR/cov.txt")"
labels=(SMOKE "AGEGRP(2)" "AGEGRP(3)" "AGEGRP(4)" CONSTANT)
for i in 1 2 3 4 5; do
    line=$(sed -n "$((i + 2))p" "$SAMPLE_DIR/cov.txt")
    [ "${line:0:12}" = "$(printf '%12s' "${labels[$((i - 1))]}")" ] || fail "row $i label: $line"
    [ "${#line}" = $((12 + 12 * i)) ] || fail "row $i width: $line"
    for j in $(seq 1 "$i"); do
        printed=${line:$((12 * j)):12}
        wanted=$(awk -v i="$i" -v j="$j" '$1 == i && $2 == j { print $3 }' "$reference")
        awk -v p="$printed" -v w="$wanted" 'BEGIN { d = p - w; if (d < 0) d = -d; exit !(d <= 0.0000051) }' ||
            fail "covariance ($i, $j): printed $printed, R $wanted"
    done
done

# --- Screen destination: the covariance matrix in one block of 5 columns and a MORE box.
reach_main_menu "$program" S || fail "no main menu"
fit_smoke_agegrp
menu_choice 4
wait_for "COVARIANCE MATRIX" || fail "no covariance title on the screen"
wait_for "                   SMOKE   AGEGRP(2)   AGEGRP(3)   AGEGRP(4)    CONSTANT" || fail "no header"
wait_for "    CONSTANT    -0.01895    -0.04871    -0.05049    -0.04981     0.05702" || fail "no CONSTANT row"
wait_for "MORE" || fail "no MORE box"
[ "$(screen_text | sed -n 3p)" = "COVARIANCE MATRIX" ] || fail "title not on row 3"
keys Space
wait_gone "COVARIANCE MATRIX" || fail "still on the screen: COVARIANCE MATRIX"
quit_program
echo "auxiliary reports end to end: ok ($2)"
