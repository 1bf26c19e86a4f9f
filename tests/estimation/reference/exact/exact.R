# The exact conditional distributions and the exact inference of the tests of
# estimation/exact_test.cpp, computed by direct enumeration, without pruning:
#   unconditional  every choice of the cases among the records (brute force over the
#                  records, `tiny`), or every allocation of the cases to the covariate
#                  patterns with weight prod choose(n_g, c_g), built up pattern by
#                  pattern as a table of (cases, sums) (the larger data);
#   conditional    within each set every choice of its cases (combn), or, for a set too
#                  large for that, the same table built record by record; the sets'
#                  tables are then convolved one after another.
# The distribution of T_j is read from the full table at the observed values of the
# others. The inference solves its equations with uniroot to 1e-14.
# Run from this folder: Rscript exact.R > figures.txt
options(digits = 15)

# A table of rows (key columns, w), w the count of assignments (a double holds every
# count of these data); equal keys are merged. A row whose key exceeds cap in some
# column is dropped: every value of these data is >= 0, so it can never come back.
collapse <- function(keys, w, cap) {
  keep <- apply(keys <= matrix(cap, nrow(keys), ncol(keys), byrow = TRUE), 1, all)
  keys <- keys[keep, , drop = FALSE]; w <- w[keep]
  if (nrow(keys) == 0) return(list(keys = keys, w = w))
  id <- do.call(paste, c(as.data.frame(keys), sep = ","))
  s <- rowsum(w, id, reorder = FALSE)
  list(keys = keys[!duplicated(id), , drop = FALSE], w = unname(s[, 1]))
}

# Convolve table a with the options of one unit (shift rows, counts).
convolve <- function(a, shift, w, cap) {
  na <- nrow(a$keys); ns <- nrow(shift)
  ia <- rep(seq_len(na), each = ns); is <- rep(seq_len(ns), times = na)
  collapse(a$keys[ia, , drop = FALSE] + shift[is, , drop = FALSE], a$w[ia] * w[is], cap)
}

# Options of one matched set: sums of m of the rows of X, with their counts.
set_options <- function(X, m) {
  n <- nrow(X); none <- rep(Inf, ncol(X))
  if (m == 0) return(list(shift = matrix(0, 1, ncol(X)), w = 1))
  if (choose(n, m) <= 20000) {
    cmb <- combn(n, m)
    S <- matrix(t(apply(cmb, 2, function(ix) colSums(X[ix, , drop = FALSE]))), ncol = ncol(X))
    t <- collapse(S, rep(1, nrow(S)), none)
    return(list(shift = t$keys, w = t$w))
  }
  # Too many choices to list: records one by one, (chosen, sums).
  tab <- list(keys = matrix(0, 1, ncol(X) + 1), w = 1)
  for (r in seq_len(n)) {
    moved <- tab$keys + matrix(c(1, X[r, ]), nrow(tab$keys), ncol(X) + 1, byrow = TRUE)
    tab <- collapse(rbind(tab$keys, moved), c(tab$w, tab$w), c(m, none))
  }
  keep <- tab$keys[, 1] == m
  list(shift = tab$keys[keep, -1, drop = FALSE], w = tab$w[keep])
}

# The table of (cases, T_1..T_P) for unconditional data by patterns, or of (T_1..T_P)
# for matched sets, with cap on the keys.
joint_unconditional <- function(X, cap) {
  stopifnot(all(X >= 0))
  pat <- unique(X)
  key <- do.call(paste, as.data.frame(X))
  pkey <- do.call(paste, as.data.frame(pat))
  tab <- list(keys = matrix(0, 1, ncol(X) + 1), w = 1)
  for (g in seq_len(nrow(pat))) {
    ng <- sum(key == pkey[g]); cs <- 0:ng
    shift <- matrix(cbind(cs, outer(cs, pat[g, ])), ncol = ncol(X) + 1)
    tab <- convolve(tab, shift, choose(ng, cs), cap)
  }
  tab
}
joint_conditional <- function(X, y, set, cap) {
  stopifnot(all(X >= 0))
  tab <- list(keys = matrix(0, 1, ncol(X)), w = 1)
  for (s in unique(set)) {
    ix <- which(set == s)
    o <- set_options(X[ix, , drop = FALSE], sum(y[ix]))
    tab <- convolve(tab, o$shift, o$w, cap)
  }
  tab
}

# Brute force over the records: every choice of sum(y) cases among them.
joint_brute <- function(X, y) {
  cmb <- combn(nrow(X), sum(y))
  S <- t(apply(cmb, 2, function(ix) c(length(ix), colSums(X[ix, , drop = FALSE]))))
  collapse(S, rep(1, nrow(S)), rep(Inf, ncol(S)))
}

# The distribution of column j (of the key columns `cols`) at the observed others.
distribution_of <- function(tab, obs, j) {
  keep <- apply(tab$keys[, -j, drop = FALSE], 1, function(k) all(abs(k - obs[-j]) < 1e-9))
  t <- tab$keys[keep, j]; lw <- log(tab$w[keep])
  o <- order(t)
  list(t = t[o], lw = lw[o], obs = obs[j])
}

