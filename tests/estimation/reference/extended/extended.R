# Reference figures of the additional statistics (extended_test.cpp), computed here
# without the program: glm and survival::clogit(method = "exact") for the fits, the
# profile limits by refitting with the coefficient held in an offset and uniroot (with
# MASS's confint() printed beside them for the unconditional fits), Wald tests of terms
# from vcov, likelihood-ratio tests by refitting without the term's columns, the
# c-statistic from the Wilcoxon statistic with DeLong's standard error, Hosmer-Lemeshow
# written out, and Firth's penalised likelihood by a Newton iteration written out below.
# Run in this folder:  Rscript extended.R > figures.txt
# Lines: MODEL KEY [INDEX] VALUE; parameters in the program's order (the constant last).
# The limits are taken at the exact quantiles of the level: z = qnorm(0.975) for 95 %,
# and the profile limits where the likelihood-ratio statistic reaches q = qchisq(0.95, 1)
# (= z^2). The limits of U1, C1 and S1 and the c-statistic of U1 are repeated at 90 % and
# 99 % at the end, as models U1@90, U1@99 and so on.
suppressPackageStartupMessages({ library(survival); library(MASS) })
z <- qnorm(0.975)
q <- qchisq(0.95, 1)

out <- function(model, key, i, v) {
  if (is.na(i)) cat(sprintf("%s %s %.10f\n", model, key, v))
  else cat(sprintf("%s %s %d %.10f\n", model, key, i, v))
}

# ---- unconditional: log-likelihood with column j held at b (offset)
ll_glm <- function(X, y, keep, off = 0) {
  if (length(keep) == 0) return(sum(dbinom(y, 1, plogis(off), log = TRUE)))
  f <- glm.fit(X[, keep, drop = FALSE], y, offset = off + rep(0, length(y)), family = binomial(),
               control = glm.control(epsilon = 1e-14, maxit = 200))
  -f$deviance / 2
}
profile_glm <- function(X, y, j, bhat, se, llmax) {
  g <- function(b) 2 * (llmax - ll_glm(X, y, seq_len(ncol(X))[-j], b * X[, j])) - q
  c(uniroot(g, c(bhat - 10 * se, bhat), tol = 1e-12)$root,
    uniroot(g, c(bhat, bhat + 10 * se), tol = 1e-12)$root)
}
# ---- conditional (exact): log-likelihood at beta, and with column j held at b
ll_clogit <- function(X, d, keep, off) {
  dd <- data.frame(case = d$case, set = d$set, off = off)
  if (length(keep) == 0) {
    f <- coxph(Surv(rep(1, nrow(dd)), case) ~ offset(off) + strata(set), data = dd, method = "exact")
    return(f$loglik[1])
  }
  Xk <- X[, keep, drop = FALSE]
  f <- coxph(Surv(rep(1, nrow(dd)), case) ~ Xk + offset(off) + strata(set), data = dd, method = "exact",
             control = coxph.control(eps = 1e-12, iter.max = 200))
  f$loglik[2]
}
profile_clogit <- function(X, d, j, bhat, se, llmax) {
  g <- function(b) 2 * (llmax - ll_clogit(X, d, seq_len(ncol(X))[-j], b * X[, j])) - q
  c(uniroot(g, c(bhat - 10 * se, bhat), tol = 1e-12)$root,
    uniroot(g, c(bhat, bhat + 10 * se), tol = 1e-12)$root)
}

term_tests <- function(model, b, V, terms, llfun, llmax) {
  for (k in seq_along(terms)) {
    idx <- terms[[k]]
    w <- as.numeric(t(b[idx]) %*% solve(V[idx, idx]) %*% b[idx])
    lr <- 2 * (llmax - llfun(idx))
    out(model, "wald", k, w); out(model, "waldp", k, pchisq(w, length(idx), lower.tail = FALSE))
    out(model, "lr", k, lr); out(model, "lrp", k, pchisq(lr, length(idx), lower.tail = FALSE))
  }
}

