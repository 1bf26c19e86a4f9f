# Reference figures of the end-to-end test (fit_report.sh): unconditional fits of the
# sample data examples/casectl.dat, printed at the decimals of the results report.
# Run from this folder: Rscript sample_fits.R > sample_fits.txt
d <- read.table("../../../examples/casectl.dat",
                col.names = c("SET", "CASE", "AGEGRP", "SMOKE", "WEIGHT", "CHOL", "EXPYRS"))
d$AGEGRP <- factor(d$AGEGRP)   # cutpoints 1.5 2.5 3.5, baseline coding: category 1 is the base

null <- glm(CASE ~ 1, family = binomial, data = d)
a <- glm(CASE ~ SMOKE + AGEGRP, family = binomial, data = d)
b <- glm(CASE ~ SMOKE + AGEGRP + CHOL, family = binomial, data = d)

z <- qnorm(0.975)
show <- function(name, fit) {
  s <- summary(fit)$coefficients
  for (i in seq_len(nrow(s))) {
    b <- s[i, 1]; se <- s[i, 2]
    cat(sprintf("%s %s coef %.4f se %.4f z %.4f p %.4f or %.3f lower %.3f upper %.3f\n", name,
                rownames(s)[i], b, se, b / se, 2 * pnorm(-abs(b / se)), exp(b),
                exp(b - 1.96 * se), exp(b + 1.96 * se)))
  }
  ll <- as.numeric(logLik(fit))
  lr <- 2 * (ll - as.numeric(logLik(null)))
  df <- length(coef(fit)) - 1
  score <- anova(null, fit, test = "Rao")$Rao[2]
  cat(sprintf("%s ll0 %.4f ll %.4f m2ll %.4f\n", name, as.numeric(logLik(null)), ll, -2 * ll))
  cat(sprintf("%s score %.4f df %d p %.4f\n", name, score, df, pchisq(score, df, lower.tail = FALSE)))
  cat(sprintf("%s lr %.4f df %d p %.4f\n", name, lr, df, pchisq(lr, df, lower.tail = FALSE)))
  lr
}
lra <- show("A", a)
lrb <- show("B", b)
cat(sprintf("B added %.4f df 1 p %.4f\n", lrb - lra, pchisq(lrb - lra, 1, lower.tail = FALSE)))
