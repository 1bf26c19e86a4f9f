# Exact conditional logistic fit of matched sets, written apart from braxel's code.
#
#   Rscript exact_sets.R DATA TERMS
#
# DATA holds SET CASE X1..Xk per line, the records of a set together. For a set of n
# members with m cases, weights w_j = exp(eta_j), the conditional likelihood is
# exp(sum of eta over the cases) / B, B the elementary symmetric sum of degree m of the
# weights. B and its derivatives follow B(k, j) = B(k, j-1) + w_j B(k-1, j-1) over the
# members j. Here each level is kept in log form, L(k) = log B(k), with the ratios
# D1(k) = B'(k) / B(k) and D2(k) = B''(k) / B(k): with L' = log(e^L(k) + e^(eta + L(k-1))),
# a = exp(L(k) - L') and b = exp(eta + L(k-1) - L') (a + b = 1),
#
#     D1'(k) = a D1(k) + b (D1(k-1) + x)
#     D2'(k) = a D2(k) + b (D2(k-1) + x D1(k-1)^T + D1(k-1) x^T + x x^T),
#
# so nothing overflows or underflows whatever n and m. A set contributes
# sum(eta) - L(m), T - D1(m) and D2(m) - D1(m) D1(m)^T. Newton steps from zero until the
# largest step is below 1e-10; prints "Xi coefficient standard-error" with 4 decimals.
args <- commandArgs(TRUE)
k <- as.integer(args[2])
d <- read.table(args[1])
logaddexp <- function(u, v) { m <- pmax(u, v); m + log(exp(u - m) + exp(v - m)) }

set_sums <- function(case, x, beta) {
    n <- nrow(x); p <- ncol(x); m <- sum(case)
    if (m == 0 || m == n) return(list(s = rep(0, p), i = matrix(0, p, p)))
    if (2 * m > n) { case <- !case; x <- -x; m <- n - m }   # count the controls: the same likelihood
    eta <- drop(x %*% beta)
    L <- c(0, rep(-Inf, m))                   # levels 0..m at 1..m+1
    D1 <- matrix(0, m + 1, p)
    D2 <- matrix(0, m + 1, p * p)             # column (r - 1) p + c holds element (r, c)
    xx <- as.vector(outer(x[1, ], x[1, ]))
    for (j in 1:n) {
        top <- min(j, m)
        xj <- x[j, ]; xx <- as.vector(outer(xj, xj))
        lo <- 1:top; hi <- 2:(top + 1)
        new <- if (j <= m) { h <- L[hi]; h[top] <- -Inf; logaddexp(h, eta[j] + L[lo]) } else logaddexp(L[hi], eta[j] + L[lo])
        a <- exp(L[hi] - new); a[!is.finite(L[hi])] <- 0
        b <- exp(eta[j] + L[lo] - new)
        d1lo <- D1[lo, , drop = FALSE]
        cross <- matrix(0, top, p * p)
        for (r in 1:p) for (c in 1:p) cross[, (r - 1) * p + c] <- xj[r] * d1lo[, c] + d1lo[, r] * xj[c] + xj[r] * xj[c]
        D2[hi, ] <- a * D2[hi, , drop = FALSE] + b * (D2[lo, , drop = FALSE] + cross)
        D1[hi, ] <- a * D1[hi, , drop = FALSE] + b * sweep(d1lo, 2, xj, "+")
        L[hi] <- new
    }
    d1 <- D1[m + 1, ]
    list(s = colSums(x[case, , drop = FALSE]) - d1, i = matrix(D2[m + 1, ], p, p, byrow = TRUE) - outer(d1, d1))
}

sets <- split(seq_len(nrow(d)), d[, 1])
total <- function(beta) {
    s <- rep(0, k); i <- matrix(0, k, k)
    for (rows in sets) {
        r <- set_sums(d[rows, 2] == 1, as.matrix(d[rows, 2 + (1:k)]), beta)
        s <- s + r$s; i <- i + r$i
    }
    list(s = s, i = i)
}
beta <- rep(0, k)
for (cycle in 1:50) {
    t <- total(beta)
    step <- solve(t$i, t$s)
    beta <- beta + step
    if (max(abs(step)) < 1e-10) break
}
se <- sqrt(diag(solve(total(beta)$i)))
writeLines(sprintf("X%d %.4f %.4f", 1:k, beta, se))