discrimination <- function(model, p, y) {
  n1 <- sum(y == 1); n0 <- sum(y == 0)
  w <- wilcox.test(p[y == 1], p[y == 0], exact = FALSE)$statistic
  auc <- as.numeric(w) / (n1 * n0)
  v10 <- sapply(p[y == 1], function(s) mean((p[y == 0] < s) + 0.5 * (p[y == 0] == s)))
  v01 <- sapply(p[y == 0], function(s) mean((p[y == 1] > s) + 0.5 * (p[y == 1] == s)))
  se <- sqrt(var(v10) / n1 + var(v01) / n0)
  out(model, "c", NA, auc); out(model, "clower", NA, max(0, auc - z * se)); out(model, "cupper", NA, min(1, auc + z * se))
  # Hosmer-Lemeshow: groups cut at the deciles (quantile type 7), right-closed, ties together
  br <- unique(quantile(p, probs = seq(0, 1, 0.1), type = 7))
  g <- cut(p, breaks = br, include.lowest = TRUE)
  o1 <- tapply(y, g, sum); e1 <- tapply(p, g, sum); nn <- tapply(y, g, length)
  keep <- !is.na(nn)
  hl <- sum((o1 - e1)[keep]^2 / e1[keep] + ((nn - o1) - (nn - e1))[keep]^2 / (nn - e1)[keep])
  groups <- sum(keep)
  out(model, "hl", NA, hl); out(model, "hlgroups", NA, groups)
  out(model, "hlp", NA, pchisq(hl, groups - 2, lower.tail = FALSE))
}

# ---- Firth: maximise ln L + (1/2) ln det I over the free columns (others held), by
# Newton steps with the modified score U + h (1/2 - pi) x (h the hat values) and the
# information of the free columns, halving steps that lower the objective.
pll <- function(X, y, b) {
  pi <- plogis(as.vector(X %*% b))
  I <- crossprod(X * (pi * (1 - pi)), X)
  sum(dbinom(y, 1, pi, log = TRUE)) + 0.5 * as.numeric(determinant(I)$modulus)
}
firth <- function(X, y, b, free = seq_len(ncol(X))) {
  for (it in 1:500) {
    pi <- plogis(as.vector(X %*% b)); W <- pi * (1 - pi)
    I <- crossprod(X * W, X); V <- solve(I)
    h <- W * rowSums((X %*% V) * X)
    U <- as.vector(crossprod(X, y - pi + h * (0.5 - pi)))
    step <- solve(I[free, free, drop = FALSE], U[free])
    old <- pll(X, y, b); nb <- b; nb[free] <- b[free] + step
    k <- 0
    while (pll(X, y, nb) < old - 1e-13 && k < 40) { step <- step / 2; nb[free] <- b[free] + step; k <- k + 1 }
    b <- nb
    if (max(abs(step)) < 1e-12) break
  }
  list(b = b, pll = pll(X, y, b), se = sqrt(diag(solve(crossprod(X * (plogis(as.vector(X %*% b)) * (1 - plogis(as.vector(X %*% b)))), X)))))
}
firth_profile <- function(X, y, fit, j) {
  prof <- function(b) { s <- fit$b; s[j] <- b; f <- firth(X, y, s, seq_len(ncol(X))[-j]); f$pll }
  g <- function(b) 2 * (fit$pll - prof(b)) - q
  bh <- fit$b[j]; se <- fit$se[j]
  c(uniroot(g, c(bh - 10 * se, bh), tol = 1e-12)$root, uniroot(g, c(bh, bh + 10 * se), tol = 1e-12)$root)
}

level <- 95
unconditional_limits <- function(model, X, y) {
  fit <- glm(y ~ X - 1, family = binomial, control = glm.control(epsilon = 1e-14, maxit = 100))
  b <- coef(fit); V <- vcov(fit); se <- sqrt(diag(V)); llmax <- as.numeric(logLik(fit))
  for (j in seq_along(b)) {
    lim <- profile_glm(X, y, j, b[j], se[j], llmax)
    out(model, "lower", j, lim[1]); out(model, "upper", j, lim[2])
    mass <- tryCatch(suppressWarnings(suppressMessages(confint(fit, parm = j, level = level / 100))),
                     error = function(e) c(NA, NA))
    cat(sprintf("# %s confint() %d %.4f %.4f\n", model, j, mass[1], mass[2]))
  }
  fit
}
unconditional <- function(model, X, y, terms) {
  fit <- unconditional_limits(model, X, y)
  b <- coef(fit); V <- vcov(fit); llmax <- as.numeric(logLik(fit))
  term_tests(model, b, V, terms, function(idx) ll_glm(X, y, seq_len(ncol(X))[-idx]), llmax)
  discrimination(model, fitted(fit), y)
}