inference <- function(d, level = 0.95) {
  t <- d$t; lw <- d$lw; to <- d$obs
  pr <- function(b) { e <- lw + b * (t - to); e <- exp(e - max(e)); e / sum(e) }
  up <- function(b) sum(pr(b)[t >= to])
  lo <- function(b) sum(pr(b)[t <= to])
  mn <- function(b) sum(pr(b) * (t - to))
  solve <- function(f, target) uniroot(function(b) f(b) - target, c(-1, 1), extendInt = "yes", tol = 1e-14)$root
  a <- (1 - level) / 2
  bottom <- to <= min(t); top <- to >= max(t)
  if (bottom || top) {
    kind <- "MUE"; est <- if (top) solve(up, 0.5) else solve(lo, 0.5)
  } else {
    kind <- "CMLE"; est <- solve(mn, 0)
  }
  lower <- if (bottom) -Inf else solve(up, a)
  upper <- if (top) Inf else solve(lo, a)
  p0 <- pr(0) ; pobs <- p0[t == to]; m <- sum(p0 * t)
  pp <- sum(p0[p0 <= pobs * (1 + 1e-7)])
  ps <- sum(p0[(t - m)^2 >= (to - m)^2 * (1 - 1e-7)])
  list(kind = kind, est = est, lower = lower, upper = upper, pp = min(1, pp), ps = min(1, ps),
       pm = pp - pobs / 2, low = min(t), high = max(t), count = length(t))
}

# joint(cap) gives the table; for parameter j (key column j) the others are capped at
# their observed values.
report <- function(name, joint, obs, columns, dist = FALSE) {
  for (j in columns) {
    cap <- obs; cap[j] <- Inf
    d <- distribution_of(joint(cap), obs, j)
    f <- inference(d)
    k <- j - (length(obs) - length(columns))
    cat(sprintf("%s %d observed %.10g range %.10g %.10g values %d %s %.12g %.12g %.12g p %.12g %.12g %.12g\n",
                name, k, d$obs, f$low, f$high, f$count, f$kind, f$est, f$lower, f$upper, f$pp, f$ps, f$pm))
    if (dist) for (i in seq_along(d$t)) cat(sprintf("%s %d dist %.10g %.12g\n", name, k, d$t[i], d$lw[i]))
  }
}

# tiny: CASE X1 X2, brute force over the records; X1 + X2.
d <- as.matrix(read.table("tiny.dat"))
X <- d[, 2:3]; y <- d[, 1]
report("tiny", function(cap) joint_brute(X, y), c(sum(y), colSums(X[y == 1, ])), 2:3, dist = TRUE)
# The same by patterns: the two enumerations give the same table.
a <- joint_brute(X, y); b <- joint_unconditional(X, c(sum(y), Inf, Inf))
b$w <- b$w[b$keys[, 1] == sum(y)]
stopifnot(isTRUE(all.equal(sort(a$w), sort(b$w))))

# hand: CASE ANX POOR, quasi-complete separation in POOR.
d <- as.matrix(read.table("hand.dat"))
X <- d[, 2:3]; y <- d[, 1]
report("hand", function(cap) joint_unconditional(X, cap), c(sum(y), colSums(X[y == 1, ])), 2:3, dist = TRUE)
# fisher.test of POOR among the depressed children (all anxious children had good
# friendships, so ANX fixes nothing else): its P and the log of its upper limit of the
# odds ratio are the probability test and the upper limit of POOR.
dep <- d[d[, 2] == 0, ]
ft <- fisher.test(table(factor(dep[, 3], 0:1), factor(dep[, 1], 0:1)))
cat(sprintf("hand fisher p %.12g upper-log-odds %.12g\n", ft$p.value, log(ft$conf.int[2])))

# unmatched.dat: CASE AGE LWT SMOKE RACE.
d <- as.matrix(read.table("../unmatched.dat"))
y <- d[, 1]
# AGE alone, an interior estimate.
X <- d[, 2, drop = FALSE]
report("age", function(cap) joint_unconditional(X, cap), c(sum(y), sum(X[y == 1, ])), 2)
# SMOKE + RACE as a factor (baseline coding: RACE2, RACE3).
X <- cbind(d[, 4], d[, 5] == 2, d[, 5] == 3) * 1
report("race", function(cap) joint_unconditional(X, cap), c(sum(y), colSums(X[y == 1, ])), 2:4)

# onetom.dat: SET CASE EXPO DOSE GROUP, 1:M sets; EXPO + DOSE (DOSE in halves, counted
# in half units here and halved for the report).
d <- as.matrix(read.table("../onetom.dat"))
X <- cbind(d[, 3], 2 * d[, 4])
obs <- colSums(X[d[, 2] == 1, ])
halve <- function(tab) { tab$keys[, 2] <- tab$keys[, 2] / 2; tab }
report("onetom", function(cap) halve(joint_conditional(X, d[, 2], d[, 1], cap * c(1, 2))), obs / c(1, 2), 1:2)

# several.dat: sets with several cases; EXPO + GROUP as a factor (GROUP2, GROUP3).
d <- as.matrix(read.table("../several.dat"))
X <- cbind(d[, 3], d[, 5] == 2, d[, 5] == 3) * 1
report("several", function(cap) joint_conditional(X, d[, 2], d[, 1], cap), colSums(X[d[, 2] == 1, ]), 1:3)
# EXPO alone: the estimate with the sets conditioned out is the conditional likelihood
# estimate, which clogit finds too.
library(survival)
X1 <- X[, 1, drop = FALSE]
report("several-expo", function(cap) joint_conditional(X1, d[, 2], d[, 1], cap), sum(X1[d[, 2] == 1, ]), 1)
cf <- coef(clogit(d[, 2] ~ d[, 3] + strata(d[, 1]), method = "exact", control = coxph.control(eps = 1e-14, iter.max = 100)))
cat(sprintf("several-expo clogit %.12g\n", cf))

# onetom.dat, EXPO alone: sets alike in kinds of up to nine (which the program takes as
# one unit for each kind).
d <- as.matrix(read.table("../onetom.dat"))
X1 <- d[, 3, drop = FALSE]
report("onetom-expo", function(cap) joint_conditional(X1, d[, 2], d[, 1], cap), sum(X1[d[, 2] == 1, ]), 1, dist = TRUE)
