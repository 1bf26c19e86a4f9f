# The outbreak fixture of the import end-to-end test (outbreak_e2e.sh) and the figures
# its fit must give.
#
# Rscript make_outbreak.R   (run in this folder; writes outbreak.csv and outbreak.txt)
#
# 80 people of an outbreak: an identifier of 80 text values ("Case ID"), age in bands
# written as text (two written NA), ill and salad as Y/N, glasses of water (one NA). The import
# drops the identifier, takes ill=Y as the case and codes the age bands by their leading
# numbers (5-14 the reference, then 15-44, 45-64, 65+) and salad N = 1, Y = 2.
# The fit: ILL ~ AGEBAND + SALAD + WATER on the 77 complete records (glm, converged to
# epsilon 1e-14). outbreak.txt: per term the coefficient and standard error.
set.seed(26)
n <- 80
bands <- c("5-14", "15-44", "45-64", "65+")
age <- sample(bands, n, replace = TRUE)
salad <- sample(c("Y", "N"), n, replace = TRUE, prob = c(0.45, 0.55))
water <- sample(0:5, n, replace = TRUE)
lp <- -1.2 + 0.9 * (salad == "Y") + 0.25 * water + c(0, 0.4, 0.7, 1.1)[match(age, bands)]
ill <- ifelse(runif(n) < plogis(lp), "Y", "N")
water[17] <- NA
age[c(5, 40)] <- NA
d <- data.frame("Case ID" = sprintf("OB-%03d", 1:n), ill = ill, "age band" = age, salad = salad,
                water = water, check.names = FALSE)
write.csv(d, "outbreak.csv", row.names = FALSE, na = "NA")

d$ill <- as.integer(d$ill == "Y")
d$age <- factor(d$`age band`, levels = bands)
d$salad <- factor(d$salad, levels = c("N", "Y"))
fit <- glm(ill ~ age + salad + water, family = binomial, data = d,
           control = glm.control(epsilon = 1e-14, maxit = 100))
s <- summary(fit)$coefficients
labels <- c("CONSTANT", "AGE_BAND(2)", "AGE_BAND(3)", "AGE_BAND(4)", "SALAD(2)", "WATER")
out <- file("outbreak.txt", "w")
cat("records", nobs(fit), "\n", file = out)
for (i in seq_len(nrow(s)))
    cat("term", labels[i], formatC(s[i, 1], digits = 17, format = "g"), formatC(s[i, 2], digits = 17, format = "g"),
        "\n", file = out)
close(out)