conditional_limits <- function(model, X, d) {
  fit <- clogit(d$case ~ X + strata(d$set), method = "exact", control = coxph.control(eps = 1e-12, iter.max = 100))
  b <- coef(fit); V <- vcov(fit); se <- sqrt(diag(V)); llmax <- fit$loglik[2]
  for (j in seq_along(b)) {
    lim <- profile_clogit(X, d, j, b[j], se[j], llmax)
    out(model, "lower", j, lim[1]); out(model, "upper", j, lim[2])
  }
  fit
}
conditional <- function(model, X, d, terms) {
  fit <- conditional_limits(model, X, d)
  b <- coef(fit); V <- vcov(fit); llmax <- fit$loglik[2]
  term_tests(model, b, V, terms, function(idx) ll_clogit(X, d, seq_len(ncol(X))[-idx], 0), llmax)
}

# The sample data. AGEGRP: baseline coding at 1.5 2.5 3.5; EXPYRS: preceding coding at
# 10 and 20 (a value equal to a cutpoint belongs to the category below it).
s <- read.table("../../../../examples/casectl.dat",
                col.names = c("set", "case", "agegrp", "smoke", "weight", "chol", "expyrs"))
a2 <- as.numeric(s$agegrp == 2); a3 <- as.numeric(s$agegrp == 3); a4 <- as.numeric(s$agegrp == 4)
e2 <- as.numeric(s$expyrs > 10); e3 <- as.numeric(s$expyrs > 20)

# U1: SMOKE AGEGRP CHOL EXPYRS SMOKE*EXPYRS, unconditional
X <- cbind(s$smoke, a2, a3, a4, s$chol, e2, e3, s$smoke * e2, s$smoke * e3, 1)
unconditional("U1", X, s$case, list(2:4, 6:7, 8:9))

# U2: SMOKE AGEGRP, unconditional: 8 covariate patterns, so the fitted probabilities tie
# and the deciles coincide (fewer than 10 groups)
X <- cbind(s$smoke, a2, a3, a4, 1)
g <- glm(s$case ~ X - 1, family = binomial, control = glm.control(epsilon = 1e-14, maxit = 100))
discrimination("U2", fitted(g), s$case)
out("U2", "patterns", NA, nrow(unique(X)))

# U3: SMOKE AGEGRP SMOKE*AGEGRP, unconditional: saturated, 8 covariate patterns for 8
# parameters, so every fitted probability is the proportion of cases of its pattern
# (largest difference "U3 saturation"), and Hosmer-Lemeshow is 0 whatever the groups
X <- cbind(s$smoke, a2, a3, a4, s$smoke * a2, s$smoke * a3, s$smoke * a4, 1)
g <- glm(s$case ~ X - 1, family = binomial, control = glm.control(epsilon = 1e-14, maxit = 100))
discrimination("U3", fitted(g), s$case)
out("U3", "patterns", NA, nrow(unique(X)))
cell <- interaction(s$smoke, s$agegrp)
out("U3", "saturation", NA, max(abs(fitted(g) - ave(s$case, cell))))

# C1: SMOKE CHOL EXPYRS, conditional on the matched sets
X <- cbind(s$smoke, s$chol, e2, e3)
conditional("C1", X, s, list(3:4))

