# Reference figures of the tests of odds ratios within levels and of the test for
# trend, from R's glm (binomial) and survival::clogit (method = "exact"). Run in this
# folder:
#     Rscript reference.R > figures.txt
# It also writes the two datasets the tests read (values are integers, which every
# build holds exactly):
#     birthwt.dat  LOW AGE LWT RACE SMOKE          (MASS::birthwt, 189 records)
#     infert.dat   STRATUM CASE SPONT INDUCED AGE  (datasets::infert, 248 records in
#                  83 matched sets, cases first within each set)
#     casectl.dat  is the sample data of examples/ (unconditional fits below)
# make_dictionaries.sh then writes their dictionaries BIRTHWT.DIC and INFERT.DIC.
# Lines are "MODEL KEY VALUE...". For an odds ratio within a level, "or LABEL est se
# or lower upper": est = a'b and se = sqrt(a'Va), written out from vcov of the fit,
# limits exp(est -/+ z se) with z = qnorm(0.975), the exact quantile of 95 %. For a trend:
# "trend est se or lower upper p" (Wald) and "departure lr df p" (2 (LL of the
# design-variable model - LL of the trend model)). The last models are repeated at 90 %
# and 99 % (z = qnorm(0.95), qnorm(0.995)) under the names MODEL@LEVEL.
suppressPackageStartupMessages({library(MASS); library(survival)})
z <- qnorm(0.975)
ctl <- glm.control(epsilon = 1e-14, maxit = 100)

b <- birthwt[, c("low", "age", "lwt", "race", "smoke")]
write.table(b, "birthwt.dat", row.names = FALSE, col.names = FALSE, quote = FALSE)
inf <- infert[order(infert$stratum, -infert$case), ]
inf <- data.frame(stratum = inf$stratum, case = inf$case, spont = inf$spontaneous,
                  induced = inf$induced, age = inf$age)
write.table(inf, "infert.dat", row.names = FALSE, col.names = FALSE, quote = FALSE)

# The linear combination a'b of the named coefficients (weights w) and its SE.
lincomb <- function(fit, model, label, w) {
  bb <- coef(fit); V <- vcov(fit)
  a <- setNames(rep(0, length(bb)), names(bb)); a[names(w)] <- w
  est <- sum(a * bb); se <- sqrt(drop(t(a) %*% V %*% a))
  cat(sprintf("%s or %s %.10f %.10f %.10f %.10f %.10f\n", model, label, est, se,
              exp(est), exp(est - z * se), exp(est + z * se)))
}
trend <- function(model, design, linear, name) {
  est <- coef(linear)[[name]]; se <- sqrt(vcov(linear)[name, name])
  p <- 2 * pnorm(-abs(est / se))
  cat(sprintf("%s trend %.10f %.10f %.10f %.10f %.10f %.10f\n", model, est, se, exp(est),
              exp(est - z * se), exp(est + z * se), p))
  lr <- 2 * (as.numeric(logLik(design)) - as.numeric(logLik(linear)))
  df <- length(coef(design)) - length(coef(linear))
  cat(sprintf("%s departure %.10f %d %.10f\n", model, lr, df, pchisq(lr, df, lower.tail = FALSE)))
}

b$r2 <- as.numeric(b$race == 2); b$r3 <- as.numeric(b$race == 3)
# SMOKE by RACE (baseline coding): smoking within each race.
f <- glm(low ~ age + smoke + r2 + r3 + I(smoke * r2) + I(smoke * r3), binomial, b, control = ctl)
lincomb(f, "BSR", "RACE(1)", c(smoke = 1))
lincomb(f, "BSR", "RACE(2)", c(smoke = 1, "I(smoke * r2)" = 1))
lincomb(f, "BSR", "RACE(3)", c(smoke = 1, "I(smoke * r3)" = 1))
# Trend of RACE in AGE SMOKE RACE.
d <- glm(low ~ age + smoke + r2 + r3, binomial, b, control = ctl)
l <- glm(low ~ age + smoke + as.numeric(race), binomial, b, control = ctl)
trend("BTR", d, l, "as.numeric(race)")
# Trend of RACE in AGE SMOKE RACE SMOKE*RACE: the interaction takes the category number too.
d <- glm(low ~ age + smoke + r2 + r3 + I(smoke * r2) + I(smoke * r3), binomial, b, control = ctl)
l <- glm(low ~ age + smoke + race + I(smoke * race), binomial, b, control = ctl)
trend("BTI", d, l, "race")
# SMOKE of two categories (cutpoint 0.5) in SMOKE RACE: its trend model is the same model.
d <- glm(low ~ smoke + r2 + r3, binomial, b, control = ctl)
l <- glm(low ~ I(smoke + 1) + r2 + r3, binomial, b, control = ctl)
trend("BT2", d, l, "I(smoke + 1)")
# SMOKE (two categories, cutpoint 0.5) by RACE: each combination against SMOKE(1) RACE(1).
f <- glm(low ~ smoke + r2 + r3 + I(smoke * r2) + I(smoke * r3), binomial, b, control = ctl)
for (s in 0:1) for (r in 1:3) {
  w <- c(smoke = s, r2 = (r == 2), r3 = (r == 3), "I(smoke * r2)" = s * (r == 2), "I(smoke * r3)" = s * (r == 3))
  lincomb(f, "BFF", sprintf("SMOKE(%d)RACE(%d)", s + 1, r), w)
}
# AGE by LWT: AGE per year at the quartiles of LWT (quantile type 7) and LWT per pound at
# the quartiles of AGE.
f <- glm(low ~ age + lwt + I(age * lwt), binomial, b, control = ctl)
for (q in c(25, 50, 75)) {
  v <- unname(quantile(b$lwt, q / 100)); lincomb(f, "BSS", sprintf("AGE@P%d=%.4f", q, v), c(age = 1, "I(age * lwt)" = v))
}
for (q in c(25, 50, 75)) {
  v <- unname(quantile(b$age, q / 100)); lincomb(f, "BSS", sprintf("LWT@P%d=%.4f", q, v), c(lwt = 1, "I(age * lwt)" = v))
}

