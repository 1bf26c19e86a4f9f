# Brings the real program to its main menu on the sample dataset of examples/.
# Source tests/support/tmux.sh first, then this file:
#
#   source "$(dirname "$0")/../support/tmux.sh"
#   source "$(dirname "$0")/../support/sample.sh"
#   reach_main_menu "$1" S            # reports to the screen
#   reach_main_menu "$1" F out.txt    # reports to the file out.txt in $SAMPLE_DIR
#
# SAMPLE_DIR is a fresh copy of examples/ (removed at exit): casectl.dat (400 records of
# SET CASE AGEGRP SMOKE WEIGHT CHOL EXPYRS, 100 matched sets, WEIGHT 999 = missing) and
# its dictionary CaseCtl.dic (outcome CASE, matched sets SET, AGEGRP and EXPYRS factors).
# The names are typed in upper case, so both files are found case-insensitively.

SAMPLE_SOURCE="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples" && pwd)"
SAMPLE_DIR="$(mktemp -d "${TMPDIR:-/tmp}/braxel-sample.XXXXXX")"
cp -R "$SAMPLE_SOURCE"/. "$SAMPLE_DIR"/

sample_cleanup() { e2e_cleanup; rm -rf "$SAMPLE_DIR"; }
trap sample_cleanup EXIT

# reach_main_menu PROGRAM S|P|F [FILE]: starts PROGRAM in SAMPLE_DIR, loads the sample
# data with its dictionary, chooses the screen (S), the printer (P) or FILE (F) for
# reports and waits for the main menu.
reach_main_menu() {
    local program=$1 destination=$2 file=${3:-}
    start_program "$program" "$SAMPLE_DIR" || return 1
    wait_for "Enter name of file? " || return 1
    text "casectl.dat"; keys Enter
    wait_for "Name of dictionary file? ([ENTER] if none) " || return 1
    text "casectl.dic"; keys Enter
    # A prompt answered by one key ends in a blank that the pane capture trims.
    wait_for "Output to Printer, Screen or File? (P/S/F)" 20 || return 1
    if [ "$destination" = F ]; then
        text "F"
        wait_for_count "Enter name of file? " 2 || return 1
        text "$file"; keys Enter
    else
        text "$destination"
    fi
    wait_for "Enter choice? " 20 || return 1
}