# S1: the separation example: every exposed subject is a case (EXPO AGE, unconditional)
u <- read.table("separation.dat", col.names = c("case", "expo", "age"))
X <- cbind(u$expo, u$age, 1)
f <- firth(X, u$case, c(0, 0, log(mean(u$case) / (1 - mean(u$case)))))
for (j in 1:3) {
  lim <- firth_profile(X, u$case, f, j)
  out("S1", "firth", j, f$b[j]); out("S1", "firthse", j, f$se[j])
  out("S1", "firthlower", j, lim[1]); out("S1", "firthupper", j, lim[2])
}
out("S1", "firthpll", NA, f$pll)
# The ordinary profile of AGE is finite on both sides; that of EXPO above its estimate is not.
g <- suppressWarnings(glm(case ~ expo + age, family = binomial, data = u, control = glm.control(epsilon = 1e-14, maxit = 100)))
llsup <- as.numeric(logLik(g))
prof_age <- function(b) 2 * (llsup - ll_glm(X, u$case, c(1, 3), b * u$age)) - q
out("S1", "lower", 2, uniroot(prof_age, c(-5, coef(g)[3]), tol = 1e-12)$root)
out("S1", "upper", 2, uniroot(prof_age, c(coef(g)[3], 10), tol = 1e-12)$root)
prof_expo <- function(b) 2 * (llsup - ll_glm(X, u$case, c(2, 3), b * u$expo)) - q
out("S1", "lower", 1, uniroot(prof_expo, c(-5, 5), tol = 1e-12)$root)
# (the c-statistic only: the fitted probabilities of a diverging fit, and with them the
# Hosmer-Lemeshow groups, depend on where the iterations stopped)
discrimination("S1", fitted(g), u$case)

# S2: matched pairs in which every pair discordant for EXPO has the case exposed (EXPO X,
# conditional). For pairs the conditional likelihood is a logistic likelihood without
# constant of the case-minus-control differences with every outcome 1, so its Firth
# fit is the iteration above on the differences.
pr <- read.table("pairs.dat", col.names = c("set", "case", "expo", "x"))
cs <- pr[pr$case == 1, ]; ct <- pr[pr$case == 0, ]
D <- cbind(cs$expo - ct$expo, cs$x - ct$x)
f <- firth(D, rep(1, nrow(D)), c(0, 0))
for (j in 1:2) {
  lim <- firth_profile(D, rep(1, nrow(D)), f, j)
  out("S2", "firth", j, f$b[j]); out("S2", "firthse", j, f$se[j])
  out("S2", "firthlower", j, lim[1]); out("S2", "firthupper", j, lim[2])
}
out("S2", "firthpll", NA, f$pll)
# The same penalised log-likelihood from clogit's own figures at the Firth estimates:
cx <- coxph(Surv(rep(1, nrow(pr)), case) ~ expo + x + strata(set), data = pr, method = "exact",
            init = f$b, control = coxph.control(iter.max = 0))
cat(sprintf("# S2 clogit at the Firth estimates: %.10f\n", cx$loglik[2] - 0.5 * as.numeric(determinant(cx$var)$modulus)))

# S3: matched sets of two cases and two controls and of one case and two controls, in
# which the cases hold as many of their set's exposures as they can (EXPO X,
# conditional). The penalised conditional log-likelihood is taken from clogit's own
# log-likelihood and covariance at given coefficients (no iteration), maximised by optim
# and polished by Newton steps on its numerical derivatives; the profile of one
# coefficient maximises over the other with optimize().
st <- read.table("sets.dat", col.names = c("set", "case", "expo", "x"))
cpll <- function(b) {
  f <- coxph(Surv(rep(1, nrow(st)), case) ~ expo + x + strata(set), data = st, method = "exact",
             init = b, control = coxph.control(iter.max = 0))
  f$loglik[2] - 0.5 * as.numeric(determinant(f$var)$modulus)
}
o <- optim(c(0, 0), function(b) -cpll(b), method = "BFGS", control = list(reltol = 1e-15, maxit = 500))
b <- o$par
for (it in 1:5) {   # Newton polish with central differences
  h <- 1e-4; g <- numeric(2); H <- matrix(0, 2, 2)
  for (i in 1:2) { e <- c(0, 0); e[i] <- h; g[i] <- (cpll(b + e) - cpll(b - e)) / (2 * h) }
  for (i in 1:2) for (k in 1:2) {
    ei <- c(0, 0); ei[i] <- h; ek <- c(0, 0); ek[k] <- h
    H[i, k] <- (cpll(b + ei + ek) - cpll(b + ei - ek) - cpll(b - ei + ek) + cpll(b - ei - ek)) / (4 * h^2)
  }
  b <- b - solve(H, g)
}
pmax <- cpll(b)
fi <- coxph(Surv(rep(1, nrow(st)), case) ~ expo + x + strata(set), data = st, method = "exact",
            init = b, control = coxph.control(iter.max = 0))
