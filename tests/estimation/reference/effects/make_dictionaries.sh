# Writes the dictionaries of the two datasets of reference.R with a scripted session of
# the program (run once after reference.R; the files are kept):
#     bash make_dictionaries.sh ../../../../build/braxel87
# BIRTHWT.DIC: LOW AGE LWT RACE SMOKE, outcome LOW, RACE a factor of 3 categories
#              (cutpoints 1.5 2.5, baseline coding).
# INFERT.DIC:  STRATUM CASE SPONT INDUCED AGE, outcome CASE, INDUCED a factor of 3
#              categories (cutpoints 0.5 1.5, baseline coding).
set -eu
program=$(realpath "$1")
cd "$(dirname "$0")"
rm -f BIRTHWT.DIC INFERT.DIC
printf 'birthwt.dat\r\r5\rLOW\rAGE\rLWT\rRACE\rSMOKE\rYLOW\rMASS BIRTHWT\rS6\rRACE\r3\r1.5\r2.5\r1\r10\rbirthwt.dic\r13\rN' |
    "$program" > /dev/null
printf 'infert.dat\r\r5\rSTRATUM\rCASE\rSPONT\rINDUCED\rAGE\rYCASE\rINFERT\rS6\rINDUCED\r3\r0.5\r1.5\r1\r10\rinfert.dic\r13\rN' |
    "$program" > /dev/null
ls -l BIRTHWT.DIC INFERT.DIC