# infert, conditional: INDUCED (0, 1, 2: cutpoints 0.5 and 1.5) by SPONT, the factor
# first: SPONT per unit within each level of INDUCED; and the trend of INDUCED.
inf$i2 <- as.numeric(inf$induced == 1); inf$i3 <- as.numeric(inf$induced == 2)
f <- clogit(case ~ spont + i2 + i3 + I(i2 * spont) + I(i3 * spont) + strata(stratum), inf,
            method = "exact", control = coxph.control(eps = 1e-10, iter.max = 100))
lincomb(f, "ISF", "INDUCED(1)", c(spont = 1))
lincomb(f, "ISF", "INDUCED(2)", c(spont = 1, "I(i2 * spont)" = 1))
lincomb(f, "ISF", "INDUCED(3)", c(spont = 1, "I(i3 * spont)" = 1))
d <- clogit(case ~ spont + i2 + i3 + strata(stratum), inf, method = "exact",
            control = coxph.control(eps = 1e-10, iter.max = 100))
l <- clogit(case ~ spont + I(induced + 1) + strata(stratum), inf, method = "exact",
            control = coxph.control(eps = 1e-10, iter.max = 100))
trend("ITR", d, l, "I(induced + 1)")
# INDUCED INDUCED*SPONT (SPONT without a term of its own): the score INDUCED (0, 1, 2)
# and its product with SPONT; the trend at SPONT = 0, departure 1 (INDUCED) + 1
# (INDUCED*SPONT: 2 parameters less induced:spont).
d <- clogit(case ~ i2 + i3 + I(i2 * spont) + I(i3 * spont) + strata(stratum), inf, method = "exact",
            control = coxph.control(eps = 1e-10, iter.max = 100))
l <- clogit(case ~ induced + induced:spont + strata(stratum), inf, method = "exact",
            control = coxph.control(eps = 1e-10, iter.max = 100))
trend("ITS", d, l, "induced")

# The sample data of examples/ (unconditional): the examples of the README and the
# end-to-end test. AGEGRP 1..4 (cutpoints 1.5 2.5 3.5, baseline), EXPYRS by cutpoints
# 10 and 20 (preceding).
s <- read.table("../../../../examples/casectl.dat",
                col.names = c("set", "case", "agegrp", "smoke", "weight", "chol", "expyrs"))
for (k in 2:4) s[[paste0("a", k)]] <- as.numeric(s$agegrp == k)
s$e <- cut(s$expyrs, c(-Inf, 10, 20, Inf), labels = FALSE)
s$e2 <- as.numeric(s$e >= 2); s$e3 <- as.numeric(s$e >= 3)
f <- glm(case ~ smoke + a2 + a3 + a4 + I(smoke * a2) + I(smoke * a3) + I(smoke * a4), binomial, s, control = ctl)
lincomb(f, "CSF", "AGEGRP(1)", c(smoke = 1))
for (k in 2:4) lincomb(f, "CSF", sprintf("AGEGRP(%d)", k), setNames(c(1, 1), c("smoke", sprintf("I(smoke * a%d)", k))))
d <- glm(case ~ smoke + a2 + a3 + a4, binomial, s, control = ctl)
l <- glm(case ~ smoke + agegrp, binomial, s, control = ctl)
trend("CTR", d, l, "agegrp")
# The same with SMOKE*AGEGRP, whose interaction takes the category number too.
d <- glm(case ~ smoke + a2 + a3 + a4 + I(smoke * a2) + I(smoke * a3) + I(smoke * a4), binomial, s, control = ctl)
l <- glm(case ~ smoke + agegrp + I(smoke * agegrp), binomial, s, control = ctl)
trend("CTI", d, l, "agegrp")
f <- glm(case ~ a2 + a3 + a4 + e2 + e3 + I(a2 * e2) + I(a2 * e3) + I(a3 * e2) + I(a3 * e3) +
           I(a4 * e2) + I(a4 * e3), binomial, s, control = ctl)
