# Helpers of the end-to-end tests on sets.dat (matched_sets.R): the dataset dialogue,
# the convergence criterion, a fit from the main menu, and the check of a printed
# report against sets_figures.txt. Source tests/support/tmux.sh first.
SETS_FIGURES="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/sets_figures.txt"

# The terminal shows no trailing blanks, so prompts are awaited without them.
await() { local t=$1; while [ "${t% }" != "$t" ]; do t=${t% }; done; wait_for "$t" "${2:-10}"; }
answer() { await "$1" 20 || fail "no prompt: $1"; text "$2"; keys Enter; }
menu() { await "OPTIONS (current method: $1)" 20 || fail "no $1 menu for choice $2"; text "$2"; keys Enter; }

# open_sets REPORT: sets.dat with its five variables typed, outcome CASE, reports to the
# file REPORT.
open_sets() {
    local i=1 name
    answer "Enter name of file? " "sets.dat"
    await "([ENTER] if none)" || fail "no dictionary prompt"
    keys Enter
    answer "How many variables in file? " 5
    for name in SET CASE BMI GRP DATEID; do
        answer "$(printf 'Name for variable %4d? ' $i)" "$name"
        i=$((i + 1))
    done
    await "Data Ok? (Y/N) " || fail "no confirmation"
    text "Y"
    answer "Name for outcome variable? " "CASE"
    answer "Title ?" "SETS"
    choose_report "$1"
}

# choose_report REPORT: answers the destination prompt with the file REPORT.
choose_report() {
    await "Output to Printer, Screen or File? (P/S/F) " 20 || fail "no destination prompt"
    text "F"
    wait_for_count "Enter name of file? " 2 || fail "no report file prompt"
    text "$1"; keys Enter
}

# Convergence criterion 1e-7, close enough to the maximum for the package's figures.
tighten_criterion() {
    menu UNCONDITIONAL 5
    await "PARAMETERS TO CHANGE" || fail "no parameters menu"
    text "2"
    await "Enter new value for convergence criterion? 0.0000100000" || fail "criterion not pre-filled"
    keys Escape
    await "criterion? _______________" || fail "criterion field not emptied"
    text "0.0000001"; keys Enter
    await "2. Convergence criterion ( 0.000000100000)" || fail "criterion not changed"
    text "8"
}

# fit_model METHOD TERMS: a new model, its three result screens paged.
fit_model() {
    menu "$1" 1
    answer "Enter variable names using blanks as separators" "$2"
    await "Z-SCORE" 30 || fail "no estimates screen for $2"
    keys Space
    await "REF.CATEG." 30 || fail "no odds-ratio screen for $2"
    keys Space
    close_closing_screen
}

# report_page FILE K: page K of the report file (from its page header on), CRs dropped.
report_page() { tr -d '\r' < "$1" | awk -v k="$2" '/   Page +[0-9]+$/ { n++ } n == k'; }

# check_fit PAGE NAME: the figures NAME of sets_figures.txt are those of the report page.
check_fit() {
    local page=$1 name=$2 rows row fit kind a b c d e f g h checked=0
    rows=$(awk '/^ *-------- +---- +------/ { t = 1; next } t && NF == 0 { exit } t' <<<"$page")
    [ -n "$rows" ] || fail "$name: no coefficient table"
    while read -r fit kind a b c d e f g h; do
        [ "$fit" = "$name" ] || continue
        case $kind in
        records)
            grep -qxF "RECORDS IN ANALYSIS ......... $(printf '%15s' "$a")" <<<"$page" \
                || fail "$name: records in analysis, expected $a"
            ;;
        parameter)
            row=$(sed -n "${a}p" <<<"$rows")
            read -r _ _ coef se z p or lower upper _ <<<"$row"
            [ "$coef $se $z $p $or $lower $upper" = "$b $c $d $e $f $g $h" ] \
                || fail "$name parameter $a: got '$row', expected $b $c $d $e $f $g $h"
            ;;
        constant)
            row=$(grep -E '^ +CONSTANT ' <<<"$rows")
            read -r _ coef se z p <<<"$row"
            [ "$coef $se $z $p" = "$a $b $c $d" ] || fail "$name constant: got '$row', expected $a $b $c $d"
            ;;
        loglik)
            grep -qE "^LOG-LIKELIHOOD \(CYCLE +[0-9]+\) = +$a\$" <<<"$page" || fail "$name: log-likelihood, expected $a"
            ;;
        esac
        checked=$((checked + 1))
    done < "$SETS_FIGURES"
    [ "$checked" -ge 3 ] || fail "$name: no figures to check"
}
