# A data file of more than 1 MiB in the real program (braxel-large reads it in parts on
# its threads, the classic programs serially): every record read, and a bad value deep in
# the file stops the program naming its record and variable, as for a small file.
source "$(dirname "$0")/../support/tmux.sh"
dir=$(mktemp -d "${TMPDIR:-/tmp}/braxel-large-file.XXXXXX")
trap 'e2e_cleanup; rm -rf "$dir"' EXIT

# 8000 records of 10 variables, numerals of 16 or 17 characters: about 1.2 MB.
make_file() {
    awk -v bad="$2" 'BEGIN {
        for (r = 1; r <= 8000; ++r) {
            line = r " " (r % 2)
            for (v = 3; v <= 10; ++v) line = line " " (r == 7000 && v == bad ? "1234.56789x1234" : sprintf("%.14f", v + r / 8192))
            print line
        }
    }' > "$dir/$1"
}

# load FILE: answers the dataset dialogue with ten typed names, CASE the outcome.
load() {
    start_program "$program" "$dir"
    wait_for "Enter name of file? " || fail "no data file prompt for $1"
    text "$1"; keys Enter
    wait_for "Name of dictionary file? ([ENTER] if none) " || fail "no dictionary prompt for $1"
    keys Enter
    wait_for "How many variables in file? " || fail "no count prompt for $1"
    text 10; keys Enter
    local i
    for i in 1 2 3 4 5 6 7 8 9 10; do
        wait_for "$(printf 'Name for variable %4d? ' $i)" || fail "no name prompt $i for $1"
        case $i in 1) text SET ;; 2) text CASE ;; *) text "X$i" ;; esac
        keys Enter
    done
    wait_for "Data Ok? (Y/N)" || fail "no data check for $1"
    text Y
    wait_for "Name for outcome variable? " || fail "no outcome prompt for $1"
    text CASE; keys Enter
    wait_for "Title ?" || fail "no title prompt for $1"
    text "large file"; keys Enter
}

program=$1
make_file good.dat 0
[ "$(wc -c < "$dir/good.dat")" -gt 1048576 ] || fail "the file is not above 1 MiB"
load good.dat
wait_for "8000 records read" 20 || fail "not every record read"
wait_for "Output to Printer, Screen or File? (P/S/F)" || fail "no destination prompt"
text S
quit_program

make_file bad.dat 5
load bad.dat
rc=$(wait_exit 20) || fail "program did not end on the bad value"
[ "$rc" = 1 ] || fail "exit status $rc on the bad value"
for t in "Error detected in reading file." "Only numeric data." "Record # 7000  Variable # 5"; do
    screen_text | grep -qF -- "$t" || fail "'$t' not readable after the stop"
done
echo PASS
