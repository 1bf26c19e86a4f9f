# Reference figures of the estimation tests, from R's glm (binomial) and
# survival::clogit (exact conditional likelihood). Run in this folder:
#     Rscript reference.R > figures.txt
# Each model is written as lines "MODEL KEY [INDEX] VALUE": coef and se per parameter in
# the program's parameter order (terms first, the constant last), ll0 the log-likelihood
# at the start (coefficients 0, the constant at the log odds), ll the maximised
# log-likelihood, score the score statistic at the start and lr the likelihood-ratio
# statistic.
suppressPackageStartupMessages(library(survival))

emit <- function(model, coef, se, ll0, ll, score) {
  for (i in seq_along(coef)) cat(sprintf("%s coef %d %.12f\n", model, i, coef[i]))
  for (i in seq_along(se)) cat(sprintf("%s se %d %.12f\n", model, i, se[i]))
  cat(sprintf("%s ll0 %.12f\n%s ll %.12f\n%s score %.12f\n%s lr %.12f\n",
              model, ll0, model, ll, model, score, model, 2 * (ll - ll0)))
}

unconditional <- function(model, formula, d) {
  fit <- glm(formula, family = binomial, data = d, control = glm.control(epsilon = 1e-14, maxit = 100))
  null <- glm(case ~ 1, family = binomial, data = d)
  b <- coef(fit)
  s <- sqrt(diag(vcov(fit)))
  p <- length(b)
  order <- c(seq_len(p)[-1], 1)   # the constant last
  score <- if (p > 1) anova(null, fit, test = "Rao")$Rao[2] else 0
  emit(model, b[order], s[order], as.numeric(logLik(null)), as.numeric(logLik(fit)), score)
}

conditional <- function(model, formula, d) {
  fit <- clogit(formula, data = d, method = "exact", control = coxph.control(eps = 1e-10, iter.max = 100))
  b <- coef(fit)
  s <- sqrt(diag(vcov(fit)))
  emit(model, b, s, fit$loglik[1], fit$loglik[2], summary(fit)$sctest[["test"]])
}

u <- read.table("unmatched.dat", col.names = c("case", "age", "lwt", "smoke", "race"))
u$d2 <- as.numeric(u$race == 2)          # baseline coding: category 1 is the reference
u$d3 <- as.numeric(u$race == 3)
u$p2 <- as.numeric(u$race >= 2)          # preceding coding: each category against the one before
u$p3 <- as.numeric(u$race >= 3)

unconditional("U1", case ~ age + lwt + smoke, u)
unconditional("U2", case ~ age + d2 + d3, u)
unconditional("U3", case ~ age + p2 + p3, u)
unconditional("U4", case ~ age + smoke + d2 + d3 + I(smoke * d2) + I(smoke * d3), u)
unconditional("U5", case ~ 1, u)
unconditional("U6", case ~ smoke + I(d2 * lwt) + I(d3 * lwt), u)

read_sets <- function(file) {
  d <- read.table(file, col.names = c("set", "case", "expo", "dose", "group"))
  d$g2 <- as.numeric(d$group == 2)
  d$g3 <- as.numeric(d$group == 3)
  d$q2 <- as.numeric(d$group >= 2)
  d$q3 <- as.numeric(d$group >= 3)
  d
}
pairs <- read_sets("pairs.dat")
onetom <- read_sets("onetom.dat")
several <- read_sets("several.dat")

conditional("P1", case ~ expo + dose + strata(set), pairs)
conditional("M1", case ~ expo + dose + g2 + g3 + strata(set), onetom)
conditional("K1", case ~ expo + dose + strata(set), several)
conditional("K2", case ~ expo + q2 + q3 + I(expo * q2) + I(expo * q3) + strata(set), several)
conditional("K3", case ~ dose + g2 + g3 + I(g2 * dose) + I(g3 * dose) + strata(set), several)
