# Reference figures of the matched-set and dictionary end-to-end tests
# (matched_set_refusal_e2e.sh, dictionary_model_e2e.sh), from glm and survival::clogit.
#
#   Rscript matched_sets.R        (in this folder) writes sets.dat and sets_figures.txt
#
# Data: 40 matched sets of one case and two controls, 120 records of
#   SET CASE BMI GRP DATEID
# BMI has one decimal (no whole numbers of sets); GRP takes 1 to 5 and the missing code
# 9; DATEID is the set number written as a date-style id, 20230000 + SET, which a
# 32-bit float cannot hold apart (20230001 and 20230002 have one float between them).
#
# Fits, printed at the decimals of the results report (95 percent limits, z = 1.96):
#   BMI   glm(CASE ~ BMI) on all records: what braxel fits before and after BMI is
#         refused as the matched-set variable.
#   CBMI  clogit(CASE ~ BMI + strata(SET), exact): the conditional fit once SET (or, in
#         braxel-soft, DATEID) identifies the sets.
#   GRP   glm(CASE ~ factor(GRP)) without the records coded 9: GRP as a factor of six
#         categories (cutpoints 1.5 ... 5.5, baseline coding) whose top category is the
#         code 9, declared missing; the same fit after the dictionary is saved, loaded
#         again and the code declared again.
library(survival)

make <- function(seed) {
    set.seed(seed)
    rows <- list()
    for (s in 1:40) for (j in 0:2) {
        case <- as.integer(j == 0)
        bmi <- round(rnorm(1, 25 + 1.2 * case, 3.5), 1)
        grp <- sample(1:5, 1, prob = if (case == 1) c(0.1, 0.15, 0.2, 0.25, 0.3) else c(0.3, 0.25, 0.2, 0.15, 0.1))
        rows[[length(rows) + 1]] <- c(s, case, bmi, grp, 20230000 + s)
    }
    d <- as.data.frame(do.call(rbind, rows))
    names(d) <- c("SET", "CASE", "BMI", "GRP", "DATEID")
    d$GRP[c(4, 17, 38, 55, 71, 90, 113)] <- 9
    d
}

f4 <- function(x) sprintf("%.4f", x)
f3 <- function(x) sprintf("%.3f", x)
rowsOf <- function(name, b, se) {
    z <- b / se
    p <- 2 * pnorm(-abs(z))
    sprintf("%s parameter %d %s %s %s %s %s %s %s", name, seq_along(b), f4(b), f4(se), f4(z), f4(p),
            f3(exp(b)), f3(exp(b - 1.96 * se)), f3(exp(b + 1.96 * se)))
}
margin <- function(x, d) { u <- x * 10^d; abs(abs(u - floor(u)) - 0.5) * 10^-d / pmax(abs(x), 1) }

fits <- function(d) {
    u <- glm(CASE ~ BMI, family = binomial, data = d)
    cf <- clogit(CASE ~ BMI + strata(SET), data = d, method = "exact")
    g <- d[d$GRP != 9, ]
    gf <- glm(CASE ~ factor(GRP), family = binomial, data = g)
    list(u = u, cf = cf, gf = gf, g = g)
}

# The seed with the largest smallest distance of a printed figure from a rounding
# boundary, relative to the figure (at least 1); braxel87 holds the data as floats. The
# tests fit to the criterion 1e-7, as close to the maximum as the package's figures.
# Seed 144 gives 5.7e-7; the three smallest margins are those of the log-likelihoods
# -76.3745, -59.1343 and -43.9377 (4e-5, 4e-5 and 3e-5 in absolute terms, far more than
# a fit to 1e-7 moves them); every other figure is clear of its boundary by more than
# 8e-7 of itself.
best <- NA; bestMargin <- -1
for (seed in 1:300) {
    d <- make(seed)
    f <- fits(d)
    m <- c()
    for (fit in list(f$u, f$gf)) {
        s <- summary(fit)$coefficients
        b <- s[, 1]; se <- s[, 2]
        t <- -1   # the constant has no odds ratio in the report
        m <- c(m, margin(c(b, se, b / se, 2 * pnorm(-abs(b / se))), 4),
               margin(c(exp(b[t]), exp(b[t] - 1.96 * se[t]), exp(b[t] + 1.96 * se[t])), 3),
               margin(as.numeric(logLik(fit)), 4))
    }
    b <- coef(f$cf); se <- sqrt(diag(vcov(f$cf)))
    m <- c(m, margin(c(b, se, b / se, 2 * pnorm(-abs(b / se))), 4),
           margin(c(exp(b), exp(b - 1.96 * se), exp(b + 1.96 * se)), 3), margin(f$cf$loglik[2], 4))
    if (!anyNA(m) && min(m) > bestMargin) { bestMargin <- min(m); best <- seed }
}
d <- make(best)
f <- fits(d)
write.table(d, "sets.dat", row.names = FALSE, col.names = FALSE, sep = " ")

out <- c()
# The constant is braxel's last parameter and shows no odds ratio: it has a line of its own.
constant <- function(name, s) sprintf("%s constant %s %s %s %s", name, f4(s[1, 1]), f4(s[1, 2]),
                                      f4(s[1, 1] / s[1, 2]), f4(2 * pnorm(-abs(s[1, 1] / s[1, 2]))))
s <- summary(f$u)$coefficients
out <- c(out, "BMI records 120", rowsOf("BMI", s[-1, 1], s[-1, 2]), constant("BMI", s),
         sprintf("BMI loglik %s", f4(as.numeric(logLik(f$u)))))
out <- c(out, "CBMI records 120", rowsOf("CBMI", coef(f$cf), sqrt(diag(vcov(f$cf)))),
         sprintf("CBMI loglik %s", f4(f$cf$loglik[2])))
s <- summary(f$gf)$coefficients
out <- c(out, sprintf("GRP records %d", nrow(f$g)), rowsOf("GRP", s[-1, 1], s[-1, 2]), constant("GRP", s),
         sprintf("GRP loglik %s", f4(as.numeric(logLik(f$gf)))))
first <- which(d$BMI != floor(d$BMI))[1]
out <- c(out, sprintf("fractional %d %s", first, format(d$BMI[first])))
writeLines(out, "sets_figures.txt")
cat("seed", best, "smallest relative margin", bestMargin, "\n")
