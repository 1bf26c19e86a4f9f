# Reference figures of the per-record diagnostics, the score test of added terms and
# the information criteria. Run in this folder:
#     Rscript diagnostics.R > diagnostics.txt
# It also writes several_shuffled.dat (the records of several.dat in a fixed random
# order, so that the program has to order them by set and keep their record numbers).
#
# Lines:
#   MODEL rec RECORD SET OUTCOME ETA FITTED PEARSON DEVIANCE LEVERAGE COOK DCHISQ DDEV DBETA
#     (NA where a figure does not exist: the deviance figures of a conditional fit, every
#     residual of a set of cases only or controls only)
#   MODEL aic VALUE / MODEL bic VALUE N / MODEL k K
#   TEST score VALUE DF P / TEST lr VALUE DF P
suppressPackageStartupMessages(library(survival))
options(digits = 17)

g <- function(x) ifelse(is.na(x), "NA", sprintf("%.17g", x))

# ---- Unconditional: glm's own diagnostics ----------------------------------------
u <- read.table("unmatched.dat", col.names = c("case", "age", "lwt", "smoke", "race"))
u$d2 <- as.numeric(u$race == 2)
u$d3 <- as.numeric(u$race == 3)
ctl <- glm.control(epsilon = 1e-14, maxit = 100)

unconditionalRecords <- function(name, fit) {
  h <- hatvalues(fit)
  rp <- residuals(fit, type = "pearson")
  rd <- residuals(fit, type = "deviance")
  cook <- cooks.distance(fit)
  dchi <- rp^2 / (1 - h)
  ddev <- rd^2 + rp^2 * h / (1 - h)
  dbeta <- rp^2 * h / (1 - h)^2
  eta <- predict(fit, type = "link")
  mu <- fitted(fit)
  y <- fit$y
  for (i in seq_along(h))
    cat(name, "rec", i, "NA", y[i], g(eta[i]), g(mu[i]), g(rp[i]), g(rd[i]), g(h[i]), g(cook[i]),
        g(dchi[i]), g(ddev[i]), g(dbeta[i]), "\n")
  k <- length(coef(fit))
  cat(name, "aic", g(AIC(fit)), "\n")
  cat(name, "bic", g(BIC(fit)), nobs(fit), "\n")
  cat(name, "k", k, "\n")
}

u1 <- glm(case ~ age + lwt + smoke, family = binomial, data = u, control = ctl)
unconditionalRecords("U1", u1)

# The score test of added terms: anova(small, big, test = "Rao"), beside the LR test.
addedTest <- function(name, small, big) {
  a <- anova(small, big, test = "Rao")
  cat(name, "score", g(a$Rao[2]), a$Df[2], g(a[["Pr(>Chi)"]][2]), "\n")
  cat(name, "lr", g(a$Deviance[2]), a$Df[2], g(pchisq(a$Deviance[2], a$Df[2], lower.tail = FALSE)), "\n")
}
addedTest("UA1", glm(case ~ age + lwt, family = binomial, data = u, control = ctl), u1)
u2small <- glm(case ~ age, family = binomial, data = u, control = ctl)
u2 <- glm(case ~ age + d2 + d3, family = binomial, data = u, control = ctl)
addedTest("UA2", u2small, u2)
cat("U2", "aic", g(AIC(u2)), "\n")
cat("U2", "bic", g(BIC(u2)), nobs(u2), "\n")

# ---- Conditional: written out from the exact conditional likelihood -----------------
# A set of n records with m cases: pi_j = P(record j is a case | the set, m cases), by
# enumerating every choice of m records (combn), independently of any recursion (the
# one set too large to list is summed by the plain recursion, the set less each record
# summed again).
# r_j = (y_j - pi_j) / sqrt(pi_j); h_j = pi_j (x_j - xbar)' V (x_j - xbar),
# xbar = sum pi_j x_j / m, V = vcov(clogit); Cook's distance = delta-beta / k.
cctl <- coxph.control(eps = 1e-14, iter.max = 100, toler.chol = 1e-15)

