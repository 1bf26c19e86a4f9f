#!/bin/bash
# Every command block of README.md that runs a program of build/ works as shown: each of
# its lines, run with bash in a copy of the repository's examples/ (and of the CSV files
# of tests/import/reference/) beside a build/ of the programs under test, ends with
# status 0; run a second time in the same folder it does too, with the same output but
# for its digits (the free memory of the banner, times): a report file left by the
# first run must not bring up an "Overwrite?" that puts the keys out of step; and every
# file it leaves in examples/ is one that .gitignore ignores.
#
# A line that starts with "cd" runs from the top of the copy, any other from examples/
# (as the README says: "From `examples/`"). build/braxel87 in a command is replaced by
# the program under test; braxel-import is the one beside it.
#
# The commands of a block are its lines up to its first empty line; the lines after it,
# or else the code block right after it in the same section when that is no command
# block itself, are what the command writes: its lines (the block's indent
# removed, trailing blanks aside) stand together in the command's standard output, a
# line "..." standing for lines left out. An output block whose first line is a header
# of the --results table the command names shows some of its columns: for braxel87 the
# rows are those of the table, digit for digit (the other programs compute in other
# arithmetic, and their figures are checked against R below).
#
# Blocks that name a program but not one of build/ (the timing of bench/, whose DIR a
# bench script makes) are listed as not run.
#
# R 4.2.2, survival 3.4, for the --results example (examples/study.csv, the 115
# records complete in case, smoking and drinks):
#   d$smoking <- factor(d$smoking, levels = c("none", "past", "present"))
#   clogit(case ~ smoking + drinks + strata(pair), data = d, method = "exact",
#          control = coxph.control(eps = 1e-14, toler.chol = 1e-15, iter.max = 100))
#   coefficients 0.4790850053079125 1.2063952311228132 0.0184389267809552
#   standard errors 0.5067415041627622 0.5565517477138788 0.0383138503860154
# The program's standard errors come from the information of its last cycle, so they
# are compared to 1e-6 relative, the coefficients to 1e-9.
#
# usage: readme_commands.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C.UTF-8
export SHELL=/bin/bash
program=$(realpath "$1")
name=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-readme-commands.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Every block is tried: each fault is told, and the test fails at the end.
failed=0
problem() { echo "FAIL: $*" >&2; failed=1; }

# The copy: examples/ as the repository holds it (its tracked files, where git can say),
# the CSV files of the import tests, and build/ with the programs.
top=$work/top
mkdir -p "$top/examples" "$top/tests/import" "$top/build"
if git -C "$source_dir" ls-files --error-unmatch examples > /dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z examples tests/import/reference | xargs -0 cp --parents -t "$top")
else
    cp -R "$source_dir/examples/." "$top/examples/"
    cp -R "$source_dir/tests/import/reference" "$top/tests/import/"
fi
for p in braxel87 braxel-soft braxel-large braxel-import; do
    [ -x "$(dirname "$program")/$p" ] && ln -s "$(dirname "$program")/$p" "$top/build/$p"
done
ls "$top/examples" | sort > "$work/tracked.txt"

# The code blocks: blocks/N holds block N without its indent (4 blanks, or the fence),
# blocks/index a line "N LINE SECTION" for each.
mkdir "$work/blocks"
awk -v dir="$work/blocks" '
    function finish() {
        if (open) { close(file); print n, start, section > (dir "/index"); open = 0 }
        blank = 0
    }
    function begin(line) { n++; file = dir "/" n; open = 1; start = line; blank = 0 }
    fence && /^```/ { fence = 0; finish(); next }
    fence { print > file; next }
    /^```/ { finish(); fence = 1; begin(NR + 1); previous = ""; next }
    /^    / && (open || previous ~ /^ *$/) {
        if (!open) begin(NR)
        for (; blank > 0; blank--) print "" > file
        print substr($0, 5) > file
        previous = $0; next
    }
    /^ *$/ { if (open) blank++; previous = $0; next }
    { finish(); if (/^#/) section++; previous = $0 }
    END { finish() }
' "$source_dir/README.md"

is_command() { grep -qE '(^|[ /])build/braxel(87|-soft|-large|-import)( |$)' "$1"; }
names_program() { grep -qE '(^|[ /])braxel(87|-soft|-large|-import) ' "$1" && grep -qE '^(cd |printf |\.\./|build/)' "$1"; }

# lines_in OUTPUT EXCERPT: true when the excerpt's lines stand together in the output,
# "..." for any lines between.
lines_in() {
    awk 'NR == FNR { sub(/ +$/, ""); want[++n] = $0; next }
         { sub(/\r$/, ""); sub(/ +$/, ""); line[++m] = $0 }
         function match_from(i, j,    k) {
             for (; i <= n; i++) {
                 if (want[i] == "...") {
                     for (k = j; k <= m + 1; k++) if (match_from(i + 1, k)) return 1
                     return 0
                 }
                 if (j > m || line[j] != want[i]) return 0
                 j++
             }
             return 1
         }
         END { for (s = 1; s <= m; s++) if (match_from(1, s)) exit 0; exit 1 }' "$2" "$1"
}

# csv_columns TABLE HEADER: the rows of TABLE in the columns HEADER names, by name.
csv_columns() {
    python3 - "$1" "$2" <<'EOF'
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], newline="")))
columns = sys.argv[2].split(",")
print(",".join(columns))
for row in rows:
    print(",".join(row[c] for c in columns))
