# End to end against R: the additional statistics of MASS::birthwt (unconditional) and
# of infert (conditional, matched on STRATUM) with the dictionaries of
# tests/estimation/reference/effects/. Figures: reference.R there, output in figures.txt,
# the limits at the exact quantile qnorm(0.975):
#   BSR  glm(low ~ age + smoke + r2 + r3 + smoke:r2 + smoke:r3), smoking within race,
#        a'b and sqrt(a'Va) from vcov: RACE(2) 1.3263 se 0.8577, OR 3.767 (0.701, 20.235);
#        RACE(1)'s upper limit 17.2885120 lies on the rounding half, the program's
#        17.2884956 (its standard error 0.6057162 against R's 0.6057166) prints 17.288
#   BTI  the trend of RACE in that model (glm(low ~ age + smoke + race + smoke:race)):
#        0.7602 se 0.2783 P 0.0063, departure 2.2446 on 2 df, P 0.3255; the trend is
#        that at SMOKE = 0, its 2 df 1 from RACE and 1 from SMOKE*RACE (its 2
#        parameters less smoke:race)
#   BTR  glm(low ~ age + smoke + as.numeric(race)) against age + smoke + r2 + r3:
#        0.5291 se 0.2011 P 0.0085, OR 1.697 (1.144, 2.518); departure 1.1399, 1 df, 0.2857
#   ISF  clogit(case ~ spont + i2 + i3 + i2:spont + i3:spont + strata(stratum),
#        method = "exact"): SPONT within INDUCED(2) 2.2505 se 0.5842, OR 9.493 (3.021,
#        29.829)
#   ITR  clogit(case ~ spont + I(induced + 1) + strata(stratum)) against the design
#        variables: 1.4090 se 0.3607, OR 4.092 (2.018, 8.298); departure 0.0099, 0.9208
# Usage: bash reference_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
program=$(realpath "$1")
export BRAXEL_EXTENDED=1
DATA_DIR="$(mktemp -d "${TMPDIR:-/tmp}/braxel-effects.XXXXXX")"
cp "$(dirname "$0")"/../estimation/reference/effects/*.dat "$(dirname "$0")"/../estimation/reference/effects/*.DIC "$DATA_DIR"/
data_cleanup() { e2e_cleanup; rm -rf "$DATA_DIR"; }
trap data_cleanup EXIT

expect_lines() {
    local line
    for line in "$@"; do wait_for "$line" 20 || fail "missing: $line"; done
}

open_dataset() {
    start_program "$program" "$DATA_DIR" || fail "program did not start"
    wait_for "Enter name of file? " || fail "no data file prompt"
    text "$1.dat"; keys Enter
    wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt"
    text "$1.dic"; keys Enter
    wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "no destination prompt"
    text S
}

fit_model() {
    fit_through_results "$1"
    # Past the pages of the additional statistics, to the first line of this section.
    page_until "$2" || fail "no section for $1"
}

open_dataset birthwt
fit_model "AGE SMOKE RACE SMOKE*RACE" "ODDS RATIOS WITHIN LEVELS"
expect_lines "SMOKE*RACE: SMOKE PER UNIT WITHIN EACH LEVEL OF RACE" \
    "            RACE(1)      1.6629      0.6057       5.274       1.609      17.288" \
    "            RACE(2)      1.3263      0.8577       3.767       0.701      20.235" \
    "            RACE(3)      0.2280      0.6509       1.256       0.351       4.498" \
    "      RACE     0.7602     0.2783     0.0063       2.139       1.240       3.690" \
    "RACE: TREND AT SMOKE = 0; DEPARTURE D.F. 2 = 1 (RACE) + 1 (SMOKE*RACE)" "MORE"
keys Enter
expect_lines "DEPARTURE FROM LINEAR TREND" "      RACE      2.2446      2     0.3255" "MORE"
keys Enter
fit_model "AGE SMOKE RACE" "TEST FOR TREND"
expect_lines "TEST FOR TREND" \
    "      RACE     0.5291     0.2011     0.0085       1.697       1.144       2.518" \
    "      RACE      1.1399      1     0.2857" "MORE"
screen_text | grep -qF "ODDS RATIOS WITHIN LEVELS" && fail "odds ratios within levels without an interaction"
keys Enter
quit_program
e2e_cleanup

open_dataset infert
menu_choice 5
wait_for "6. Type of analysis (UNCONDITIONAL)" || fail "no parameters menu"
text 6
wait_for "Name for variable identifying the matched sets ?" || fail "no matched-set prompt"
text STRATUM; keys Enter
wait_for "6. Type of analysis (CONDITIONAL)" || fail "method not changed"
text 8
fit_model "SPONT INDUCED INDUCED*SPONT" "ODDS RATIOS WITHIN LEVELS"
expect_lines "INDUCED*SPONT: SPONT PER UNIT WITHIN EACH LEVEL OF INDUCED" \
    "         INDUCED(1)      1.9229      0.3801       6.841       3.247      14.410" \
    "         INDUCED(2)      2.2505      0.5842       9.493       3.021      29.829" \
    "         INDUCED(3)      1.9300      1.0087       6.890       0.954      49.746" \
    "INDUCED: TREND AT SPONT = 0; DEPARTURE D.F. 2 = 1 (INDUCED) + 1 (INDUCED*SPONT)" "MORE"
keys Enter
expect_lines "DEPARTURE FROM LINEAR TREND" "MORE"
keys Enter
fit_model "SPONT INDUCED" "TEST FOR TREND"
expect_lines "   INDUCED     1.4090     0.3607     0.0001       4.092       2.018       8.298" \
    "   INDUCED      0.0099      1     0.9208" "MORE"
keys Enter
quit_program
echo "PASS"