for (i in 1:4) for (j in 1:3) {
  w <- c(a2 = i == 2, a3 = i == 3, a4 = i == 4, e2 = j >= 2, e3 = j >= 3)
  for (a in 2:4) for (e in 2:3) w[sprintf("I(a%d * e%d)", a, e)] <- (i == a) * (j >= e)
  lincomb(f, "CFF", sprintf("AGEGR(%d)EXPYR(%d)", i, j), w)
}
# The trend of each factor of that model: AGEGRP*EXPYRS becomes the category number of
# the one times the design variables of the other.
l <- glm(case ~ agegrp + e2 + e3 + I(agegrp * e2) + I(agegrp * e3), binomial, s, control = ctl)
trend("CFA", f, l, "agegrp")
l <- glm(case ~ a2 + a3 + a4 + e + I(a2 * e) + I(a3 * e) + I(a4 * e), binomial, s, control = ctl)
trend("CFE", f, l, "e")
# A factor in an interaction whose other variable has no term of its own: the trend
# model, the score g0 = AGEGRP - 1 and its products as R builds them (g0:chol), lies
# within the model of design variables, and the trend is that of AGEGRP at CHOL = 0.
# The departure has 2 (AGEGRP) + 2 (AGEGRP*CHOL: 3 parameters less g0:chol) degrees of
# freedom. With the category number 1..k the trend model would hold CHOL's own effect,
# which the fitted model does not: "onebased" is that model's LR, below 0.
s$g0 <- s$agegrp - 1
d <- glm(case ~ a2 + a3 + a4 + I(a2 * chol) + I(a3 * chol) + I(a4 * chol), binomial, s, control = ctl)
l <- glm(case ~ g0 + g0:chol, binomial, s, control = ctl)
trend("CTC", d, l, "g0")
l1 <- glm(case ~ agegrp + agegrp:chol, binomial, s, control = ctl)
cat(sprintf("CTC onebased %.10f\n", 2 * (as.numeric(logLik(d)) - as.numeric(logLik(l1)))))
# AGEGRP AGEGRP*EXPYRS (EXPYRS preceding, no term of its own): the trend at EXPYRS(1),
# whose design variables are 0; departure 2 (AGEGRP) + 4 (AGEGRP*EXPYRS: 6 less 2).
d <- glm(case ~ a2 + a3 + a4 + I(a2 * e2) + I(a2 * e3) + I(a3 * e2) + I(a3 * e3) + I(a4 * e2) + I(a4 * e3),
         binomial, s, control = ctl)
l <- glm(case ~ g0 + I(g0 * e2) + I(g0 * e3), binomial, s, control = ctl)
trend("CFN", d, l, "g0")
f <- glm(case ~ smoke + chol + I(smoke * chol), binomial, s, control = ctl)
for (q in c(25, 50, 75)) {
  v <- unname(quantile(s$chol, q / 100)); lincomb(f, "CSS", sprintf("SMOKE@P%d=%.4f", q, v), c(smoke = 1, "I(smoke * chol)" = v))
}
for (q in c(25, 50, 75)) {
  v <- unname(quantile(s$smoke, q / 100)); lincomb(f, "CSS", sprintf("CHOL@P%d=%.4f", q, v), c(chol = 1, "I(smoke * chol)" = v))
}

# The levels 90 % and 99 %: smoking within race (BSR), SPONT within INDUCED (ISF,
# conditional) and the trend of INDUCED (ITR), with the exact quantiles of those levels.
for (level in c(90, 99)) {
  z <- qnorm(1 - (100 - level) / 200)
  f <- glm(low ~ age + smoke + r2 + r3 + I(smoke * r2) + I(smoke * r3), binomial, b, control = ctl)
  m <- sprintf("BSR@%d", level)
  lincomb(f, m, "RACE(1)", c(smoke = 1))
  lincomb(f, m, "RACE(2)", c(smoke = 1, "I(smoke * r2)" = 1))
  lincomb(f, m, "RACE(3)", c(smoke = 1, "I(smoke * r3)" = 1))
  f <- clogit(case ~ spont + i2 + i3 + I(i2 * spont) + I(i3 * spont) + strata(stratum), inf,
              method = "exact", control = coxph.control(eps = 1e-10, iter.max = 100))
  m <- sprintf("ISF@%d", level)
  lincomb(f, m, "INDUCED(1)", c(spont = 1))
  lincomb(f, m, "INDUCED(2)", c(spont = 1, "I(i2 * spont)" = 1))
  lincomb(f, m, "INDUCED(3)", c(spont = 1, "I(i3 * spont)" = 1))
  d <- clogit(case ~ spont + i2 + i3 + strata(stratum), inf, method = "exact",
              control = coxph.control(eps = 1e-10, iter.max = 100))
  l <- clogit(case ~ spont + I(induced + 1) + strata(stratum), inf, method = "exact",
              control = coxph.control(eps = 1e-10, iter.max = 100))
  trend(sprintf("ITR@%d", level), d, l, "I(induced + 1)")
}
