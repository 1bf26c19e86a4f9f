# Writes calendar.dat (CASE YEAR, a calendar year 1990-2001) and prints the reference
# figures of the fits whose covariate lies far from zero. Run in this folder:
#     Rscript calendar.R > calendar.txt
# Lines "MODEL KEY [INDEX] VALUE" as in figures.txt: YALL uses every record, Y9496 the
# records of 1994 to 1996 only; the constant is the last parameter.
set.seed(29)
n <- 400
year <- sample(1990:2001, n, replace = TRUE)
case <- rbinom(n, 1, plogis(-383.2 + 0.192 * year))
d <- data.frame(case, year)
write.table(d, "calendar.dat", row.names = FALSE, col.names = FALSE, quote = FALSE)

emit <- function(model, d) {
  fit <- glm(case ~ year, family = binomial, data = d, control = glm.control(epsilon = 1e-14, maxit = 100))
  null <- glm(case ~ 1, family = binomial, data = d)
  b <- coef(fit)[c(2, 1)]
  s <- sqrt(diag(vcov(fit)))[c(2, 1)]
  z <- b / s
  for (i in 1:2) cat(sprintf("%s coef %d %.12f\n%s se %d %.12f\n%s p %d %.12f\n", model, i, b[i],
                             model, i, s[i], model, i, 2 * pnorm(-abs(z[i]))))
  # The score statistic at the null fit, U^2 / (pi (1 - pi) sum (x - mean x)^2), in closed
  # form: anova(test = "Rao") gives 39.27124 where the exact value is 39.27111.
  pbar <- mean(d$case)
  score <- sum((d$case - pbar) * d$year)^2 / (pbar * (1 - pbar) * sum((d$year - mean(d$year))^2))
  cat(sprintf("%s ll0 %.12f\n%s ll %.12f\n%s score %.12f\n%s records %d\n", model, logLik(null),
              model, logLik(fit), model, score, model, nrow(d)))
}
emit("YALL", d)
emit("Y9496", d[d$year >= 1994 & d$year <= 1996, ])