conditionalRecords <- function(name, fit, d, X, record) {
  b <- coef(fit)
  V <- vcov(fit)
  k <- length(b)
  eta <- as.vector(X %*% b)
  sets <- unique(d$set)
  setIndex <- match(d$set, sort(sets))
  out <- data.frame(record = record, set = d$set, y = d$case, eta = eta, pi = NA, rp = NA, h = NA)
  for (s in sets) {
    rows <- which(d$set == s)
    n <- length(rows)
    m <- sum(d$case[rows])
    if (m == 0 || m == n) { out$pi[rows] <- d$case[rows]; next }
    if (choose(n, m) <= 1e5) {
      choices <- combn(n, m)
      w <- apply(choices, 2, function(ch) exp(sum(eta[rows[ch]])))
      pi <- sapply(seq_len(n), function(j) sum(w[apply(choices, 2, function(ch) j %in% ch)]) / sum(w))
    } else {
      # Too many choices to list (75 records, 6 cases): E_k by the plain recursion
      # E_k(1..i) = E_k(1..i-1) + e_i E_{k-1}(1..i-1), once for the set and once for the
      # set less each record.
      e <- exp(eta[rows] - max(eta[rows]))
      esp <- function(v, k) { E <- c(1, rep(0, k)); for (x in v) E[2:(k + 1)] <- E[2:(k + 1)] + x * E[1:k]; E[k + 1] }
      pi <- sapply(seq_len(n), function(j) e[j] * esp(e[-j], m - 1) / esp(e, m))
    }
    xbar <- colSums(pi * X[rows, , drop = FALSE]) / m
    for (j in seq_len(n)) {
      cj <- X[rows[j], ] - xbar
      out$pi[rows[j]] <- pi[j]
      out$rp[rows[j]] <- (d$case[rows[j]] - pi[j]) / sqrt(pi[j])
      out$h[rows[j]] <- pi[j] * as.numeric(t(cj) %*% V %*% cj)
    }
  }
  dchi <- out$rp^2 / (1 - out$h)
  dbeta <- out$rp^2 * out$h / (1 - out$h)^2
  for (i in seq_len(nrow(out)))
    cat(name, "rec", out$record[i], out$set[i], out$y[i], g(out$eta[i]), g(out$pi[i]), g(out$rp[i]), "NA",
        g(out$h[i]), g(dbeta[i] / k), g(dchi[i]), "NA", g(dbeta[i]), "\n")
  informative <- sum(tapply(d$case, d$set, function(y) any(y == 1) && any(y == 0)))
  ll <- fit$loglik[2]
  cat(name, "aic", g(-2 * ll + 2 * k), "\n")
  # R's BIC of a clogit fit takes n = its events (the cases); the program takes the
  # informative sets, as here.
  cat(name, "bic", g(-2 * ll + k * log(informative)), informative, "\n")
  cat(name, "k", k, "\n")
  cat("#", name, "R's BIC(fit), n = the cases:", g(BIC(fit)), nobs(fit), "\n")
  cat("#", name, "R's AIC(fit):", g(AIC(fit)), "\n")
}

readSets <- function(file) {
  d <- read.table(file, col.names = c("set", "case", "expo", "dose", "group"))
  d$g2 <- as.numeric(d$group == 2)
  d$g3 <- as.numeric(d$group == 3)
  d
}
several <- readSets("several.dat")
set.seed(1984)
shuffled <- several[sample(nrow(several)), ]
write.table(shuffled[, c("set", "case", "expo", "dose", "group")], "several_shuffled.dat",
            row.names = FALSE, col.names = FALSE)
shuffled <- readSets("several_shuffled.dat")
k1 <- clogit(case ~ expo + dose + strata(set), data = shuffled, method = "exact", control = cctl)
conditionalRecords("K1", k1, shuffled, cbind(shuffled$expo, shuffled$dose), seq_len(nrow(shuffled)))

onetom <- readSets("onetom.dat")
m1 <- clogit(case ~ expo + dose + g2 + g3 + strata(set), data = onetom, method = "exact", control = cctl)
conditionalRecords("M1", m1, onetom, cbind(onetom$expo, onetom$dose, onetom$g2, onetom$g3), seq_len(nrow(onetom)))

# The score test of terms added to a conditional model: the score test of the bigger
# model at the smaller one's estimates, the added coefficients 0 (coxph with that init
# and no iteration), beside the likelihood-ratio test.
conditionalAdded <- function(name, small, bigFormula, d, added) {
  init <- c(coef(small), rep(0, added))
  at <- coxph(bigFormula, data = d, method = "exact", init = init, control = coxph.control(iter.max = 0))
  big <- coxph(bigFormula, data = d, method = "exact", control = cctl)
  lr <- 2 * (big$loglik[2] - small$loglik[2])
  cat(name, "score", g(at$score), added, g(pchisq(at$score, added, lower.tail = FALSE)), "\n")
  cat(name, "lr", g(lr), added, g(pchisq(lr, added, lower.tail = FALSE)), "\n")
}
# clogit's formula for coxph: the strata and a constant time.
shuffled$time <- 2 - shuffled$case
onetom$time <- 2 - onetom$case
k1small <- coxph(Surv(time, case) ~ expo + strata(set), data = shuffled, method = "exact", control = cctl)
conditionalAdded("KA1", k1small, Surv(time, case) ~ expo + dose + strata(set), shuffled, 1)
m1small <- coxph(Surv(time, case) ~ expo + strata(set), data = onetom, method = "exact", control = cctl)
conditionalAdded("MA1", m1small, Surv(time, case) ~ expo + dose + g2 + g3 + strata(set), onetom, 3)
