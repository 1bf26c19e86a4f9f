#!/bin/bash
# A CSV of 255 columns (the most braxel-large holds) goes through braxel-import: for
# braxel-large it is written and a session fits three of its terms, the last column
# among them, to R's figures; for the classic programs the importer refuses it, naming
# the first column beyond their limit.
#
# R, on the same file (wide.csv as made below):
#   d <- read.csv("wide.csv"); f <- glm(case ~ v1 + v2 + v253, family = binomial, data = d)
#   coef(summary(f))[, 1:2]:  v1 -0.08578384031 (0.2342648643), v2 0.01121925909
#   (0.2110196584), v253 0.10064915301 (0.2164693762), constant -0.40318214775
#   (0.2649673432); -2 log-likelihood 80.48425406.
#
# usage: wide_e2e.sh PROGRAM_PATH PROGRAM_NAME
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$2
importer="$(dirname "$program")/braxel-import"
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-wide.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
export LC_ALL=C

fail() { echo "FAIL: $*" >&2; exit 1; }

awk 'BEGIN {
    line = "id,case"
    for (i = 1; i <= 253; ++i) line = line ",v" i
    print line
    for (k = 1; k <= 60; ++k) {
        line = k "," ((k * 7) % 5 < 2 ? 1 : 0)
        for (i = 1; i <= 253; ++i) line = line "," ((k * 37 + i * 11) % 19 - 9) / 4
        print line
    }
}' > wide.csv

"$importer" --build "$name" --outcome case wide.csv > import.txt 2> errors.txt
status=$?
case $name in
braxel-large)
    [ $status -eq 0 ] || { cat errors.txt >&2; fail "braxel-import failed with status $status"; }
    grep -qF "WIDE: 60 records, 255 variables" import.txt || fail "summary line: $(tail -1 import.txt)"
    printf 'WIDE.DAT\rWIDE.DIC\rFREPORT.TXT\r1\rV1 V2 V253\rxxxx13\rN' > keys.txt
    "$program" < keys.txt > screens.txt 2>&1 || fail "the session ended with status $?"
    for want in "V1 -0.0858 0.2343" "V2 0.0112 0.2110" "V253 0.1006 0.2165" "CONSTANT -0.4032 0.2650"; do
        set -- $want
        awk -v t="$1" -v c="$2" -v s="$3" '($2 == t && $3 == c && $4 == s) || ($1 == t && $2 == c && $3 == s) { found = 1 }
            END { exit !found }' REPORT.TXT || fail "$1: want $2 ($3); report: $(grep -w "$1" REPORT.TXT | head -1)"
    done
    ;;
*)
    [ $status -eq 1 ] || fail "status $status for $name, want 1"
    limit=200
    [ "$name" = braxel-soft ] && limit=150
    grep -qF "wide.csv, line 1, column $((limit + 1)) (v$((limit - 1))): 255 columns are more than the $limit variables of $name" errors.txt \
        || fail "message: $(cat errors.txt)"
    [ ! -e WIDE.DAT ] || fail "WIDE.DAT written for $name"
    ;;
esac
echo "a CSV of 255 columns through braxel-import ($name)"
