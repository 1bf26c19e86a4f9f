# End to end in a real terminal: with BRAXEL_EXTENDED=1 every fit is followed by the
# text forest plot. Read from the screen: each term's mark (the square) stands left of
# the column of 1 (the cross on the axis, over the tick labelled 1) exactly when its
# printed odds ratio is below 1; an estimate that runs off shows DIVERGES and no limits,
# an arrow at the end of the axis and no mark, and the axis is not stretched to it.
# Figures: R 4.2.2 on examples/casectl.dat, glm(case ~ smoke + factor(agegrp) + chol +
# e2 + e3, binomial) with e2, e3 the preceding coding of EXPYRS cut at 10 and 20,
# exp(coef) and exp(confint.default): SMOKE 2.604 (1.612, 4.206), AGEGRP(2) 1.012,
# AGEGRP(3) 1.107, AGEGRP(4) 0.903, CHOL 1.009, EXPYRS(2) 0.990, EXPYRS(3) 0.976.
# The separated dataset (X 1 only in controls): see svg_plot.sh; R's estimate of X runs
# off (-15.35 at 15 cycles, -32.35 when allowed 200), Z and W have finite odds ratios
# 1.188 and 0.467 between 0.2 and 2.
# Usage: bash text_plot_e2e.sh PROGRAM_PATH PROGRAM_NAME
export LC_ALL=C.UTF-8   # character positions of the screen's box characters
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$(realpath "$1")
export BRAXEL_EXTENDED=1

# results_to_plot MODEL: fits MODEL at choice 1 and pages through the results screens
# and the pages of the additional statistics before it, up to the plot.
results_to_plot() {
    fit_through_results "$1"
    page_until "ODDS RATIOS WITH 95% CONFIDENCE LIMITS ON A LOGARITHMIC SCALE" || fail "no plot for $1"
    wait_for "MORE" || fail "no MORE box below the plot of $1"
}

index_of() { local prefix=${1%%"$2"*}; [ "$prefix" = "$1" ] && echo -1 || echo ${#prefix}; }

# check_plot EXPECTED_ROWS [DIVERGING_LABEL]: reads the plot on the screen; its rows
# must be EXPECTED_ROWS (labels in order) with marks on the side of 1 of their odds
# ratios, the diverging one with its arrow at the left end of the axis.
check_plot() {
    local expected=$1 diverging=${2:-} screen axis ticks one last row label or mark labels="" first
    screen=$(screen_text)
    axis=$(grep -E '^ +[─┬┼]+$' <<< "$screen" | head -1)
    [ -n "$axis" ] || fail "no axis line"
    ticks=$(grep -A1 -E '^ +[─┬┼]+$' <<< "$screen" | sed -n 2p)
    one=$(index_of "$axis" "┼")
    last=$((${#axis} - 1))
    [ "${ticks:$one:1}" = 1 ] || fail "the cross of the axis ($one) is not over the label 1: '$ticks'"
    while IFS= read -r row; do
        read -r label or _ <<< "$row"
        labels="$labels $label"
        if [ "$label" = "$diverging" ]; then
            first=$(index_of "$axis" "┬")
            [[ "$row" == *" DIVERGES         -         - "* ]] || fail "$label is not marked as diverging: '$row'"
            [ "${row:$first:1}" = "◄" ] || fail "$label: no arrow at the left end of the axis ($first): '$row'"
            [ "$(index_of "$row" "■")" -lt 0 ] && [ "$(index_of "$row" "─")" -lt 0 ] ||
                fail "$label: a mark or a limit line for an estimate that runs off: '$row'"
            continue
        fi
        mark=$(index_of "$row" "■")
        if [ "$mark" -lt 0 ]; then fail "no mark in the row of $label: '$row'"; fi
        if awk -v x="$or" 'BEGIN { exit !(x < 1) }'; then
            [ "$mark" -lt "$one" ] || fail "$label: OR $or, mark at $mark not left of 1 at $one"
        else
            [ "$mark" -ge "$one" ] || fail "$label: OR $or, mark at $mark left of 1 at $one"
        fi
    done < <(sed -n '/^ *----  *----  *-----  *-----$/,/^ *[─┬┼]*$/p' <<< "$screen" | sed '1d;$d')
    [ "$labels" = " $expected" ] || fail "rows '$labels', expected ' $expected'"
    if [ -n "$diverging" ]; then
        grep -qF "DIVERGES: THE ESTIMATE RUNS OFF TO INFINITY (SEPARATION), AS THE ARROW SHOWS." <<< "$screen" ||
            fail "no legend for the diverging row"
        [ "$(awk '{ print $1 }' <<< "$ticks")" = 0.2 ] && [[ "$ticks" != *E* ]] ||
            fail "the axis is stretched: '$ticks'"
    fi
}

reach_main_menu "$program" S || fail "no main menu"
results_to_plot "SMOKE AGEGRP CHOL EXPYRS"
expect_row() { screen_text | grep -qF -- "$1" || fail "missing row: $1"; }
expect_row "    SMOKE  2.604  1.612  4.206"
expect_row "AGEGRP(4)  0.903  0.470  1.734"
expect_row "EXPYRS(3)  0.976  0.568  1.675"
check_plot "SMOKE AGEGRP(2) AGEGRP(3) AGEGRP(4) CHOL EXPYRS(2) EXPYRS(3)"
keys Enter
wait_for "TEST FOR TREND" || fail "the additional statistics do not follow the plot"
keys Enter
quit_program
e2e_cleanup

# X is 1 in controls only: its estimate runs off.
awk 'BEGIN { for (i = 0; i < 60; i++) { c = (i % 3 == 0); x = (!c && i % 4 == 1);
      z = 50 + 8 * c + (i * 37 % 21) - 10; w = 20 - 3 * c + (i * 11 % 9) - 4;
      print c, x, z, w } }' > "$SAMPLE_DIR/sep.dat"
start_program "$program" "$SAMPLE_DIR" || fail "not restarted"
wait_for "Enter name of file? " || fail "no data file prompt"
text "sep.dat"; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt"
keys Enter
wait_for "How many variables in file? " || fail "no count prompt"
text 4; keys Enter
i=0
for name in CASE X Z W; do
    i=$((i + 1))
    wait_for "Name for variable    $i? " || fail "no name prompt $i"
    text "$name"; keys Enter
done
wait_for "Data Ok? (Y/N)" || fail "no data check"
text Y
wait_for "Name for outcome variable? " || fail "no outcome prompt"
text CASE; keys Enter
wait_for "Title ?" || fail "no title prompt"
text SEPARATED; keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "no destination prompt"
text S
results_to_plot "X Z W"
check_plot "X Z W" X
keys Enter
quit_program
echo "PASS"
