# End to end: choice 11 with --extended on the sample data, reports to a file and a
# results table. The stratification question refuses CHOL (a single variable of many
# values) and takes AGEGRP; the odds ratios of SMOKE and the skipped CHOL show on the
# screen page by page, then go into the file; the results table gains one row of kind
# "table".
# Figures: reference/two_by_two.R (output in reference/two_by_two.txt), R's
# mantelhaen.test(correct = FALSE) and Woolf's and Tarone's formulas written out: crude
# 2.49014017581373 (1.56182471131226, 3.97022665238256), MH 2.49415914609006 (RBG
# 1.5638645375442, 3.97785722271925), chi-square 15.0826714270064 (P
# 0.000102903593522234), Tarone 3.31654021919929 on 3 df (P 0.345347180886839).
# Usage: bash odds_ratios_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$(realpath "$1")

# The program with its options, started as the sample helper starts a program.
wrapper="$SAMPLE_DIR/extended.sh"
printf '#!/bin/bash\nexec %q --extended --results table.csv\n' "$program" > "$wrapper"
chmod +x "$wrapper"

reach_main_menu "$wrapper" F odds.txt || fail "no main menu"
report="$SAMPLE_DIR/ODDS.TXT"

menu_choice 11
wait_for "Enter variables names using blanks as separators" || fail "no variable prompt"
text "SMOKE CHOL"; keys Enter
wait_for "Stratification variable? ([ENTER] if none)" || fail "no stratification question"
text "CHOL"; keys Enter
wait_for "CHOL HAS MORE THAN TWO CATEGORIES: NAME A FACTOR (CHOICE 6) OR A 0/1 VARIABLE" || fail "CHOL taken"
wait_for_count "Stratification variable? ([ENTER] if none)" 2 || fail "the question is not asked again"
text "agegrp"; keys Enter

# The table of counts between its MORE boxes, then the odds ratios.
wait_for "MORE" || fail "no MORE box before the table"
keys Space
wait_for "CONTROLS    MISSING" || fail "no table of counts"
page_until "STRATIFIED BY AGEGRP" || fail "no odds-ratio page"
lines=(
    "SMOKE = 1 AGAINST SMOKE = 0"
    "  EXPOSED ....................          47          69"
    "  UNEXPOSED ..................          61         223"
    "  CRUDE, WOOLF LIMITS ........       2.490       1.562       3.970"
    "  MANTEL-HAENSZEL, RBG LIMITS        2.494       1.564       3.978"
    "  MANTEL-HAENSZEL CHI-SQUARE .     15.0827  D.F.   1  P-VALUE   0.0001"
    "  HOMOGENEITY, TARONE ........      3.3165  D.F.   3  P-VALUE   0.3453"
)
for line in "${lines[@]}"; do wait_for "$line" || fail "screen: $line"; done
page_until "CHOL HAS MORE THAN TWO CATEGORIES: SKIPPED (MAKE IT A FACTOR, CHOICE 6)" || fail "CHOL not told"
wait_for "CHI-SQUARES WITHOUT CONTINUITY CORRECTION." || fail "no legend"
keys Space
quit_program

[ -f "$report" ] || fail "no report file ODDS.TXT"
tr -d '\r' < "$report" > "$SAMPLE_DIR/odds.lf"
for line in "${lines[@]}" "STRATIFIED BY AGEGRP" "CHOL HAS MORE THAN TWO CATEGORIES: SKIPPED (MAKE IT A FACTOR, CHOICE 6)"; do
    grep -qxF -- "$line" "$SAMPLE_DIR/odds.lf" || fail "file: $line"
done
awk 'length($0) > 79 && !/^braxel/ { exit 1 }' "$SAMPLE_DIR/odds.lf" || fail "a line wider than 79 columns"

# The results table: the header and one row of kind "table", its figures to 1e-8
# relative of R's.
table="$SAMPLE_DIR/table.csv"
[ -f "$table" ] || fail "no results table"
awk -F, '
    NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
    $col["row"] == "table" { rows++
        want["odds_ratio"] = 2.49014017581373; want["lower"] = 1.56182471131226; want["upper"] = 3.97022665238256
        want["mh_odds_ratio"] = 2.49415914609006; want["mh_lower"] = 1.5638645375442
        want["mh_upper"] = 3.97785722271925; want["mh_chi_square"] = 15.0826714270064
        want["mh_p"] = 0.000102903593522234; want["homogeneity_chi_square"] = 3.31654021919929
        want["homogeneity_p"] = 0.345347180886839
        for (k in want) { d = $col[k] / want[k] - 1; if (d > 1e-8 || d < -1e-8) { print "column " k ": " $col[k]; bad = 1 } }
        if ($col["term"] != "SMOKE" || $col["exposed_cases"] != 47 || $col["unexposed_controls"] != 223 ||
            $col["homogeneity_df"] != 3 || $col["stratified_by"] != "AGEGRP" || $col["coefficient"] != "") bad = 1 }
    END { if (rows != 1 || bad) { print "rows " rows; exit 1 } }' <(sed 's/"[^"]*"/TEXT/g' "$table") ||
    fail "results table: $(cat "$table")"
echo "odds ratios e2e passed"
