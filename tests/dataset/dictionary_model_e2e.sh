# A dictionary saved while a missing code is in force gives back the same model, in a
# real terminal. GRP (values 1 to 5 and the code 9) is made a factor of six categories
# whose top one holds the code; declaring 9 missing leaves five categories, four design
# variables. The dictionary is saved, the dataset loaded again with it (choice 12), the
# code declared again: the fit of GRP is the same before and after, and both agree with
# glm on the records without the code (reference/matched_sets.R, figures GRP).
#
# usage: dictionary_model_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/reference/sets_session.sh"
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-dicmodel.XXXXXX")
trap 'e2e_cleanup; rm -rf "$work"' EXIT
cp "$here/reference/sets.dat" "$work/"

# declare_missing: GRP's largest value 9 as its missing code.
declare_missing() {
    menu UNCONDITIONAL 7
    answer "Enter variable name? " "GRP"
    await "Define missing value as      9.000? (Y/N) " || fail "GRP's code not offered"
    text "Y"
}

start_program "$program" "$work"
open_sets fit.txt
tighten_criterion
menu UNCONDITIONAL 6
answer "Variable to be factored?  (c/r to quit) " "GRP"
answer "Number of categories? " 6
for k in 1 2 3 4 5; do answer "Enter cutpoint $k?  " "$k.5"; done
await "Select coding scheme (1=baseline, 2=preceding) ? " || fail "no coding prompt"
text "1"
wait_for_count "Variable to be factored?" 2 || fail "prompt not asked again"
keys Enter
declare_missing
fit_model UNCONDITIONAL GRP

menu UNCONDITIONAL 10
answer "Enter name of file? " "grp.dic"
menu UNCONDITIONAL 12
answer "Enter name of file? " "sets.dat"
# The dictionary is saved, the missing code is not: the release is asked first.
await "Release the dataset all the same? (Y/N)" || fail "no question before the release"
text "Y"
answer "Name of dictionary file? ([ENTER] if none) " "grp.dic"
choose_report fit2.txt
declare_missing
fit_model UNCONDITIONAL GRP
quit_program

# The file holds the six categories as defined (GRP is variable 4 of 5: byte 23 + 45 + 6).
[ -f "$work/GRP.DIC" ] || fail "no dictionary file"
count=$(od -An -tu1 -j74 -N1 "$work/GRP.DIC" | tr -d ' ')
[ "$count" = 6 ] || fail "GRP saved with $count categories"
check_fit "$(report_page "$work/FIT.TXT" 1)" GRP
check_fit "$(report_page "$work/FIT2.TXT" 1)" GRP
echo "PASS ($2)"
