# Reference figures of the end-to-end test (aux_reports.sh): the covariance matrix of
# the unconditional fit of CASE on SMOKE and AGEGRP (4 categories, baseline coding) of
# the sample data examples/casectl.dat, by R's glm, in the parameter order of the
# program (SMOKE, AGEGRP(2), AGEGRP(3), AGEGRP(4), CONSTANT): one line per element
# "i j value" of the lower triangle.
# Run from this folder: Rscript sample_covariance.R > sample_covariance.txt
d <- read.table("../../../examples/casectl.dat",
                col.names = c("SET", "CASE", "AGEGRP", "SMOKE", "WEIGHT", "CHOL", "EXPYRS"))
d$AGEGRP <- factor(d$AGEGRP)
fit <- glm(CASE ~ SMOKE + AGEGRP, family = binomial, data = d, control = glm.control(epsilon = 1e-14))
order <- c("SMOKE", "AGEGRP2", "AGEGRP3", "AGEGRP4", "(Intercept)")
v <- vcov(fit)[order, order]
for (i in 1:5) for (j in 1:i) cat(sprintf("%d %d %.8f\n", i, j, v[i, j]))
