# End to end: with BRAXEL_EXTENDED=1 every fit of an interaction model on the sample
# data is followed by the odds ratios within levels (single x factor, factor x factor,
# single x single) and the test for trend, paged with the MORE box; the menu follows.
# Figures: R's glm on examples/casectl.dat (tests/estimation/reference/effects/: reference.R,
# output in figures.txt, models CSF, CTI, CFF, CFA, CFE, CSS), e.g.
#   SMOKE AGEGRP SMOKE*AGEGRP: SMOKE in AGEGRP(2) 1.4209 se 0.5272, OR 4.141 (1.473,
#       11.637); trend of AGEGRP -0.0387 se 0.1281 P 0.7624, departure 3.6549 on 4 df
#   AGEGRP EXPYRS AGEGRP*EXPYRS: AGEGR(4)EXPYR(3) -0.3302 se 0.6138, OR 0.719
#   SMOKE CHOL SMOKE*CHOL: SMOKE at the 50th percentile of CHOL (211) 0.9871 se 0.2433
#   AGEGRP AGEGRP*CHOL (model CTC, CHOL without a term of its own): trend of AGEGRP at
#       CHOL = 0 -0.8390 se 0.4066 P 0.0391, OR 0.432 (0.195, 0.959); departure 0.5945
#       on 4 df, P 0.9637
# Under each trend table a factor in an interaction has a note: where its trend is taken
# and its departure's degrees of freedom term by term. SMOKE AGEGRP SMOKE*AGEGRP is
# saturated (8 covariate patterns, 8 parameters): its Hosmer-Lemeshow test, 0 on 6 groups
# in R (tests/estimation/reference/extended/figures.txt, U3), is not informative.
# Usage: bash section_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$(realpath "$1")
export BRAXEL_EXTENDED=1

expect_lines() {
    local line
    for line in "$@"; do wait_for "$line" 20 || fail "missing: $line"; done
}

# fit_model MODEL: types the model at choice 1 and pages through the three result
# screens and the first pages of the additional statistics up to the first screen of
# the section.
fit_model() {
    fit_through_results "$1"
    page_until "ODDS RATIOS WITHIN LEVELS" || fail "no section for $1"
}

reach_main_menu "$program" S || fail "no main menu"

# Single x factor, then the trend of the factor on the next screen; the model is
# saturated, and Hosmer-Lemeshow says so on the way.
fit_through_results "SMOKE AGEGRP SMOKE*AGEGRP"
page_until "HOSMER-LEMESHOW STATISTIC" || fail "no Hosmer-Lemeshow test"
expect_lines "HOSMER-LEMESHOW STATISTIC ...          0.0000" \
    "  P-VALUE ................... NOT INFORMATIVE" \
    "NOT INFORMATIVE: THE MODEL IS SATURATED (8 COVARIATE PATTERNS, 8 PARAMETERS)," "MORE"
page_until "ODDS RATIOS WITHIN LEVELS" || fail "no section for SMOKE AGEGRP SMOKE*AGEGRP"
expect_lines "SMOKE*AGEGRP: SMOKE PER UNIT WITHIN EACH LEVEL OF AGEGRP" \
    "              LEVEL      COEFF.        S.E.        O.R.       LOWER       UPPER" \
    "          AGEGRP(1)      0.4229      0.4864       1.526       0.588       3.959" \
    "          AGEGRP(2)      1.4209      0.5272       4.141       1.473      11.637" \
    "          AGEGRP(4)      0.5150      0.4993       1.674       0.629       4.453" \
    "    AGEGRP    -0.0387     0.1281     0.7624       0.962       0.748       1.237" \
    "AGEGRP: TREND AT SMOKE = 0; DEPARTURE D.F. 4 = 2 (AGEGRP) + 2 (SMOKE*AGEGRP)" "MORE"
keys Enter
expect_lines "DEPARTURE FROM LINEAR TREND (LIKELIHOOD RATIO AGAINST THE DESIGN VARIABLES)" \
    "    AGEGRP      3.6549      4     0.4547" "MORE"
keys Enter

# Factor x factor: twelve combinations, then both trends.
fit_model "AGEGRP EXPYRS AGEGRP*EXPYRS"
expect_lines "AGEGRP*EXPYRS: EACH COMBINATION AGAINST AGEGRP(1) AND EXPYRS(1)" \
    "   AGEGR(1)EXPYR(1)      0.0000         -         1.000         -           -" \
    "   AGEGR(2)EXPYR(1)     -0.1071      0.6565       0.898       0.248       3.253" \
    "   AGEGR(4)EXPYR(3)     -0.3302      0.6138       0.719       0.216       2.394" "MORE"
keys Enter
expect_lines "    AGEGRP     0.0637     0.1912     0.7389       1.066       0.733       1.550" \
    "    EXPYRS     0.0224     0.2887     0.9381       1.023       0.581       1.801" \
    "AGEGRP: TREND AT EXPYRS(1); DEPARTURE D.F. 6 = 2 (AGEGRP) + 4 (AGEGRP*EXPYRS)" \
    "EXPYRS: TREND AT AGEGRP(1); DEPARTURE D.F. 4 = 1 (EXPYRS) + 3 (AGEGRP*EXPYRS)" \
    "    AGEGRP      3.2312      6     0.7793" \
    "    EXPYRS      0.6430      4     0.9582" "MORE"
keys Enter

# A factor whose interaction partner has no term of its own: the trend model lies within
# the fitted one, so the departure is a likelihood ratio of nested models.
fit_model "AGEGRP AGEGRP*CHOL"
page_until "TEST FOR TREND" || fail "no trend test for AGEGRP AGEGRP*CHOL"
expect_lines "    AGEGRP    -0.8390     0.4066     0.0391       0.432       0.195       0.959" \
    "AGEGRP: TREND AT CHOL = 0; DEPARTURE D.F. 4 = 2 (AGEGRP) + 2 (AGEGRP*CHOL)"
page_until "DEPARTURE FROM LINEAR TREND" || fail "no departure for AGEGRP AGEGRP*CHOL"
expect_lines "    AGEGRP      0.5945      4     0.9637" "MORE"
keys Enter

# Single x single: each at the quartiles of the other; no factor, no trend.
fit_model "SMOKE CHOL SMOKE*CHOL"
expect_lines "SMOKE*CHOL: SMOKE PER UNIT AT PERCENTILES OF CHOL" \
    "     P25 = 188.0000      1.2235      0.3008       3.399       1.885       6.129" \
    "     P50 = 211.0000      0.9871      0.2433       2.683       1.666       4.323" \
    "     P75 = 235.0000      0.7404      0.2788       2.097       1.214       3.621" \
    "SMOKE*CHOL: CHOL PER UNIT AT PERCENTILES OF SMOKE" \
    "       P75 = 1.0000      0.0032      0.0050       1.003       0.993       1.013" "MORE"
screen_text | grep -qF "TEST FOR TREND" && fail "a trend test without a factor"
keys Enter

# The fits left the model as it was: the covariance report still labels its parameters.
menu_choice 4
expect_lines "COVARIANCE MATRIX" "SMOKE*CHOL"
keys Enter
quit_program
echo "PASS"
