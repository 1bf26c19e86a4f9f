# A dataset of 150 variables in a real terminal of 25 rows: every variable can be seen
# and marked on the marking screen of automatic mode, a page of 88 at a time (PgDn,
# PgUp and the pointer keys turn the page; the instructions keep their rows), and the
# dictionary listing pages before its rows would scroll the screen, 19 rows below the
# headings, so that no row goes by unseen.
#
# The dataset is typed by no one: a dictionary file (V1 the outcome, V2..V150 single)
# is written here by the layout, with ten records of data.
#
# usage: wide_dataset_e2e.sh PROGRAM_PATH PROGRAM_NAME
source "$(dirname "$0")/../support/tmux.sh"
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-wide.XXXXXX")
trap 'e2e_cleanup; rm -rf "$work"' EXIT
n=150

# The dictionary: marker, 0x1A, n, the names, matched sets 0, outcome 1, the category
# counts, the title, nine rows of Real48 cutpoints (zeros) and the coding schemes.
{
    printf "Dictionary file.\\032\\$(printf %03o "$n")\\000"
    for ((v = 1; v <= n; ++v)); do
        name="V$v"
        printf "\\$(printf '%03o' ${#name})%s" "$name"
        head -c $((8 - ${#name})) /dev/zero
    done
    printf '\000\000\001\000'
    head -c $((2 * n)) /dev/zero
    printf '\004WIDE'; head -c 76 /dev/zero
    head -c $((54 * n + 2 * n)) /dev/zero
} > "$work/wide.dic"
[ "$(stat -c %s "$work/wide.dic")" = $((104 + 67 * n)) ] || fail "dictionary not of its layout's length"
awk -v n=$n 'BEGIN { for (r = 1; r <= 10; ++r) { line = r % 2; for (v = 2; v <= n; ++v) line = line " " (r * v) % 7; print line } }' \
    > "$work/wide.dat"

start_program "$program" "$work"
wait_for "Enter name of file? " || fail "no data file prompt"
text "wide.dat"; keys Enter
wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt"
text "wide.dic"; keys Enter
wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || fail "dictionary not taken"
text "F"
wait_for_count "Enter name of file? " 2 || fail "no report file prompt"
text "wide.txt"; keys Enter

# --- the marking screen -------------------------------------------------------------
menu_choice 3
wait_for "DEFINE INDIVIDUAL MAIN EFFECTS." || fail "no marking screen"
wait_for "Variables 1 to 88 of 150 (page 1 of 2): <PGUP> and <PGDN> turn the page." || fail "no page line"
row() { screen_text | sed -n "${1}p"; }
[ "$(row 17)" = "  V81       V82       V83       V84       V85       V86       V87       V88" ] \
    || fail "last label row of page 1: '$(row 17)'"
[ -z "$(row 18)$(row 21)" ] || fail "labels below row 17"
[ "$(row 22)" = "Use <RIGHT> or <LEFT> or <UP> or <DOWN> to move the menu pointer." ] || fail "instructions not on row 22"
keys PgDn
wait_for "Variables 89 to 150 of 150 (page 2 of 2)" || fail "PgDn did not turn the page"
[ "$(row 7 | cut -c1-14)" = "  V89       V9" ] || fail "page 2 does not start with V89: '$(row 7)'"
[ "$(row 14 | cut -c1-36)" = "  V145      V146      V147      V148" ] || fail "V145..V150 not on row 14"
# From V89 to V150: seven rows down, five right; mark it. UP from row 7 goes back to page 1.
keys Down Down Down Down Down Down Down Right Right Right Right Right Space
wait_for "#V150" || fail "V150 not marked"
keys Up Up Up Up Up Up Up Up
wait_for "Variables 1 to 88 of 150 (page 1 of 2)" || fail "UP from row 7 did not turn back"
keys Space
wait_for " #V86" || fail "V86 (eight back from V94) not marked on page 1"
keys PgDn
wait_for "Variables 89 to 150 of 150 (page 2 of 2)" || fail "PgDn from page 1"
screen_text | grep -qF "#V150" || fail "V150's mark lost across pages"
keys Escape
wait_for "Data OK? (Y/N)" || fail "no Data OK question"
[ "$(row 24)" = "Data OK? (Y/N)" ] || fail "Data OK not on row 24 alone: '$(row 24)'"
text "Y"
wait_for "DEFINE CONTROL VARIABLES." || fail "no control-variables screen"
keys Escape
wait_for "Data OK? (Y/N)" || fail "no Data OK question (controls)"
text "Y"
wait_for "Enter choice? " 60 || fail "no menu after the automatic run"
report=$(tr -d '\r' < "$work/WIDE.TXT")
grep -qE "^ +SINGLE +V86 " <<<"$report" || fail "V86 not fitted"
grep -qE "^ +SINGLE +V150 " <<<"$report" || fail "V150 not fitted"
[ "$(grep -cE '^ +SINGLE +V' <<<"$report")" = 2 ] || fail "other variables fitted"

# --- the dictionary listing ---------------------------------------------------------
menu_choice 9
wait_for "     MORE" || fail "no MORE box before the listing"
keys Space
wait_for "  19      V19  single" || fail "no first page"
[ "$(row 1 | cut -c1-19)" = "10 records in file." ] || fail "the listing's first line scrolled away: '$(row 1)'"
[ "$(row 4)" = " No  Variable   Type  Contrast Miss'g  Cutpoints" ] || fail "no headings on row 4"
[ -z "$(row 25)" ] || fail "a row on the last line"
screen_text | grep -qF "  20      V20" && fail "V20 shown on page 1"
keys Space
wait_for "  20      V20  single" || fail "no second page"
[ "$(row 6)" = "  20      V20  single" ] || fail "page 2 does not start with V20 on row 6"
[ "$(row 1 | cut -c1-19)" = "10 records in file." ] || fail "page 2 without its first line"
# Pages 3 to 8, a key for each once its page shows: keys typed before a MORE box is
# drawn answer no page.
for ((k = 3; k <= 8; ++k)); do
    before=$(screen_text)
    keys Space
    deadline=$((SECONDS + 10))
    while [ "$(screen_text)" = "$before" ] && (( SECONDS < deadline )); do sleep 0.1; done
    wait_for "MORE" || fail "no MORE box on page $k"
done
wait_for " 150     V150  single" || fail "no last page"
[ "$(row 6)" = " 134     V134  single" ] || fail "last page does not start with V134: '$(row 6)'"
keys Space
quit_program
echo "PASS ($2)"
