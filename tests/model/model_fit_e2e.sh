# A model with every kind of term fitted on the sample data (unconditional, to the
# screen): the labels and the coefficients show that the design rows of both coding
# schemes reach the fit. AGEGRP is a baseline factor (cutpoints 1.5 2.5 3.5) and EXPYRS
# a preceding factor (cutpoints 10 20) in the sample dictionary.
#
# Expected figures from R 4 (glm, binomial) on examples/casectl.dat, with the design
# variables built by hand:
#   ag <- cut(AGEGRP, c(-Inf,1.5,2.5,3.5,Inf), labels=FALSE); A <- sapply(1:3, function(f) ag == f+1)
#   ex <- cut(EXPYRS, c(-Inf,10,20,Inf), labels=FALSE);       E <- sapply(1:2, function(f) ex > f)
#   glm(CASE ~ SMOKE + I(CHOL*SMOKE) + E + SMOKE*A + A*CHOL
#             + A[,1]*E[,1] + A[,1]*E[,2] + A[,2]*E[,1] + A[,2]*E[,2] + A[,3]*E[,1] + A[,3]*E[,2])
# (the products as columns, no main effects added), giving estimate and standard error:
expected="
SMOKE 0.0826 1.3172
CHOL*SMOKE 0.0021 0.0056
EXPYRS(2) 0.3934 0.5492
EXPYRS(3) -0.0509 0.5386
SMOKE*AGEGR(2) 0.8522 0.7189
SMOKE*AGEGR(3) 0.7471 0.6616
SMOKE*AGEGR(4) 0.1849 0.7253
AGEGR(2)CHOL 0.0005 0.0031
AGEGR(3)CHOL -0.0012 0.0029
AGEGR(4)CHOL 0.0038 0.0027
AGEGR(2)EXPYR(2) -0.5141 0.8391
AGEGR(2)EXPYR(3) 0.0663 0.8107
AGEGR(3)EXPYR(2) 0.0889 0.7553
AGEGR(3)EXPYR(3) 0.3114 0.7334
AGEGR(4)EXPYR(2) -1.1519 0.7945
AGEGR(4)EXPYR(3) -0.1791 0.8096
CONSTANT -1.5115 0.4367"
source "$(dirname "$0")/../support/tmux.sh"
source "$(dirname "$0")/../support/sample.sh"
program=$1

reach_main_menu "$program" S || fail "main menu not reached"
text "1"; keys Enter
wait_for "Enter variable names using blanks as separators" || fail "no model prompt"
text "SMOKE CHOL*SMOKE EXPYRS SMOKE*AGEGRP AGEGRP*CHOL AGEGRP*EXPYRS"; keys Enter
wait_for "CONSTANT" 30 || fail "no coefficient table"
table=$(screen_text)
while read -r label coef se; do
    [ -z "$label" ] && continue
    echo "$table" | awk -v l="$label" -v c="$coef" -v s="$se" '
        { for (i = 1; i + 2 <= NF; ++i) if ($i == l && $(i+1) == c && $(i+2) == s) found = 1 }
        END { exit !found }' || fail "row $label $coef $se not shown"
done <<< "$expected"
echo "PASS"
