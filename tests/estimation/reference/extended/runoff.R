# Reference figures of the profile limits of fits whose estimates run off
# (runoff_test.cpp), computed here without the program. The supremum of the
# log-likelihood is known: 0 under complete separation, unconditional or matched; the
# log-likelihood of the fit without the two records of a category whose coefficient runs
# off. A profile limit is where twice the drop from the supremum of the log-likelihood,
# maximised over the other coefficients with the one held in an offset (glm, coxph
# exact), equals z^2 (uniroot). The penalised (Firth) fits by brglm2 and by the Newton
# iteration written out in extended.R, checked against optim from several starts; the
# penalised profiles by that iteration (unconditional) or by optim over clogit's own
# log-likelihood and covariance (matched sets).
# Run in this folder:  Rscript runoff.R > runoff.txt
# Lines: MODEL KEY [INDEX] VALUE; parameters in the program's order (the constant last).
suppressPackageStartupMessages({ library(survival); library(brglm2) })
z <- qnorm(0.975)               # the exact normal quantile of 95 %
q <- z^2
out <- function(model, key, i, v) {
  if (is.na(i)) cat(sprintf("%s %s %.10f\n", model, key, v))
  else cat(sprintf("%s %s %d %.10f\n", model, key, i, v))
}
note <- function(...) cat("#", sprintf(...), "\n")
ctl <- glm.control(epsilon = 1e-14, maxit = 500)
ll_glm <- function(X, y, keep, off) {
  f <- suppressWarnings(glm.fit(X[, keep, drop = FALSE], y, offset = off, family = binomial(), control = ctl))
  -f$deviance / 2
}
# Penalised log-likelihood, accurate far out: log1p forms and the log-determinant from
# the QR decomposition of W^(1/2) X rather than from X'WX.
pll <- function(X, y, b) {
  eta <- as.vector(X %*% b); e <- exp(-abs(eta))
  ll <- sum(ifelse((y == 1) == (eta > 0), -log1p(e), -abs(eta) - log1p(e)))
  w <- e / (1 + e)^2
  ll + sum(log(abs(diag(qr(sqrt(w) * X)$qr))))
}
# The same with the determinant of X'WX, as a program that sums the information does.
pll_xwx <- function(X, y, b) {
  eta <- as.vector(X %*% b); e <- exp(-abs(eta))
  ll <- sum(ifelse((y == 1) == (eta > 0), -log1p(e), -abs(eta) - log1p(e)))
  ll + 0.5 * as.numeric(determinant(crossprod(X * (e / (1 + e)^2), X))$modulus)
}
# Maximum over the free columns, the others held: Newton steps with the modified score
# U + h (1/2 - pi) x (the gradient of the penalised log-likelihood) and the information
# of the free columns, halving steps that lower it; then optim from there.
pmax_from <- function(X, y, b, free) {
  for (it in 1:500) {
    pi <- plogis(as.vector(X %*% b)); W <- pi * (1 - pi)
    I <- crossprod(X * W, X); h <- W * rowSums((X %*% solve(I)) * X)
    U <- as.vector(crossprod(X, y - pi + h * (0.5 - pi)))
    step <- solve(I[free, free, drop = FALSE], U[free])
    old <- pll(X, y, b); nb <- b; nb[free] <- b[free] + step; k <- 0
    while (pll(X, y, nb) < old - 1e-13 && k < 40) { step <- step / 2; nb[free] <- b[free] + step; k <- k + 1 }
    b <- nb
    if (max(abs(step)) < 1e-11) break
  }
  f <- function(v) { bb <- b; bb[free] <- v; -pll(X, y, bb) }
  o <- optim(b[free], f, method = "BFGS", control = list(reltol = 1e-16, maxit = 5000))
  if (-o$value > pll(X, y, b)) b[free] <- o$par
  list(value = pll(X, y, b), par = b[free])
}
# Gradient of pll: X'(y - pi + h (1/2 - pi)), h the hat values from the same QR.
pll_grad <- function(X, y, b) {
  pi <- plogis(as.vector(X %*% b)); w <- pi * (1 - pi)
  h <- rowSums(qr.Q(qr(sqrt(w) * X))^2)
  as.vector(crossprod(X, y - pi + h * (0.5 - pi)))
}
# The penalised profile by continuation: each value is maximised by BFGS (with the
# gradient above) from the solution at the nearest value already solved.
solved <- new.env()
pmax_over <- function(X, y, b, free, key) {
  at <- b[-free]; best <- b; d <- Inf
  for (s in get0(key, solved, ifnotfound = list())) { e <- sum(abs(s[-free] - at)); if (e < d) { d <- e; best <- s } }
  start <- best; start[-free] <- at
  f <- function(v) { bb <- b; bb[free] <- v; -pll(X, y, bb) }
  gr <- function(v) { bb <- b; bb[free] <- v; -pll_grad(X, y, bb)[free] }
  # The constrained penalised likelihood can have more than one local maximum: the
  # start next to a solved value, the estimates scaled to the held value, and random
  # starts about both; the highest.
  j <- seq_along(b)[-free]
  starts <- list(start[free], (fit_b * at / fit_b[j])[free])
  for (r in 1:6) { set.seed(r); starts[[length(starts) + 1]] <- starts[[1 + r %% 2]] + rnorm(length(free), 0, r / 2) }
  o <- list(value = Inf)
  for (st in starts) {
    t <- tryCatch(optim(st, f, gr, method = "BFGS", control = list(reltol = 1e-16, maxit = 10000)),
                  error = function(e) list(value = Inf))
    if (is.finite(t$value) && t$value < o$value) o <- t
  }
  o <- optim(o$par, f, gr, method = "BFGS", control = list(reltol = 1e-16, maxit = 10000))
  bb <- b; bb[free] <- o$par
  assign(key, c(get0(key, solved, ifnotfound = list()), list(bb)), envir = solved)
  list(value = -o$value, par = o$par)
}
# Walks the profile of column j out from the estimate in steps of a tenth of a standard
# error, so that every value starts next to a solved one, until the drop passes q.
walk <- function(X, y, b, j, top, step, key) {
  v <- b[j]
  repeat { v <- v + step; s <- b; s[j] <- v; if (2 * (top - pmax_over(X, y, s, seq_along(b)[-j], key)$value) > q) break }
  v
}
firth_unconditional <- function(model, X, y, formula, data) {
  f <- glm(formula, family = binomial, data = data, method = "brglmFit", type = "AS_mean",
           control = list(epsilon = 1e-14, maxit = 1000))
  k <- ncol(X); b <- c(coef(f)[-1], coef(f)[1]); se <- c(summary(f)$coef[-1, 2], summary(f)$coef[1, 2])
  top <- pll(X, y, b); fit_b <<- b
  for (s in 1:4) {   # optim from several starts finds no higher maximum
    set.seed(s); o <- optim(b + rnorm(k, 0, 2), function(v) -pll(X, y, v), function(v) -pll_grad(X, y, v),
                            method = "BFGS", control = list(reltol = 1e-16, maxit = 10000)); o$value <- -o$value
    note("%s optim from start %d: %.8f", model, s, o$value)
  }
  for (j in 1:k) {
    key <- paste(model, j)
    prof <- function(v) { s <- b; s[j] <- v; pmax_over(X, y, s, seq_len(k)[-j], key)$value }
    g <- function(v) 2 * (top - prof(v)) - q
    out(model, "firth", j, b[j]); out(model, "firthse", j, se[j])
    lo <- walk(X, y, b, j, top, -0.1 * se[j], key)
    out(model, "firthlower", j, uniroot(g, c(lo, lo + 0.1 * se[j]), tol = 1e-11)$root)
    hi <- walk(X, y, b, j, top, 0.1 * se[j], key)
    out(model, "firthupper", j, uniroot(g, c(hi - 0.1 * se[j], hi), tol = 1e-11)$root)
  }
  out(model, "firthpll", NA, top)
  b
}

