#!/bin/bash
# Missing codes stay missing, in a real terminal on the sample data.
#
# First run: WEIGHT holds 999 in 7 records. The code is defined by choice 7, then WEIGHT
# is factored by choice 6 with the cutpoints 60 and 75: the code stays out of the three
# categories, so the fit has 393 records and agrees with R on the records without 999:
#   d <- read.table("casectl.dat", col.names = c("SET", "CASE", "AGEGRP", "SMOKE",
#                                                "WEIGHT", "CHOL", "EXPYRS"))
#   w <- subset(d, WEIGHT != 999); w$WG <- cut(w$WEIGHT, c(-Inf, 60, 75, Inf))
#   glm(CASE ~ SMOKE + WG, family = binomial, data = w,
#       control = glm.control(epsilon = 1e-14, maxit = 100))
#   393 records; SMOKE 0.9424347612 (0.2428091742), WG(60,75] -0.1346994656
#   (0.2563927088), WG(75,Inf] -0.8887351722 (0.3414573416), constant -1.0653615475
#   (0.1992627964); log-likelihood -218.872931279, of the constant alone -230.100834283.
# Cutpoints that would take the code in (2 categories, cutpoint 1000) are asked about;
# N leaves the factor as it was. Removing the code (choice 7, N) gives the factor its
# code's category back: 400 records and a fourth category.
#
# Second run: the SET of records 5, 62, 119, 176, 233, 290 and 347 (NR % 57 == 5) is
# made 999 and declared missing; a conditional fit leaves those 7 records out, counts
# them, and agrees with R on the 393 others:
#   s <- d; s$SET[seq_len(nrow(s)) %% 57 == 5] <- 999; k <- subset(s, SET != 999)
#   clogit(CASE ~ SMOKE + CHOL + strata(SET), data = k, method = "exact",
#          control = coxph.control(eps = 1e-14, iter.max = 100))
#   SMOKE 1.006666231312 (0.266929163115), CHOL 0.008449712199 (0.003336460874);
#   log-likelihoods -137.662157892 and -127.253372144. (Kept as one set of their own,
#   the 7 records gave SMOKE 0.937822117408.)
#
# usage: missing_codes_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"

report="$SAMPLE_DIR/CODES.TXT"

# factor NAME CATEGORIES CUTPOINT...: choice 6 up to the last cutpoint.
factor() {
    enter_factor "$@"
}

# end_factor: baseline coding and the end of choice 6.
end_factor() { end_factor_baseline; }

# code NAME SHOWN Y|N: choice 7.
code() { answer_missing_code "$@"; }

# fit MODEL: choice 1 through the results screens, until the report file holds one more
# finished report than before.
fits=0
fit() {
    menu_choice 1
    wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
    text "$1"; keys Enter
    wait_for "MORE" 20 || fail "no results screen"
    keys Space
    wait_for "O.R." || fail "no odds-ratio screen"
    keys Space
    close_closing_screen
    fits=$((fits + 1))
    local deadline=$((SECONDS + 20))
    until [ -f "$report" ] && [ "$(tr -d '\r' < "$report" | grep -c '^TIME (SECONDS)')" -ge "$fits" ]; do
        (( SECONDS < deadline )) || fail "report of $1 not written"
        sleep 0.1
    done
}

# last_report: the report file from its last results table on, without carriage returns.
last_report() { tr -d '\r' < "$report" | awk '/COEFF\./ { block = "" } { block = block $0 "\n" } END { printf "%s", block }'; }

# has_row PATTERN WHAT: the last report holds a line matching the extended PATTERN.
has_row() { last_report | grep -qE "$1" || { last_report >&2; fail "$2"; }; }

reach_main_menu "$1" F codes.txt || fail "main menu not reached"
code WEIGHT "   999.000" Y
factor WEIGHT 3 60 75
wait_for "The missing value    999.000 is kept out of the categories." || fail "no note of the code"
end_factor
fit "SMOKE WEIGHT"
has_row "RECORDS IN ANALYSIS \.+ +393$" "records holding 999 not left out"
has_row "^ +SINGLE +SMOKE +0\.9424 +0\.2428 " "SMOKE differs from glm"
has_row "^ +60\.00 +WEIGHT\(2\) +-0\.1347 +0\.2564 " "WEIGHT(2) differs from glm"
has_row "^ +75\.00 +WEIGHT\(3\) +-0\.8887 +0\.3415 " "WEIGHT(3) differs from glm"
has_row " CONSTANT +-1\.0654 +0\.1993 " "constant differs from glm"
has_row "LOG-LIKELIHOOD \(CYCLE +[0-9]+\) = +-218\.8729" "final log-likelihood differs from glm"
last_report | grep -qF "WEIGHT(4)" && fail "the code fitted as a category of its own"

