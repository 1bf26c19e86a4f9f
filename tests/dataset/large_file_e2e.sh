# A data file of more than 1 MiB in the real program, which reads it in parts (on its
# threads, or on one thread chunk by chunk): every record read, and a fault deep in the
# file stops the program naming its record and variable, or ends the data where it
# lies, as the serial reader does for a small file. Each file is loaded on every thread
# and with BRAXEL_THREADS=1.
source "$(dirname "$0")/../support/tmux.sh"
dir=$(mktemp -d "${TMPDIR:-/tmp}/braxel-large-file.XXXXXX")
trap 'e2e_cleanup; rm -rf "$dir"' EXIT

# make_file NAME RECORDS VARIABLE TEXT: RECORDS records of 10 variables, numerals of 16
# or 17 characters (8000 records: about 1.2 MB); variable VARIABLE of record 7000 is
# TEXT instead (none for VARIABLE 0).
make_file() {
    awk -v records="$2" -v bad="$3" -v text="${4:-}" 'BEGIN {
        for (r = 1; r <= records; ++r) {
            line = r " " (r % 2)
            for (v = 3; v <= 10; ++v) line = line " " (r == 7000 && v == bad ? text : sprintf("%.14f", v + r / 8192))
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

# loads FILE COUNT: the file loads, COUNT records read.
loads() {
    load "$1"
    wait_for "$2 records read" 20 || fail "$1: not $2 records read (threads ${BRAXEL_THREADS:-all})"
    wait_for "Output to Printer, Screen or File? (P/S/F)" || fail "$1: no destination prompt"
    text S
    quit_program
}

# stops FILE LINE...: loading the file ends the program with status 1, every LINE on
# the screen.
stops() {
    local file=$1 t rc
    shift
    load "$file"
    rc=$(wait_exit 20) || fail "$file: program did not end (threads ${BRAXEL_THREADS:-all})"
    [ "$rc" = 1 ] || fail "$file: exit status $rc (threads ${BRAXEL_THREADS:-all})"
    for t in "$@"; do
        screen_text | grep -qF -- "$t" || fail "$file: '$t' not readable after the stop (threads ${BRAXEL_THREADS:-all})"
    done
}

program=$1
name=$(basename "$program")
case $name in
    braxel-large*) beyond=1e309 capacity= ;;
    braxel-soft*) beyond=1e39 capacity=9000 ;;
    *) beyond=1e39 capacity=16000 ;;
esac

make_file good.dat 8000 0
[ "$(wc -c < "$dir/good.dat")" -gt 1048576 ] || fail "the file is not above 1 MiB"
make_file letter.dat 8000 5 1234.56789x1234
make_file beyond.dat 8000 6 "$beyond"
make_file mark.dat 8000 4 $'\x1A'
[ -z "$capacity" ] || make_file over.dat $((capacity + 1)) 0

for threads in "" 1; do
    if [ -n "$threads" ]; then export BRAXEL_THREADS=$threads; else unset BRAXEL_THREADS; fi
    loads good.dat 8000
    # The end-of-file mark ends the data: the records before the one it cuts.
    loads mark.dat 6999
    stops letter.dat "Error detected in reading file." "Only numeric data." "Record # 7000  Variable # 5"
    stops beyond.dat "Error detected in reading file." "Value beyond the range of the program." "Record # 7000  Variable # 6"
    [ -z "$capacity" ] || stops over.dat "PROGRAM ABORTED - ADDITIONAL MEMORY REQUIRED."
done
echo PASS