# CS: complete separation, the cases exactly the records with X above 30 (X Z). The
# data here are whole numbers, held exactly by every build.
cs <- read.table("complete.dat", col.names = c("y", "x", "z"))
X <- cbind(cs$x, cs$z, 1)
gx <- function(b) 2 * (0 - ll_glm(X, cs$y, c(2, 3), b * cs$x)) - q
out("CS", "lower", 1, uniroot(gx, c(0.1, 20), tol = 1e-12)$root)
note("CS profile of Z at -5, 0, 5 (the supremum 0 at every value): %.3g %.3g %.3g",
     ll_glm(X, cs$y, c(1, 3), -5 * cs$z), ll_glm(X, cs$y, c(1, 3), 0 * cs$z), ll_glm(X, cs$y, c(1, 3), 5 * cs$z))
gc <- function(b) 2 * (0 - ll_glm(X, cs$y, c(1, 2), rep(b, nrow(cs)))) - q
out("CS", "upper", 3, uniroot(gc, c(-20, 5), tol = 1e-12)$root)
note("CS log-likelihood at constant -200, X 200/30.5, Z 0: %.3g (the profile of the constant runs up to 0 below)",
     sum(dbinom(cs$y, 1, plogis(-200 + 200 / 30.5 * cs$x), log = TRUE)))
b <- firth_unconditional("CS", X, cs$y, y ~ x + z, cs)
# (X = 20 has two local maxima over Z and the constant: -3.972 near Z = -3.48 and
# -3.857 near Z = 2.60; the profile is the higher.)
# The penalised profile of X far out: it keeps falling, and the determinant of X'WX
# (rather than the QR decomposition) stops following it once the weights of the
# separated records fall below the rounding of the larger ones.
for (v in c(1, 2, 4)) {
  s <- b; s[1] <- v; o <- pmax_over(X, cs$y, s, 2:3, "CS 1")
  out("CS", "firthprofile", v, o$value)
}
for (k in c(40, 80, 160)) {
  s <- b + (k - 1) * c(b[1], 0, -31 * b[1])
  note("CS along the separating direction, X = %.1f: QR %.6f, X'WX %.6f", s[1], pll(X, cs$y, s), pll_xwx(X, cs$y, s))
}