# The code's category is the last row of the descriptive statistics, marked missing.
# Totals, cases and controls by awk on the data file:
#   awk '$5 != 999 { if ($5 <= 60) { a++; ac += $2 } else if ($5 <= 75) { b++; bc += $2 }
#        else { c++; cc += $2 } } $5 == 999 { m++; mc += $2 }
#        END { print a, ac, b, bc, c, cc, m, mc }' casectl.dat  ->  144 45 158 47 91 15 7 1
menu_choice 11
wait_for "Enter variables names using blanks as separators" || fail "no variable prompt"
text "WEIGHT"; keys Enter
wait_for "MORE" || fail "no MORE box before the table"
keys Space
for row in "WEIGHT\(1\) +<= 60 +144 +45 +99$" "WEIGHT\(2\) +\(60,75\] +158 +47 +111$" \
           "WEIGHT\(3\) +\(75,102\.6\] +91 +15 +76$" "WEIGHT\(4\) +> 102\.6 +7 +1 +6 +\*$"; do
    deadline=$((SECONDS + 10))
    until screen_text | grep -qE -- "$row"; do
        (( SECONDS < deadline )) || fail "table row: $row"
        sleep 0.1
    done
done
keys Space
wait_gone "CONTROLS    MISSING" || fail "the table stays on the screen"

# Two categories cut at 1000 would take 999 in: asked, and N keeps the factor above.
factor WEIGHT 2 1000
wait_for "WARNING: The missing value    999.000 lies among these categories." || fail "no warning"
wait_for "Disallow it and fit it as data (N leaves the variable as it was)? (Y/N)" || fail "no question"
text "N"
wait_for_count "Variable to be factored?  (c/r to quit) " 2 || fail "prompt not repeated after N"
keys Enter
fit "SMOKE WEIGHT"
has_row "RECORDS IN ANALYSIS \.+ +393$" "the code lost after N"
has_row "^ +75\.00 +WEIGHT\(3\) +-0\.8887 +0\.3415 " "the factor changed after N"

# The code removed: its category comes back to the model with its 7 records.
code WEIGHT "   999.000" N
fit "SMOKE WEIGHT"
has_row "RECORDS IN ANALYSIS \.+ +400$" "records holding 999 still left out"
has_row "^ +102\.60 +WEIGHT\(4\) " "no category of the former code"
quit_program

e2e_cleanup
awk 'NR % 57 == 5 { $1 = 999 } { print }' "$SAMPLE_SOURCE/casectl.dat" > "$SAMPLE_DIR/casectl.dat"
rm -f "$report"
fits=0
reach_main_menu "$1" F codes.txt || fail "main menu not reached the second time"
code SET "   999.000" Y
menu_choice 5
wait_for "PARAMETERS TO CHANGE" || fail "no parameters menu"
text "6"
wait_for "Name for variable identifying the matched sets ? " || fail "no matched-set prompt"
text "SET"; keys Enter
wait_for "Type of analysis (CONDITIONAL)" || fail "method not changed"
text "8"
fit "SMOKE CHOL"
has_row "RECORDS IN ANALYSIS \.+ +393$" "records of the set code not left out"
has_row "RECORDS WITH SET CODE MISSING +7$" "records of the set code not counted"
has_row "^ +SINGLE +SMOKE +1\.0067 +0\.2669 " "SMOKE differs from clogit"
has_row "^ +SINGLE +CHOL +0\.0084 +0\.0033 " "CHOL differs from clogit"
has_row "LOG-LIKELIHOOD \(CYCLE  1\) = +-137\.6622" "initial log-likelihood differs from clogit"
has_row "LOG-LIKELIHOOD \(CYCLE +[0-9]+\) = +-127\.2534" "final log-likelihood differs from clogit"
quit_program
echo ok
