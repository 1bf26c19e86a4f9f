# End to end: a model typed at choice 1 of the main menu on the sample data shows its
# cycles and the three result screens, choice 2 adds a term and reports the test of the
# addition, and a file destination receives the printed layout.
# Figures: unconditional fits of examples/casectl.dat by R's glm (reference/sample_fits.R,
# output in reference/sample_fits.txt):
#   SMOKE AGEGRP:      SMOKE 0.9184 se 0.2389 z 3.8438 p 0.0001, OR 2.505 (1.569, 4.002);
#                      constant -1.2717 se 0.2388; LL0 -233.3035, LL -225.8479;
#                      score 15.5367 (4 df, p 0.0037), LR 14.9112 (4 df, p 0.0049)
#   ... CHOL added:    CHOL 0.0091 se 0.0034; LR 22.4943 (5 df, p 0.0004);
#                      addition 7.5831 on 1 df, p 0.0059
# Usage: bash fit_report.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$(realpath "$1")

# The sample data with its dictionary; reports to the screen (S) or to OUT.TXT (F).
open_sample() {
    start_program "$program" "$SAMPLE_DIR" || fail "program did not start"
    tmux -L "$E2E_SOCKET" pipe-pane -o "cat >> '$SAMPLE_DIR/terminal.log'"
    wait_for "Enter name of file?" || fail "no data file prompt"
    text "casectl.dat"; keys Enter
    wait_for "Name of dictionary file? ([ENTER] if none)" || fail "no dictionary prompt"
    text "casectl.dic"; keys Enter
    wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "no destination prompt"
    if [ "$1" = F ]; then
        text F
        wait_for_count "Enter name of file?" 2 || fail "no report file prompt"
        text "out.txt"; keys Enter
    else
        text S
    fi
    wait_for "Enter choice?" 20 || fail "no main menu"
}

# wait_for on every line given.
expect_lines() {
    local line
    for line in "$@"; do wait_for "$line" 20 || fail "missing: $line"; done
}

screen1_a=(
    "    CUTPOINT              TERM      COEFF.        S.E.     Z-SCORE     P-VALUE"
    "      SINGLE             SMOKE      0.9184      0.2389      3.8438      0.0001"
    "        1.50         AGEGRP(2)     -0.0606      0.3417     -0.1773      0.8592"
    "        3.50         AGEGRP(4)     -0.1366      0.3295     -0.4145      0.6785"
    "                      CONSTANT     -1.2717      0.2388     -5.3256      0.0000"
)
screen2_a=(
    "              TERM        O.R.       LOWER       UPPER     REF.CATEG."
    "             SMOKE       2.505       1.569       4.002"
    "         AGEGRP(2)       0.941       0.482       1.839       BASELINE"
)

# --- Screen destination: the three screens of each fit, the addition on the third.
open_sample S
menu_choice 1
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "SMOKE AGEGRP"; keys Enter
expect_lines "${screen1_a[@]}" "MORE"
screen_text | grep -qF "O.R." && fail "odds ratios on the first screen"
keys Enter
expect_lines "${screen2_a[@]}"
screen_text | grep -qF "CONSTANT" && fail "the constant on the odds-ratio screen"
keys Enter
expect_lines "LOG-LIKELIHOOD (CYCLE  1) =    -233.3035" \
    "-2*MAXIMIZED LOG-LIKELIHOOD=     451.6959" \
    "SCORE                     15.5367      4     0.0037" \
    "LIKELIHOOD RATIO          14.9112      4     0.0049" \
    "ANALYSIS (LIKELIHOOD)........   UNCONDITIONAL" \
    "RECORDS IN ANALYSIS .........             400" \
    "ERROR OR WARNING MESSAGES ...            NONE" "MORE"
keys Enter

# The cycles went to the terminal before the first result screen.
grep -aqF "CYCLE    LOG-LIKELIHOOD" "$SAMPLE_DIR/terminal.log" || fail "no cycle heading"
grep -aqF -- "-233.3035" "$SAMPLE_DIR/terminal.log" || fail "no first cycle"

menu_choice 2
wait_for "Enter variable names using blanks as separators" || fail "no addition prompt"
text "CHOL"; keys Enter
expect_lines "      SINGLE              CHOL      0.0091      0.0034" "MORE"
keys Enter
expect_lines "              CHOL       1.009       1.003       1.016"
keys Enter
expect_lines "LIKELIHOOD RATIO          22.4943      5     0.0004" \
    "LIKELIHOOD RATIO           7.5831      1     0.0059     CHOL"
keys Enter
quit_program
e2e_cleanup

# --- File destination: the printed layout; on the screen the same three MORE boxes per
# fit, the closing screen with the tests (and the test of the added term) included.
rm -f "$SAMPLE_DIR/terminal.log"
E2E_SOCKET="braxel-e2e-$$-$RANDOM-file"
open_sample F
menu_choice 1
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "SMOKE AGEGRP"; keys Enter
expect_lines "${screen1_a[@]}"
keys Enter
expect_lines "${screen2_a[@]}"
keys Enter
expect_lines "LOG-LIKELIHOOD (CYCLE  1) =    -233.3035" \
    "SCORE                     15.5367      4     0.0037" \
    "LIKELIHOOD RATIO          14.9112      4     0.0049" \
    "ERROR OR WARNING MESSAGES ...            NONE" "MORE"
keys Enter
menu_choice 2
wait_for "Enter variable names using blanks as separators" || fail "no addition prompt"
text "CHOL"; keys Enter
expect_lines "      SINGLE              CHOL      0.0091      0.0034"
keys Enter
expect_lines "              CHOL       1.009       1.003       1.016"
keys Enter
expect_lines "LIKELIHOOD RATIO          22.4943      5     0.0004" \
    "LIKELIHOOD RATIO           7.5831      1     0.0059     CHOL" "MORE"
keys Enter
quit_program

report="$SAMPLE_DIR/OUT.TXT"
[ -f "$report" ] || report="$SAMPLE_DIR/out.txt"
[ -f "$report" ] || fail "no report file"
printed=$(tr -d '\r' < "$report")
expect_printed() {
    local line
    for line in "$@"; do
        grep -qxF -- "$line" <<< "$printed" || { echo "FAIL: printed report lacks: $line" >&2; exit 1; }
    done
}
expect_printed \
    "    CUTPOINT              TERM      COEFF.        S.E.     Z-SCORE     P-VALUE        O.R.       LOWER       UPPER     REF.CATEG." \
    "      SINGLE             SMOKE      0.9184      0.2389      3.8438      0.0001       2.505       1.569       4.002" \
    "        1.50         AGEGRP(2)     -0.0606      0.3417     -0.1773      0.8592       0.941       0.482       1.839       BASELINE" \
    "                      CONSTANT     -1.2717      0.2388     -5.3256      0.0000" \
    "LIKELIHOOD RATIO          14.9112      4     0.0049" \
    "      SINGLE              CHOL      0.0091      0.0034      2.7153      0.0066       1.009       1.003       1.016" \
    "LIKELIHOOD RATIO          22.4943      5     0.0004" \
    "LIKELIHOOD RATIO           7.5831      1     0.0059     CHOL"
# Two reports, each after its own page header.
[ "$(grep -c "   Page " <<< "$printed")" -ge 2 ] || fail "fewer than two page headers"
[ "$(grep -c "^CRITERIA AND MODEL-BUILDING CHARACTERISTICS:$" <<< "$printed")" = 2 ] || fail "not two reports"
echo "PASS"
