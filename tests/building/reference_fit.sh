#!/bin/bash
# A conditional fit of matched data with missing codes, a factor in preceding coding and
# two continuous terms agrees with survival::clogit (exact method) at every printed
# decimal. reference/reference.R made the data and the figures; here the program runs on
# scripted keys: the factor is defined by dialogue, choice 7 of the parameters menu finds
# the codes 9 (SMK) and 99 (WT), choice 6 switches to the conditional method, the model is
# fitted with the report going to a file, and a second fit of AGE alone then shows that
# all records are active again.
#
# usage: reference_fit.sh PROGRAM_PATH PROGRAM_NAME
set -u
export LC_ALL=C.UTF-8
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-reference.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$here/reference/matched.dat" "$work/"
cd "$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

keys='matched.dat\r\r5\rSET\rCASE\rAGE\rSMK\rWT\rYCASE\rREFERENCE\rFfit.txt\r'
keys+='6\rSMK\r4\r1\r2\r3\r2\r'         # SMK: 4 categories, cutpoints 1 2 3, preceding
keys+='5\r7 6SET\r8'                     # all-nines codes (a key after their list), conditional on SET
keys+='1\rSMK AGE WT\r   '               # the fit; three MORE boxes on the screen
keys+='1\rAGE\r   13\rN'                   # a model without missing codes, then the end
printf "$keys" | "$program" > screens.txt 2> errors.txt
status=$?
[ "$status" -eq 0 ] || { cat errors.txt >&2; fail "exit status $status"; }
[ -f FIT.TXT ] || fail "no report file"
tr -d '\r' < FIT.TXT > report.txt

# The coefficient rows follow the dashes line of the table, one per parameter.
rows=$(awk '/^ *-------- +---- +------/ { table = 1; next } table && NF == 0 { exit } table' report.txt)
[ "$(wc -l <<<"$rows")" -eq 4 ] || fail "expected 4 parameter rows in the first report"
checked=0
while read -r kind a b c d e f g h; do
    case $kind in
    records)
        grep -qxF "RECORDS IN ANALYSIS .........             $a" report.txt \
            || fail "records in analysis: expected $a"
        ;;
    parameter)
        row=$(sed -n "${a}p" <<<"$rows")
        read -r _ _ coef se z p or lower upper _ <<<"$row"
        got="$coef $se $z $p $or $lower $upper"
        want="$b $c $d $e $f $g $h"
        [ "$got" = "$want" ] || fail "parameter $a: got '$got', expected '$want'"
        ;;
    loglik1) grep -qE "^LOG-LIKELIHOOD \(CYCLE  1\) = +$a\$" report.txt || fail "cycle 1 log-likelihood: expected $a" ;;
    loglik) grep -qE "^LOG-LIKELIHOOD \(CYCLE +[0-9]+\) = +$a\$" report.txt || fail "final log-likelihood: expected $a" ;;
    minus2loglik) grep -qE "^-2\*MAXIMIZED LOG-LIKELIHOOD= +$a\$" report.txt || fail "-2 log-likelihood: expected $a" ;;
    score) grep -qE "^SCORE +$a +$b +$c\$" report.txt || fail "score test: expected $a $b $c" ;;
    ratio) grep -qE "^LIKELIHOOD RATIO +$a +$b +$c\$" report.txt || fail "likelihood-ratio test: expected $a $b $c" ;;
    *) fail "unknown figure $kind" ;;
    esac
    checked=$((checked + 1))
done < "$here/reference/figures.txt"
[ "$checked" -eq 10 ] || fail "only $checked figures checked"

grep -qF "ANALYSIS (LIKELIHOOD)........     CONDITIONAL" report.txt || fail "not a conditional fit"
grep -qF "MATSET ......................       SET" report.txt || fail "run header without the matched-set variable"
# After the fit every record is active again: the second fit uses all of them.
[ "$(grep -c '^RECORDS IN ANALYSIS' report.txt)" -eq 2 ] || fail "expected two reports"
grep -qxF "RECORDS IN ANALYSIS .........             147" report.txt \
    || fail "record count not restored after the fit"
echo "reference fit agrees ($2)"
