# Reference figures for the end-to-end test of automatic mode on examples/casectl.dat
# (SET CASE AGEGRP SMOKE WEIGHT CHOL EXPYRS): the model SMOKE WEIGHT that automatic mode
# builds for main effect SMOKE with control WEIGHT, unconditional, by R's glm.
# Run: Rscript sample.R > sample.txt
d <- read.table("../../../../examples/casectl.dat",
                col.names = c("SET", "CASE", "AGEGRP", "SMOKE", "WEIGHT", "CHOL", "EXPYRS"))
s <- summary(glm(CASE ~ SMOKE + WEIGHT, binomial, d))$coefficients
for (term in rownames(s)) cat(sprintf("%s %.4f %.4f\n", term, s[term, 1], s[term, 2]))
