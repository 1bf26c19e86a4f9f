# Reference figures for the automatic-mode tests: the models automatic mode generates
# on automatic.dat (A outcome, B..F covariates, G matched set, 99 in E = missing),
# fitted by R's glm (unconditional) and survival's clogit (conditional, exact).
# Run: Rscript reference.R > reference.txt
library(survival)
d <- read.table("automatic.dat", col.names = c("A", "B", "C", "D", "E", "F", "G"))
complete <- d[d$E != 99, ]
show <- function(name, fit) {
    s <- summary(fit)$coefficients
    for (term in rownames(s))
        cat(sprintf("%s %s %.6f %.6f\n", name, term, s[term, 1],
                    s[term, if ("se(coef)" %in% colnames(s)) "se(coef)" else "Std. Error"]))
    cat(sprintf("%s LOGLIK %.6f\n", name, as.numeric(logLik(fit))))
}
show("U_B", glm(A ~ B, binomial, d))
show("U_D", glm(A ~ D, binomial, d))
show("U_BE", glm(A ~ B + E, binomial, complete))
show("U_DBE", glm(A ~ D + B + E, binomial, complete))
show("C_BE", clogit(A ~ B + E + strata(G), complete, method = "exact"))
show("C_DBE", clogit(A ~ D + B + E + strata(G), complete, method = "exact"))