se <- sqrt(diag(fi$var))
for (j in 1:2) {
  prof <- function(v) optimize(function(w) { bb <- b; bb[j] <- v; bb[3 - j] <- w; cpll(bb) },
                               b[3 - j] + c(-8, 8) * se[3 - j], maximum = TRUE, tol = 1e-12)$objective
  g <- function(v) 2 * (pmax - prof(v)) - q
  out("S3", "firth", j, b[j]); out("S3", "firthse", j, se[j])
  out("S3", "firthlower", j, uniroot(g, c(b[j] - 8 * se[j], b[j]), tol = 1e-12)$root)
  out("S3", "firthupper", j, uniroot(g, c(b[j], b[j] + 8 * se[j]), tol = 1e-12)$root)
}
out("S3", "firthpll", NA, pmax)

# The levels 90 % and 99 %: z = qnorm(0.95) and qnorm(0.995), q = qchisq(0.90, 1) and
# qchisq(0.99, 1). U1's profile limits and c-statistic limits, C1's profile limits, and
# S1's Firth limits and finite ordinary limits. MASS's confint() interpolates the profile
# by a spline, which can miss the fourth decimal (U1@99 1: 0.0094 against the root
# 0.0095, at which the likelihood-ratio statistic is qchisq(0.99, 1)); the roots are the
# reference. The comment lines "rounded" give U1's limits of SMOKE and of the constant at
# the rounded multipliers 1.645 and 2.576 of the results report instead, to show which
# printed figures the exact quantiles change.
XU1 <- cbind(s$smoke, a2, a3, a4, s$chol, e2, e3, s$smoke * e2, s$smoke * e3, 1)
XC1 <- cbind(s$smoke, s$chol, e2, e3)
XS1 <- cbind(u$expo, u$age, 1)
fS1 <- firth(XS1, u$case, c(0, 0, log(mean(u$case) / (1 - mean(u$case)))))
gS1 <- suppressWarnings(glm(case ~ expo + age, family = binomial, data = u,
                            control = glm.control(epsilon = 1e-14, maxit = 100)))
for (level in c(90, 99)) {
  z <- qnorm(1 - (100 - level) / 200)
  q <- qchisq(level / 100, 1)
  m <- function(name) sprintf("%s@%d", name, level)
  fit <- unconditional_limits(m("U1"), XU1, s$case)
  rz <- if (level == 90) 1.645 else 2.576
  for (j in c(1, 10)) {
    q <- rz^2; lim <- profile_glm(XU1, s$case, j, coef(fit)[j], sqrt(vcov(fit)[j, j]), as.numeric(logLik(fit)))
    cat(sprintf("# %s rounded %.3f %d %.4f %.4f\n", m("U1"), rz, j, lim[1], lim[2]))
  }
  q <- qchisq(level / 100, 1)
  n1 <- sum(s$case == 1); n0 <- sum(s$case == 0); p <- fitted(fit); y <- s$case
  auc <- as.numeric(wilcox.test(p[y == 1], p[y == 0], exact = FALSE)$statistic) / (n1 * n0)
  v10 <- sapply(p[y == 1], function(t) mean((p[y == 0] < t) + 0.5 * (p[y == 0] == t)))
  v01 <- sapply(p[y == 0], function(t) mean((p[y == 1] > t) + 0.5 * (p[y == 1] == t)))
  se <- sqrt(var(v10) / n1 + var(v01) / n0)
  out(m("U1"), "c", NA, auc); out(m("U1"), "clower", NA, max(0, auc - z * se))
  out(m("U1"), "cupper", NA, min(1, auc + z * se))
  conditional_limits(m("C1"), XC1, s)
  for (j in 1:3) {
    lim <- firth_profile(XS1, u$case, fS1, j)
    out(m("S1"), "firthlower", j, lim[1]); out(m("S1"), "firthupper", j, lim[2])
  }
  out(m("S1"), "lower", 2, uniroot(prof_age, c(-5, coef(gS1)[3]), tol = 1e-12)$root)
  out(m("S1"), "upper", 2, uniroot(prof_age, c(coef(gS1)[3], 10), tol = 1e-12)$root)
  out(m("S1"), "lower", 1, uniroot(prof_expo, c(-5, 5), tol = 1e-12)$root)
}
