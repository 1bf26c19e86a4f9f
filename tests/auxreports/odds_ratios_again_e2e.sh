# End to end: choice 11 with --extended twice in one session. The odds-ratio section of
# the first call (SMOKE stratified by AGEGRP) is kept until the next call, which names
# SMOKE without a stratification variable: its pages, its file copy and its row of the
# results table show the crude figures alone, with nothing of the first call's strata.
# Figures: reference/two_by_two.R (output in reference/two_by_two.txt): crude
# 2.49014017581373 (Woolf 1.56182471131226, 3.97022665238256), MH 2.49415914609006.
# Usage: bash odds_ratios_again_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$(realpath "$1")

wrapper="$SAMPLE_DIR/extended.sh"
printf '#!/bin/bash\nexec %q --extended --results table.csv\n' "$program" > "$wrapper"
chmod +x "$wrapper"

reach_main_menu "$wrapper" F again.txt || fail "no main menu"
report="$SAMPLE_DIR/AGAIN.TXT"
crude="  CRUDE, WOOLF LIMITS ........       2.490       1.562       3.970"

# One call of choice 11 on SMOKE with the given stratification answer ("" for none),
# paged to the legend that closes the section.
odds_ratios() {
    menu_choice 11
    wait_for "Enter variables names using blanks as separators" || fail "no variable prompt"
    text "SMOKE"; keys Enter
    wait_for "Stratification variable? ([ENTER] if none)" || fail "no stratification question"
    [ -n "$1" ] && text "$1"
    keys Enter
    wait_for "MORE" || fail "no MORE box before the table"
    keys Space
    page_until "$2" || fail "no odds-ratio page: $2"
    wait_for "$crude" || fail "screen: $crude"
    page_until "CHI-SQUARES WITHOUT CONTINUITY CORRECTION." || fail "no legend"
}

odds_ratios AGEGRP "STRATIFIED BY AGEGRP"
wait_for "  MANTEL-HAENSZEL, RBG LIMITS        2.494       1.564       3.978" || fail "no MH figures"
keys Space
odds_ratios "" "CRUDE ODDS RATIOS (95% LIMITS)"
screen_text | grep -qF "MANTEL-HAENSZEL" && fail "the second call shows stratified figures"
screen_text | grep -qF "AGEGRP" && fail "the second call names the first call's strata"
keys Space
quit_program

# The file: the first section stratified, the second crude alone.
[ -f "$report" ] || fail "no report file AGAIN.TXT"
tr -d '\r' < "$report" > "$SAMPLE_DIR/again.lf"
second=$(awk '/^CRUDE ODDS RATIOS \(95% LIMITS\)$/ { on = 1 } on' "$SAMPLE_DIR/again.lf")
grep -qxF "STRATIFIED BY AGEGRP" "$SAMPLE_DIR/again.lf" || fail "file: first call not stratified"
grep -qxF -- "$crude" <<< "$second" || fail "file: second call without its crude figures"
grep -qF -e "MANTEL-HAENSZEL" -e "STRATIFIED BY" <<< "$second" && fail "file: second call stratified"

# The results table: one row of kind "table" for each call, in order.
table="$SAMPLE_DIR/table.csv"
[ -f "$table" ] || fail "no results table"
awk -F, '
    NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
    $col["row"] == "table" { rows++
        d = $col["odds_ratio"] / 2.49014017581373 - 1; if (d > 1e-8 || d < -1e-8) bad = 1
        if ($col["term"] != "SMOKE") bad = 1
        if (rows == 1 && ($col["stratified_by"] != "AGEGRP" || $col["mh_odds_ratio"] == "")) bad = 1
        if (rows == 2 && ($col["stratified_by"] != "" || $col["mh_odds_ratio"] != "")) bad = 1 }
    END { if (rows != 2 || bad) { print "rows " rows; exit 1 } }' <(sed 's/"[^"]*"/TEXT/g' "$table") ||
    fail "results table: $(cat "$table")"
echo "odds ratios again e2e passed"