EOF
}

# run_block N PASS: runs each command of block N (its lines up to the first empty one);
# their standard output in out-N-PASS.txt.
run_block() {
    local n=$1 pass=$2 line dir status
    : > "$work/out-$n-$pass.txt"
    while IFS= read -r line; do
        [ -n "$line" ] || break
        [ "$name" = braxel87 ] || line=${line//build\/braxel87/build\/$name}
        case $line in cd\ *) dir=$top ;; *) dir=$top/examples ;; esac
        (cd "$dir" && bash -o pipefail -c "$line" < /dev/null >> "$work/out-$n-$pass.txt" 2> "$work/err.txt")
        status=$?
        if [ "$status" != 0 ]; then
            problem "README.md line $start (run $pass): status $status: $line
$(cat "$work/err.txt")"
            return 1
        fi
    done < "$work/blocks/$n"
}

ran=0
while read -r n start section; do
    block=$work/blocks/$n
    if ! is_command "$block"; then
        if names_program "$block"; then echo "not run (no program of build/): README.md line $start: $(head -1 "$block")"; fi
        continue
    fi
    ran=$((ran + 1))
    run_block "$n" 1 || continue
    run_block "$n" 2 || continue
    cmp -s <(sed 's/[0-9]/9/g' "$work/out-$n-1.txt") <(sed 's/[0-9]/9/g' "$work/out-$n-2.txt") ||
        problem "README.md line $start: run again in the same folder, it writes other screens:
$(diff <(sed 's/[0-9]/9/g' "$work/out-$n-1.txt") <(sed 's/[0-9]/9/g' "$work/out-$n-2.txt") | head -20)"

    # Its output: the block's lines after an empty one, or the next block of the section.
    shown=$work/shown-$n.txt
    sed '1,/^$/d' "$block" > "$shown"
    if [ -s "$shown" ]; then
        next_start=$start
    else
        next=$((n + 1))
        [ -f "$work/blocks/$next" ] || continue
        read -r _ next_start next_section < <(grep "^$next " "$work/blocks/index")
        [ "$next_section" = "$section" ] || continue
        is_command "$work/blocks/$next" && continue
        cp "$work/blocks/$next" "$shown"
    fi
    results=$(grep -oE -- '--results[ =][^ ]+' "$block" | head -1 | sed 's/--results[ =]//')
    header=$(head -1 "$shown")
    if [ -n "$results" ] && [[ $header =~ ^[a-z_]+(,[a-z_]+)+$ ]]; then
        table=$top/examples/$results
        if ! csv_columns "$table" "$header" > "$work/columns.txt" 2> "$work/err.txt"; then
            problem "README.md line $next_start: columns $header not in $results: $(tail -1 "$work/err.txt")"
        elif [ "$name" = braxel87 ] && ! diff <(sed 's/ *$//' "$shown") "$work/columns.txt" > "$work/diff.txt"; then
            problem "README.md line $next_start: the --results excerpt is not what braxel87 writes:
$(cat "$work/diff.txt")"
        fi
    else
        lines_in "$work/out-$n-1.txt" "$shown" ||
            problem "README.md line $next_start: not what the command of line $start writes; it wrote:
$(cat "$work/out-$n-1.txt")"
    fi
done < "$work/blocks/index"
[ "$ran" -gt 0 ] || fail "README.md shows no command of build/"

# The --results example against R, for every program.
table=$top/examples/results.csv
if [ -f "$table" ]; then
    csv_columns "$table" term,coefficient,standard_error | awk -F, '
        BEGIN { b["SMOKING(2)"] = 0.4790850053079125; s["SMOKING(2)"] = 0.5067415041627622
                b["SMOKING(3)"] = 1.2063952311228132; s["SMOKING(3)"] = 0.5565517477138788
                b["DRINKS"] = 0.0184389267809552;     s["DRINKS"] = 0.0383138503860154 }
        function off(x, r) { return (x > r ? x - r : r - x) / r }
        NR > 1 { seen++
                 if (!($1 in b) || off($2, b[$1]) > 1e-9 || off($3, s[$1]) > 1e-6) {
                     print "the --results table differs from R: " $0 " (R: " b[$1] ", " s[$1] ")"; bad = 1 } }
        END { exit bad || seen != 3 }' || problem "the --results example against R"
fi

# Files the commands left in examples/ are ignored by git.
if git -C "$source_dir" rev-parse --git-dir > /dev/null 2>&1; then
    for f in $(ls "$top/examples" | sort | comm -13 "$work/tracked.txt" -); do
        git -C "$source_dir" check-ignore -q --no-index "examples/$f" ||
            problem "the README's commands leave examples/$f, which .gitignore does not ignore"
    done
fi
[ "$failed" = 0 ] || exit 1
echo "ok: $ran command blocks of README.md"
