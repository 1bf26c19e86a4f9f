# End to end: --plot FILE writes an SVG forest plot after every fit of a scripted
# session (FILE, then FILE-2.svg, FILE-3.svg), each checked against the printed
# results table of its fit by check_svg.py (well-formed standalone SVG 1.1, one row
# per odds ratio with the table's texts, marks and limits at the logs of the printed
# figures on the axis scale within a pixel, the dashed line at 1 where the axis puts
# it) and rendered to PNG by rsvg-convert without errors.
# Fits: the sample data unconditionally with SMOKE AGEGRP CHOL EXPYRS and with
# SMOKE AGEGRP SMOKE*AGEGRP (design variables of an interaction: no limits), then
# conditionally on the matched sets with SMOKE CHOL; and a small dataset (sep.dat,
# made below) whose X is 1 only in controls, typed with a title full of markup.
# R 4.2.2 on sep.dat, glm(case ~ x + z + w, binomial, maxit = 15): x -15.35 se 604.2,
# running off (maxit = 200, epsilon = 1e-14: -32.35 se 2.1e7), so the plot shows X as
# diverging, with an arrow to the left and no odds ratio; z OR 1.188 (1.018, 1.387),
# w OR 0.467 (0.289, 0.754) (exp of coef and of confint.default at maxit = 15).
# Usage: bash svg_plot.sh PROGRAM_PATH PROGRAM_NAME
set -u
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
if ! command -v python3 > /dev/null; then
    echo "SKIP: python3 is not installed; the SVG files cannot be checked"
    exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/braxel-svg.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$here/../../examples/casectl.dat" "$here/../../examples/CaseCtl.dic" "$work/"
cd "$work"
export LANG=C
unset BRAXEL_EXTENDED

render() {
    if ! command -v rsvg-convert > /dev/null; then
        echo "SKIP rendering: rsvg-convert (Debian librsvg2-bin) is not installed"
        return 0
    fi
    rsvg-convert -o "${1%.svg}.png" "$1" 2> render.err || fail "rsvg-convert failed on $1: $(cat render.err)"
    [ ! -s render.err ] || fail "rsvg-convert reported on $1: $(cat render.err)"
    [ -s "${1%.svg}.png" ] || fail "no PNG from $1"
}

# Reports to REPORT.TXT (file names are typed in upper case); the results screens of each fit: estimates, odds ratios (the
# third screen waits for no key with a file destination). Choice 5, 6, SET, 8: the
# conditional method.
printf 'casectl.dat\rcasectl.dic\rFreport.txt\r1\rSMOKE AGEGRP CHOL EXPYRS\r\r\r\r1\rSMOKE AGEGRP SMOKE*AGEGRP\r\r\r\r5\r6SET\r81\rSMOKE CHOL\r\r\r\r13\rN' |
    "$program" --plot fit.svg > session.out 2> session.err
rc=$?
[ "$rc" = 0 ] || fail "exit status $rc: $(cat session.err)"
for f in fit.svg fit-2.svg fit-3.svg; do [ -s "$f" ] || fail "$f not written"; done
[ ! -e fit-4.svg ] || fail "a plot for a fit that did not happen"
ls -a | grep -q '^\.fit' && fail "a temporary file was left: $(ls -a)"
title="SAMPLE MATCHED CASE-CONTROL STUDY, 1:3 SETS MATCHED ON AGE"
python3 "$here/check_svg.py" fit.svg REPORT.TXT 1 --title "$title" || fail "fit.svg"
python3 "$here/check_svg.py" fit-2.svg REPORT.TXT 2 || fail "fit-2.svg"
python3 "$here/check_svg.py" fit-3.svg REPORT.TXT 3 || fail "fit-3.svg"
grep -qF 'MODEL: SMOKE AGEGRP SMOKE*AGEGRP' fit-2.svg || fail "no model line in fit-2.svg"
grep -qF 'CONDITIONAL LOGISTIC REGRESSION, MATCHED SETS BY SET' fit-3.svg || fail "no method line in fit-3.svg"
if command -v xmllint > /dev/null; then
    xmllint --noout --nonet fit.svg fit-2.svg fit-3.svg || fail "xmllint refused a plot"
fi
for f in fit.svg fit-2.svg fit-3.svg; do render "$f"; done

# Separation, ND and a title that must be escaped.
awk 'BEGIN { for (i = 0; i < 60; i++) { c = (i % 3 == 0); x = (!c && i % 4 == 1);
      z = 50 + 8 * c + (i * 37 % 21) - 10; w = 20 - 3 * c + (i * 11 % 9) - 4;
      print c, x, z, w } }' > sep.dat
sep_title='A&B <SEP> "Q"'
printf 'sep.dat\r\r4\rCASE\rX\rZ\rW\rYCASE\r%s\rFsep.txt\r1\rX Z W\r\r\r\r13\rN' "$sep_title" |
    "$program" --plot=sep.svg > sep.out 2> sep.err || fail "sep session: $(cat sep.err)"
python3 "$here/check_svg.py" sep.svg SEP.TXT 1 --title "$sep_title" --diverging X || fail "sep.svg"
render sep.svg

# --plot without a file name; a plot that cannot be written is told, the run goes on.
"$program" --plot < /dev/null > none.out 2> none.err
rc=$?
[ "$rc" = 2 ] || fail "--plot without a name: exit status $rc"
grep -qF -- "--plot needs an argument" none.err || fail "no message for --plot alone: $(cat none.err)"
printf 'casectl.dat\rcasectl.dic\rS1\rSMOKE\r\r\r\r 13\rN' |
    "$program" --plot missing/fit.svg > lost.out 2> lost.err
rc=$?
[ "$rc" = 0 ] || fail "unwritable plot: exit status $rc: $(cat lost.err)"
grep -qF "Cannot write the plot to missing/fit.svg." lost.out || fail "unwritable plot not told"
[ ! -e missing ] || fail "a folder was made for the plot"
echo "PASS"