# MS: matched sets of one case and two controls, the case with the largest X in every
# set (X W, conditional exact).
ms <- read.table("matched.dat", col.names = c("set", "case", "x", "w"))
ll_cox <- function(off, w) {
  f <- coxph(Surv(rep(1, nrow(ms)), case) ~ w + offset(off) + strata(set), data = data.frame(ms, off = off),
             method = "exact", control = coxph.control(eps = 1e-12, iter.max = 200))
  f$loglik[2]
}
gm <- function(b) 2 * (0 - ll_cox(b * ms$x, ms$w)) - q
out("MS", "lower", 1, uniroot(gm, c(0.1, 20), tol = 1e-12)$root)
cpll <- function(b) {
  f <- coxph(Surv(rep(1, nrow(ms)), case) ~ x + w + strata(set), data = ms, method = "exact",
             init = b, control = coxph.control(iter.max = 0))
  f$loglik[2] - 0.5 * as.numeric(determinant(f$var)$modulus)
}
o <- optim(c(0.1, 0), function(b) -cpll(b), method = "BFGS", control = list(reltol = 1e-16, maxit = 500))
o <- optim(o$par, function(b) -cpll(b), method = "BFGS", control = list(reltol = 1e-16, maxit = 500))
b <- o$par; top <- cpll(b)
for (s in c(0.5, 1.5)) note("MS optim from X = %.1f: %.8f", s, -optim(c(s, 0), function(b) -cpll(b), method = "BFGS",
                                                            control = list(reltol = 1e-16))$value)
fi <- coxph(Surv(rep(1, nrow(ms)), case) ~ x + w + strata(set), data = ms, method = "exact", init = b,
            control = coxph.control(iter.max = 0))
se <- sqrt(diag(fi$var))
for (j in 1:2) {
  # Held at one value the penalised likelihood can have more than one maximum over the
  # other coefficient: a grid over a wide range, then the best cell refined.
  prof <- function(v) {
    h <- function(u) { bb <- b; bb[j] <- v; bb[3 - j] <- u; cpll(bb) }
    us <- b[3 - j] + seq(-12, 12, by = 0.25) * se[3 - j]; k <- which.max(sapply(us, h))
    optimize(h, us[k] + c(-0.25, 0.25) * se[3 - j], maximum = TRUE, tol = 1e-12)$objective
  }
  g <- function(v) 2 * (top - prof(v)) - q
  out("MS", "firth", j, b[j]); out("MS", "firthse", j, se[j])
  out("MS", "firthlower", j, uniroot(g, c(b[j] - 3 * se[j], b[j]), extendInt = "downX", tol = 1e-11)$root)
  out("MS", "firthupper", j, uniroot(g, c(b[j], b[j] + 3 * se[j]), extendInt = "upX", tol = 1e-11)$root)
}
out("MS", "firthpll", NA, top)

# TC: a factor G of four levels whose fourth holds two controls (G X; G coded against
# its first level). The coefficient of level 4 runs off to minus infinity; the
# supremum is the log-likelihood of the fit without those two records, and the profile
# of every other coefficient is its profile on those records.
tc <- read.table("tiny.dat", col.names = c("y", "g", "x"))
X <- cbind(tc$g == 2, tc$g == 3, tc$g == 4, tc$x, 1) + 0
keep <- tc$g != 4
red <- glm.fit(X[keep, c(1, 2, 4, 5)], tc$y[keep], family = binomial(), control = ctl)
sup <- -red$deviance / 2; out("TC", "supremum", NA, sup)
g4 <- function(b) 2 * (sup - ll_glm(X, tc$y, c(1, 2, 4, 5), b * X[, 3])) - q
out("TC", "upper", 3, uniroot(g4, c(-10, 10), tol = 1e-12)$root)
Xr <- X[keep, c(1, 2, 4, 5)]; yr <- tc$y[keep]
for (j in 1:4) {
  g <- function(b) 2 * (sup - ll_glm(Xr, yr, seq_len(4)[-j], b * Xr[, j])) - q
  bh <- coef(red)[j]
  k <- c(1, 2, 4, 5)[j]
  out("TC", "lower", k, uniroot(g, c(bh - 10, bh), tol = 1e-12)$root)
  out("TC", "upper", k, uniroot(g, c(bh, bh + 10), tol = 1e-12)$root)
}

# IR: iris, setosa (0) against versicolor (1), the four measurements in millimetres
# (whole numbers, held exactly by every build): complete separation; the penalised fit
# and its profile limits.
ir <- read.table("iris.dat", col.names = c("y", "sl", "sw", "pl", "pw"))
X <- cbind(ir$sl, ir$sw, ir$pl, ir$pw, 1)
invisible(firth_unconditional("IR", X, ir$y, y ~ sl + sw + pl + pw, ir))
