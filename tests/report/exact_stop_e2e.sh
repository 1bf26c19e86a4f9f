#!/bin/bash
# A long exact enumeration in a real terminal: its progress line shows, Esc stops it
# within a second, the ordinary results of the fit are reported in full, the exact block
# says that the enumeration was stopped and marks each parameter, and the session goes
# on: the next fit's enumeration runs to its end.
#
# The data: 300 records of CASE, X1 (0 or 1) and X2, X3 (halves from -2 to 2), drawn
# from a fixed seed; enumerating the three parameters of X1 X2 X3 takes tens of seconds
# on 15 cores (35 s for this file, read from a script, BRAXEL_EXACT=1). R, on stop.dat:
#   d <- read.table("stop.dat"); y <- d$V1; x <- d$V2
#   coef(summary(glm(V1 ~ V2 + V3 + V4, binomial, d, control = glm.control(epsilon = 1e-14))))
#     X1 0.25696102 se 0.26277928, X2 0.33548635 se 0.10919854, X3 0.22650621 se 0.10031382
# X1 alone is a 2 x 2 table, its statistic hypergeometric (as in exact_e2e.sh):
#   n1 <- sum(y); m <- sum(x); n <- length(y); to <- sum(x[y == 1])        # 41
#   t <- max(0, n1 - (n - m)):min(n1, m); lw <- lchoose(m, t) + lchoose(n - m, n1 - t)   # 0..86
#   pr <- function(b) { e <- lw + b * (t - to); e <- exp(e - max(e)); e / sum(e) }
#   s <- function(f, g) uniroot(function(b) f(b) - g, c(-1, 1), extendInt = "yes", tol = 1e-14)$root
#   s(function(b) sum(pr(b) * t), to)                  # 0.2266181 (fisher.test 0.2266085)
#   s(function(b) sum(pr(b)[t >= to]), 0.025)          # -0.3080321
#   s(function(b) -sum(pr(b)[t <= to]), -0.025)        # 0.7604447
#   p0 <- pr(0); po <- p0[t == to]; mu <- sum(p0 * t)
#   pp <- sum(p0[p0 <= po * (1 + 1e-7)])               # 0.4400698 (fisher.test the same)
#   pp - po / 2                                        # 0.4055779
#   sum(p0[(t - mu)^2 >= (to - mu)^2 * (1 - 1e-7)])    # 0.4400698
# usage: exact_stop_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
program=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-exact-stop.XXXXXX")
trap 'e2e_cleanup; rm -rf "$work"' EXIT
export TMPDIR=$work
export BRAXEL_EXACT=1

awk -v n=300 'BEGIN {
    seed = 2024
    for (r = 1; r <= n; r++) {
        seed = (seed * 1103515245 + 12345) % 2147483648; x1 = (int(seed / 65536) % 100 < 40) ? 1 : 0
        seed = (seed * 1103515245 + 12345) % 2147483648; x2 = int(seed / 65536) % 9 / 2 - 2
        seed = (seed * 1103515245 + 12345) % 2147483648; x3 = int(seed / 65536) % 9 / 2 - 2
        seed = (seed * 1103515245 + 12345) % 2147483648
        eta = -1 + 0.3 * (x1 + x2 + x3)
        print ((int(seed / 65536) % 1000) / 1000 < 1 / (1 + exp(-eta)) ? 1 : 0), x1, x2, x3
    }
}' > "$work/stop.dat"

answer() { wait_for "$1" 20 || fail "no prompt: $1"; text "$2"; keys Enter; }

start_program "$program" "$work" || fail "not started"
answer "Enter name of file? " stop.dat
wait_for "Name of dictionary file? ([ENTER] if none)" || fail "no dictionary prompt"
keys Enter
answer "How many variables in file? " 4
answer "Name for variable    1? " CASE
answer "Name for variable    2? " X1
answer "Name for variable    3? " X2
answer "Name for variable    4? " X3
wait_for "Data Ok? (Y/N)" || fail "no confirmation"
text "Y"
answer "Name for outcome variable? " CASE
answer "Title ?" STOP
wait_for "Output to Printer, Screen or File? (P/S/F)" 30 || fail "no destination prompt"
text "S"

menu_choice 1
answer "Enter variable names using blanks as separators" "X1 X2 X3"
wait_for "EXACT CONDITIONAL INFERENCE:" 30 || fail "no progress line"
wait_for "ENUMERATED (Esc STOPS IT)" || fail "progress line incomplete"
keys Escape
# The stop acts within a second; the limit leaves room for a loaded machine and the
# sanitizer build.
wait_for "P-VALUE" 5 || fail "Esc did not stop the enumeration"
for line in "X1      0.2570      0.2628" "X2      0.3355      0.1092" "X3      0.2265      0.1003"; do
    screen_text | grep -qF -- "$line" || fail "no estimate: $line"
done
keys Enter
wait_for "REF.CATEG." || fail "no odds-ratio screen"
keys Enter
wait_for "ERROR OR WARNING MESSAGES" || fail "no closing screen"
page_until "EXACT CONDITIONAL INFERENCE, THE CONSTANT CONDITIONED OUT" || fail "no exact block"
for line in "THE ENUMERATION WAS STOPPED BY THE USER: PARAMETERS NOT FINISHED HAVE NO" \
    "EXACT FIGURES. THE RESULTS OF THE FIT ABOVE STAND."; do
    screen_text | grep -qF -- "$line" || fail "missing: $line"
done
(( $(count_on_screen "NOT EXACT: STOPPED BY THE USER") == 6 )) || fail "not every parameter marked stopped"
screen_text | grep -qF "ENUMERATED" && fail "the progress line stayed"
keys Enter

# The session goes on, and the next enumeration is not stopped.
menu_choice 1
answer "Enter variable names using blanks as separators" "X1"
wait_for "P-VALUE" 20 || fail "no estimates screen for X1"
keys Enter
wait_for "REF.CATEG." || fail "no odds-ratio screen for X1"
keys Enter
wait_for "ERROR OR WARNING MESSAGES" || fail "no closing screen for X1"
page_until "EXACT CONDITIONAL INFERENCE, THE CONSTANT CONDITIONED OUT" || fail "no exact block for X1"
screen_text | grep -qF "NOT EXACT" && fail "the second enumeration did not finish"
screen_text | grep -qF "STOPPED BY THE USER" && fail "the stop stayed for the next fit"
for line in "X1                      41           0          86       87" \
    "X1             CMLE    0.2266   -0.3080    0.7604      0.4401   0.4056   0.4401"; do
    screen_text | grep -qF -- "$line" || fail "missing: $line"
done
keys Enter
quit_program
echo "exact stop e2e passed"
