# The counts fixture of the esoph end-to-end test and the figures its fit must give.
#
# Rscript make_esoph.R   (run in this folder; writes esoph.csv and esoph_figures.txt)
#
# esoph (R's datasets package; Breslow and Day's oesophageal cancer study in
# Ille-et-Vilaine) is 88 rows of counts: age, alcohol and tobacco group as text, and
# the cases and controls of each row. write.csv writes the factors as their labels.
# The fit is the one the test makes after braxel-import --cases ncases --controls
# ncontrols turned the rows into 975 records:
#   glm(cbind(ncases, ncontrols) ~ agegp + alcgp + tobgp, family = binomial)
# with the factors unordered (treatment coding, the first level the reference).
# Each term is written with its level's text, so the test can match it to the code
# braxel-import gave that level, whatever the order of the codes; the reference is the
# first level both in R's order and in sorted order for all three factors.
# minus2ll is -2 log-likelihood of the 975 single records (without the binomial
# coefficients that glm's logLik adds for grouped data).
d <- esoph
write.csv(d, "esoph.csv", row.names = FALSE)

for (v in c("agegp", "alcgp", "tobgp")) d[[v]] <- factor(d[[v]], ordered = FALSE)
fit <- glm(cbind(ncases, ncontrols) ~ agegp + alcgp + tobgp, family = binomial, data = d,
           control = glm.control(epsilon = 1e-14, maxit = 100))
out <- file("esoph_figures.txt", "w")
put <- function(...) cat(..., "\n", file = out, sep = " ")
g17 <- function(x) formatC(x, digits = 17, format = "g")
b <- coef(fit)
se <- sqrt(diag(vcov(fit)))
put("records", sum(d$ncases) + sum(d$ncontrols), "cases", sum(d$ncases))
put("term CONSTANT", g17(b[1]), g17(se[1]))
for (v in c("agegp", "alcgp", "tobgp"))
    for (level in levels(d[[v]])[-1]) {
        k <- paste0(v, level)
        put("term", toupper(v), level, g17(b[k]), g17(se[k]))
    }
p <- fitted(fit)
put("minus2ll", g17(-2 * sum(d$ncases * log(p) + d$ncontrols * log(1 - p))))
close(out)
