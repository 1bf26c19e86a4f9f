# Reference figures for a conditional fit of matched data with missing codes, a factor
# in preceding coding and two continuous terms, from survival::clogit (exact method).
#
#   Rscript reference.R        (in this folder) writes matched.dat, figures.txt and
#                              figures99.txt
#
# Data: 48 matched sets, each of one case and one to three controls; variables
# SET CASE AGE SMK WT. SMK takes 1, 2, 3 and the missing code 9; WT has the missing
# code 99 (and one value 98.5, which is not missing). In braxel SMK is a factor of four
# categories with the cutpoints 1, 2 and 3 in preceding coding; the missing code takes
# its top category, leaving three categories (<= 1, 1..2, > 2) and two design variables:
# SMK > 1 and SMK > 2. Records holding a missing code in a model variable are left out,
# so some sets lose members, and a set that loses its case carries no information.
library(survival)

set.seed(20261255)   # chosen for its distance from rounding boundaries, below
sets <- 48
rows <- list()
for (s in 1:sets) {
    m <- sample(1:3, 1)
    for (j in 0:m) {
        case <- as.integer(j == 0)
        age <- round(rnorm(1, 52, 9))
        smk <- sample(1:3, 1, prob = if (case == 1) c(0.25, 0.35, 0.40) else c(0.45, 0.35, 0.20))
        wt <- round(rnorm(1, 72 + 3 * case, 8), 1)
        rows[[length(rows) + 1]] <- c(s, case, age, smk, wt)
    }
}
d <- as.data.frame(do.call(rbind, rows))
names(d) <- c("SET", "CASE", "AGE", "SMK", "WT")
d$SMK[c(5, 23, 61, 88, 102)] <- 9
d$WT[c(14, 40, 61, 97)] <- 99
d$WT[30] <- 98.5

# The file lists the sets out of order, so that braxel's set preparation has work to do.
shuffled <- d[order((seq_len(nrow(d)) * 37) %% nrow(d)), ]
write.table(shuffled, "matched.dat", row.names = FALSE, col.names = FALSE, sep = " ")

complete <- d[d$SMK != 9 & d$WT != 99, ]
complete$SMK1 <- as.numeric(complete$SMK > 1)
complete$SMK2 <- as.numeric(complete$SMK > 2)
fit <- clogit(CASE ~ SMK1 + SMK2 + AGE + WT + strata(SET), data = complete, method = "exact")

b <- coef(fit)
se <- sqrt(diag(vcov(fit)))
z <- b / se
p <- 2 * pnorm(-abs(z))
z95 <- 1.96
ll <- fit$loglik
lr <- 2 * (ll[2] - ll[1])
df <- length(b)

f4 <- function(x) sprintf("%.4f", x)
f3 <- function(x) sprintf("%.3f", x)
out <- c(sprintf("records %d", nrow(complete)))
for (i in seq_along(b))
    out <- c(out, sprintf("parameter %d %s %s %s %s %s %s %s", i, f4(b[i]), f4(se[i]), f4(z[i]), f4(p[i]),
                          f3(exp(b[i])), f3(exp(b[i] - z95 * se[i])), f3(exp(b[i] + z95 * se[i]))))
out <- c(out,
         sprintf("loglik1 %s", f4(ll[1])),
         sprintf("loglik %s", f4(ll[2])),
         sprintf("minus2loglik %s", f4(-2 * ll[2])),
         sprintf("score %s %d %s", f4(fit$score), df, f4(pchisq(fit$score, df, lower.tail = FALSE))),
         sprintf("ratio %s %d %s", f4(lr), df, f4(pchisq(lr, df, lower.tail = FALSE))))
writeLines(out, "figures.txt")

# Distance of every figure from a rounding boundary of its printed precision, relative to
# the figure (at least 1): braxel87 keeps estimates and matrices at float width, so a
# figure within about 1e-6 of a boundary could print either way after a legitimate
# difference in the last bits. The seed was picked among a hundred for the largest
# smallest distance (about 9e-6); the log-likelihoods, computed in full precision at the
# maximum, only need to be clear of the boundary by 0.02 of a unit.
margin <- function(x, d) { u <- x * 10^d; abs(abs(u - floor(u)) - 0.5) * 10^-d / pmax(abs(x), 1) }
m4 <- c(b, se, z, p, fit$score, lr, pchisq(fit$score, df, lower.tail = FALSE), pchisq(lr, df, lower.tail = FALSE))
m3 <- c(exp(b), exp(b - z95 * se), exp(b + z95 * se))
cat("smallest relative margin:", min(margin(m4, 4), margin(m3, 3)), "\n")
cat("informative sets:", sum(tapply(complete$CASE, complete$SET, function(y) sum(y) == 1 && length(y) > 1)), "\n")
cat("largest values: AGE", max(d$AGE), "SMK", max(d$SMK), "WT", max(d$WT), "SET", max(d$SET), "\n")

# A second fit for the parameters-menu test: AGE and WT alone, so only the code 99 of WT
# leaves records out, with the 99 percent limits (the program's quantile is 2.576).
aw <- d[d$WT != 99, ]
fit99 <- clogit(CASE ~ AGE + WT + strata(SET), data = aw, method = "exact")
b <- coef(fit99)
se <- sqrt(diag(vcov(fit99)))
z <- b / se
p <- 2 * pnorm(-abs(z))
lower <- exp(b - 2.576 * se)
upper <- exp(b + 2.576 * se)
out <- c(sprintf("records %d", nrow(aw)))
for (i in seq_along(b))
    out <- c(out, sprintf("parameter %d %s %s %s %s %s %s %s", i, f4(b[i]), f4(se[i]), f4(z[i]), f4(p[i]),
                          f3(exp(b[i])), f3(lower[i]), f3(upper[i])))
writeLines(out, "figures99.txt")
cat("smallest relative margin (99 percent fit):",
    min(margin(c(b, se, z, p), 4), margin(c(exp(b), lower, upper), 3)), "\n")
