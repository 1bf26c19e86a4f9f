# A model of 24 parameters on a screen of 25 rows, in a real terminal: both results
# tables are paged, 20 parameter rows a page below the title and the repeated column
# headings, so that every row is seen; the MORE box stands on row 1 over the title or
# an empty row, never over a figure. (The file and printer layouts are unchanged:
# fit_report.sh.)
#
# usage: paged_tables_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
model="SMOKE CHOL WEIGHT CHOL*SMOKE EXPYRS SMOKE*AGEGRP AGEGRP*CHOL AGEGRP*EXPYRS AGEGRP*WEIGHT SMOKE*EXPYRS"
row() { screen_text | sed -n "${1}p"; }
# terms FIRST LAST: the term labels of screen rows FIRST..LAST, one per line.
terms() { screen_text | sed -n "$1,$2p" | awk 'NF { print $(NF - 4) }'; }
heading="    CUTPOINT              TERM      COEFF.        S.E.     Z-SCORE     P-VALUE"
title="braxel - MULTIPLE LOGISTIC REGRESSION BY UNCONDITIONAL AND CONDITI     MORE"
odds="              TERM        O.R.       LOWER       UPPER     REF.CATEG."

reach_main_menu "$1" S || fail "main menu not reached"
menu_choice 1
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "$model"; keys Enter

wait_for "     MORE" 30 || fail "no first estimates page"
[ "$(row 1)" = "$title" ] || fail "page 1: row 1 is '$(row 1)'"
[ "$(row 4)" = "$heading" ] || fail "page 1: no headings on row 4"
[ "$(row 6 | awk '{ print $2 }')" = SMOKE ] || fail "page 1 does not start with SMOKE"
[ "$(row 25 | awk '{ print $2 }')" = "AGEGR(3)WEIGHT" ] || fail "page 1 does not end with parameter 20: '$(row 25)'"
first=$(terms 6 25)
keys Space
wait_for "CONSTANT" || fail "no second estimates page"
[ "$(row 1)" = "$title" ] || fail "page 2: row 1 is '$(row 1)'"
[ "$(row 4)" = "$heading" ] || fail "page 2: headings not repeated"
[ "$(row 6 | awk '{ print $2 }')" = "AGEGR(4)WEIGHT" ] || fail "page 2 does not go on with parameter 21"
[ "$(row 9 | awk '{ print $1 }')" = CONSTANT ] || fail "CONSTANT not the 24th parameter"
[ "$(printf '%s\n' "$first" | wc -l)" = 20 ] || fail "page 1 holds $(printf '%s\n' "$first" | wc -l) rows"

keys Space
wait_for "$odds" || fail "no first odds-ratio page"
[ "$(row 1)" = "$(printf '%75s' MORE)" ] || fail "odds page 1: row 1 is '$(row 1)'"
[ "$(row 3)" = "$odds" ] || fail "odds page 1: no headings on row 3"
[ "$(row 5 | awk '{ print $1 }')" = SMOKE ] || fail "odds page 1 does not start with SMOKE"
[ "$(row 24 | awk '{ print $1 }')" = "AGEGR(3)WEIGHT" ] || fail "odds page 1 does not end with parameter 20"
keys Space
wait_for "SMOKE*EXPYR(3)" || fail "no second odds-ratio page"
[ "$(row 3)" = "$odds" ] || fail "odds page 2: headings not repeated"
[ "$(row 5 | awk '{ print $1 }')" = "AGEGR(4)WEIGHT" ] || fail "odds page 2 does not go on with parameter 21"
screen_text | grep -qF CONSTANT && fail "the constant has an odds ratio"
keys Space
wait_for "CRITERIA AND MODEL-BUILDING CHARACTERISTICS:" || fail "no closing screen"
keys Space
quit_program
echo "PASS ($2)"
