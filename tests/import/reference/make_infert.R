# The infert fixture of the import end-to-end test and the figures its fits must give.
#
# Rscript make_infert.R   (run in this folder; writes infert.csv and figures.txt)
#
# infert (R's datasets package, 248 women, 83 matched sets) is written as a spreadsheet
# would export it: a header row, education as text, a few values blanked (ages of
# records 5, 40 and 100, education of 17 and 150, spontaneous of 60). The fits are the
# four the test makes with braxel after the import and the sweep of all-nines codes:
#   unconditional  CASE ~ AGE + EDUCATIO + SPONTANE + INDUCED    (glm)
#   automatic mode CASE ~ EDUCATIO + INDUCED, CASE ~ SPONTANE + INDUCED  (glm)
#   conditional    CASE ~ SPONTANE + INDUCED, sets STRATUM
#                  (survival::clogit, method = "exact"; education and age were
#                  matched on, so they have no conditional estimate)
# Education is coded as braxel-import codes text, by the number each value starts
# with: 1 = "0-5yrs", 2 = "6-11yrs", 3 = "12+ yrs"; the first is the baseline. Confidence limits use the
# multiplier 1.96, as braxel does.
library(survival)
d <- infert
d$education <- as.character(d$education)
d$age[c(5, 40, 100)] <- NA
d$education[c(17, 150)] <- NA
d$spontaneous[60] <- NA
write.csv(d, "infert.csv", row.names = FALSE, na = "")

d$education <- factor(d$education, levels = c("0-5yrs", "6-11yrs", "12+ yrs"))
out <- file("figures.txt", "w")
put <- function(...) cat(..., "\n", file = out, sep = " ")
g17 <- function(x) formatC(x, digits = 17, format = "g")

rows <- function(fit, b, se, labels) {
    z <- b / se
    for (i in seq_along(b))
        put("term", labels[i], g17(b[i]), g17(se[i]), g17(z[i]), g17(2 * pnorm(-abs(z[i]))),
            g17(exp(b[i])), g17(exp(b[i] - 1.96 * se[i])), g17(exp(b[i] + 1.96 * se[i])))
}

# Unconditional fits: records complete in the model's variables. The score statistic is
# the one at the constant-only model, U' I^-1 U (anova(test = "Rao") gives it only to
# about 6 digits).
unconditional <- function(number, formula, variables, labels) {
    u <- d[complete.cases(d[, c("case", variables)]), ]
    fit <- glm(formula, family = binomial, data = u)
    X <- model.matrix(fit)
    p0 <- mean(u$case)
    U <- t(X) %*% (u$case - p0)
    score <- drop(t(U) %*% solve(t(X) %*% (X * p0 * (1 - p0)), U))
    df <- ncol(X) - 1
    put("fit", number, "UNCONDITIONAL records", nrow(u))
    rows(fit, coef(fit)[-1], sqrt(diag(vcov(fit)))[-1], labels)
    put("term CONSTANT", g17(coef(fit)[1]), g17(sqrt(vcov(fit)[1, 1])))
    put("minus2ll", g17(deviance(fit)))
    put("score", g17(score), df, g17(pchisq(score, df, lower.tail = FALSE)))
    lr <- fit$null.deviance - fit$deviance
    put("lr", g17(lr), df, g17(pchisq(lr, df, lower.tail = FALSE)))
}
unconditional(1, case ~ age + education + spontaneous + induced, c("age", "education", "spontaneous", "induced"),
              c("AGE", "EDUCATIO(2)", "EDUCATIO(3)", "SPONTANE", "INDUCED"))
# Automatic mode: main effects EDUCATIO and SPONTANE, each with the control INDUCED.
unconditional(2, case ~ education + induced, c("education", "induced"), c("EDUCATIO(2)", "EDUCATIO(3)", "INDUCED"))
unconditional(3, case ~ spontaneous + induced, c("spontaneous", "induced"), c("SPONTANE", "INDUCED"))

# Conditional: complete records; sets keep whatever members are left.
cc <- d[complete.cases(d[, c("case", "spontaneous", "induced", "stratum")]), ]
cfit <- clogit(case ~ spontaneous + induced + strata(stratum), data = cc, method = "exact")
put("fit 4 CONDITIONAL records", nrow(cc), "sets", length(unique(cc$stratum)))
rows(cfit, coef(cfit), sqrt(diag(vcov(cfit))), c("SPONTANE", "INDUCED"))
put("minus2ll", g17(-2 * cfit$loglik[2]))
put("score", g17(cfit$score), 2, g17(pchisq(cfit$score, 2, lower.tail = FALSE)))
lr <- 2 * (cfit$loglik[2] - cfit$loglik[1])
put("lr", g17(lr), 2, g17(pchisq(lr, 2, lower.tail = FALSE)))
close(out)
