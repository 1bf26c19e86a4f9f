# End to end: the real program with the additional statistics, asked for by
# BRAXEL_EXTENDED=1 with the screen as destination and by --extended with a file, on the
# sample data; and without either, no section at all.
# Figures: SMOKE AGEGRP CHOL EXPYRS SMOKE*EXPYRS, unconditional, model U1 of
# tests/estimation/reference/extended/extended.R (figures.txt), the limits at the exact
# quantiles of the level: SMOKE profile limits 0.3230 2.2803 (odds ratios exp() = 1.381
# 9.780); SMOKE*EXPYRS Wald 3.6561 (P 0.1607), LR 3.6795 (P 0.1589); c-statistic 0.6690
# (0.6090, 0.7290); Hosmer-Lemeshow 11.0984 on 8 D.F., P 0.1962. At 99 % (U1@99): SMOKE
# 0.0095 2.5962 (exp() = 1.010 13.413), c-statistic limits 0.5901 0.7479; the results
# report's limits of SMOKE keep the rounded 2.576: R's glm gives 1.2993 se 0.4956, OR
# 3.667, exp(b -/+ 2.576 se) = 1.023 13.142, where qnorm(0.995) would give 13.141.
# Usage: bash extended_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$(realpath "$1")

model="SMOKE AGEGRP CHOL EXPYRS SMOKE*EXPYRS"
page1=(
    "ADDITIONAL STATISTICS"
    "        SMOKE*EXPYRS     2        3.6561    0.1607        3.6795    0.1589"
    "               SMOKE     0.3230     2.2803       1.381       9.780"
)
page2=(
    "C-STATISTIC (ROC AREA) ......          0.6690"
    "  LOWER 95% LIMIT ...........          0.6090"
    "  UPPER 95% LIMIT ...........          0.7290"
    "HOSMER-LEMESHOW STATISTIC ...         11.0984"
    "  P-VALUE ...................          0.1962"
)

# A program started with the environment or the arguments of the test.
wrapper() {
    printf '#!/bin/sh\n%s exec "%s" %s\n' "$1" "$program" "$2" > "$SAMPLE_DIR/run.sh"
    chmod +x "$SAMPLE_DIR/run.sh"
    echo "$SAMPLE_DIR/run.sh"
}

# fit_model: choice 1 with the model, then through the three results screens, each of
# which waits for a key whatever the destination.
fit_model() {
    menu_choice 1
    wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
    text "$model"; keys Enter
    wait_for "      SINGLE             SMOKE      1.2993" 20 || fail "no estimates screen"
    keys Enter
    wait_for "O.R." || fail "no odds-ratio screen"
    keys Enter
    wait_for "CRITERIA AND MODEL-BUILDING CHARACTERISTICS:" || fail "no closing screen"
    keys Enter
}

expect_lines() {
    local line
    for line in "$@"; do wait_for "$line" 20 || fail "missing: $line"; done
}

# --- BRAXEL_EXTENDED=1, the screen: two pages of the section, each with its MORE box.
reach_main_menu "$(wrapper BRAXEL_EXTENDED=1 "")" S || fail "no main menu"
fit_model
expect_lines "${page1[@]}" "MORE"
keys Enter
expect_lines "${page2[@]}" "MORE"
screen_text | grep -qF "ADDITIONAL STATISTICS" && fail "the first page is still shown"
# The forest plot, the odds ratios within levels of SMOKE*EXPYRS and the trends follow.
page_until "Enter choice? " || fail "no main menu after the section"
quit_program
e2e_cleanup

# --- --extended, a file: the section after the printed results, and on the screen in
# the same pages.
reach_main_menu "$(wrapper "" --extended)" F out.txt || fail "no main menu"
fit_model
expect_lines "${page1[@]}" "MORE"
keys Enter
expect_lines "${page2[@]}" "MORE"
page_until "Enter choice? " || fail "no main menu after the section"
quit_program
report="$SAMPLE_DIR/OUT.TXT"
[ -f "$report" ] || report="$SAMPLE_DIR/out.txt"
printed=$(tr -d '\r' < "$report")
for line in "${page1[@]}" "${page2[@]}"; do
    grep -qxF -- "$line" <<< "$printed" || fail "the report file lacks: $line"
done
grep -A2 -F "TIME (SECONDS)" <<< "$printed" | tail -1 | grep -qxF "ADDITIONAL STATISTICS" ||
    fail "the section does not follow the printed results"
e2e_cleanup

# --- 99 %, a file: the additional statistics at the exact quantile, the results report
# at 2.576.
rm -f "$SAMPLE_DIR/OUT.TXT" "$SAMPLE_DIR/out.txt"
reach_main_menu "$(wrapper "" --extended)" F out.txt || fail "no main menu"
menu_choice 5
wait_for "5. Level for confidence limits ( 95%)" || fail "no parameters menu"
text 5
wait_for "Enter level for confidence limits? (90,95,99) 95" || fail "no level prompt"
keys Escape
wait_for "(90,95,99) _______" || fail "level field not emptied"
text 99; keys Enter
wait_for "5. Level for confidence limits ( 99%)" || fail "99 not taken"
text 8
wait_for "Enter choice? " || fail "no main menu after the parameters"
fit_model
at99=(
    "PROFILE-LIKELIHOOD CONFIDENCE LIMITS (99%):"
    "               SMOKE     0.0095     2.5962       1.010      13.413"
    "  LOWER 99% LIMIT ...........          0.5901"
    "  UPPER 99% LIMIT ...........          0.7479"
)
page_until "Enter choice? " || fail "no main menu after the section"
quit_program
report="$SAMPLE_DIR/OUT.TXT"
[ -f "$report" ] || report="$SAMPLE_DIR/out.txt"
printed=$(tr -d '\r' < "$report")
for line in "${at99[@]}"; do
    grep -qxF -- "$line" <<< "$printed" || fail "the 99% report file lacks: $line"
done
grep -qE '^ +SINGLE +SMOKE +1\.2993 .* 3\.667 +1\.023 +13\.142$' <<< "$printed" ||
    fail "the results report's 99% limits of SMOKE are not those of 2.576"
e2e_cleanup

# --- Neither: no section in the file, and the menu follows the closing screen's key.
rm -f "$SAMPLE_DIR/OUT.TXT" "$SAMPLE_DIR/out.txt"
reach_main_menu "$program" F out.txt || fail "no main menu"
fit_model
quit_program
report="$SAMPLE_DIR/OUT.TXT"
[ -f "$report" ] || report="$SAMPLE_DIR/out.txt"
grep -qF "ADDITIONAL STATISTICS" "$report" && fail "a section without the option"
echo "PASS"
