# Reference figures of the crude and stratified odds ratios of the descriptive
# statistics (choice 11 with --extended), written to two_by_two.txt:
#   Rscript two_by_two.R > two_by_two.txt
# Data: examples/casectl.dat (SET CASE AGEGRP SMOKE WEIGHT CHOL EXPYRS; AGEGRP cut at
# 1.5 2.5 3.5, EXPYRS at 10 20, a value equal to a cutpoint in the category below),
# tests/estimation/reference/several.dat (SET CASE EXPO DOSE GROUP: sets of several
# cases, two of them uninformative) and pairs.dat (60 matched pairs, same columns).
#
# The Mantel-Haenszel estimate, its Robins-Breslow-Greenland limits, its chi-square and
# P come from mantelhaen.test(correct = FALSE); Woolf's limits and Tarone's corrected
# Breslow-Day test are written out below; McNemar's test is mcnemar.test(correct =
# FALSE), which is McNemar's own statistic (B - C)^2 / (B + C) (R's default adds the
# continuity correction of Edwards, (|B - C| - 1)^2 / (B + C)); the exact limits of the
# conditional odds ratio of pairs are binom.test's (Clopper-Pearson) limits of
# p = B / (B + C), turned into odds p / (1 - p).
here <- if (length(sys.frames())) dirname(sys.frame(1)$ofile) else "."
args <- commandArgs(trailingOnly = FALSE)
file_arg <- sub("^--file=", "", args[grep("^--file=", args)])
if (length(file_arg)) here <- dirname(file_arg)
root <- normalizePath(file.path(here, "..", "..", ".."))

casectl <- read.table(file.path(root, "examples", "casectl.dat"),
                      col.names = c("set", "case", "agegrp", "smoke", "weight", "chol", "expyrs"))
sets <- c("set", "case", "expo", "dose", "group")
several <- read.table(file.path(root, "tests", "estimation", "reference", "several.dat"), col.names = sets)
pairs <- read.table(file.path(root, "tests", "estimation", "reference", "pairs.dat"), col.names = sets)

category <- function(x, cuts) findInterval(x, cuts, left.open = TRUE) + 1

woolf <- function(t, level) {
  a <- t[1]; b <- t[2]; c <- t[3]; d <- t[4]
  or <- a * d / (b * c)
  z <- qnorm(1 - (1 - level) / 2)
  se <- sqrt(1 / a + 1 / b + 1 / c + 1 / d)
  c(or = or, lower = exp(log(or) - z * se), upper = exp(log(or) + z * se))
}

# Tarone's corrected Breslow-Day statistic at the Mantel-Haenszel estimate psi, over the
# strata whose exposed cases can vary given the margins (both cases and controls, both
# exposed and unexposed), on their number less one degrees of freedom.
tarone <- function(tables, psi) {
  stat <- 0; dsum <- 0; vsum <- 0; k <- 0
  for (s in seq_len(dim(tables)[3])) {
    a <- tables[1, 1, s]; b <- tables[1, 2, s]; c <- tables[2, 1, s]; d <- tables[2, 2, s]
    n1 <- a + c; n0 <- b + d; m1 <- a + b
    if (n1 == 0 || n0 == 0 || m1 == 0 || m1 == n1 + n0) next
    lo <- max(0, m1 - n0); hi <- min(n1, m1)
    f <- function(A) A * (n0 - m1 + A) - psi * (n1 - A) * (m1 - A)
    A <- uniroot(f, c(lo, hi), tol = 1e-15)$root
    v <- 1 / (1 / A + 1 / (n1 - A) + 1 / (m1 - A) + 1 / (n0 - m1 + A))
    stat <- stat + (a - A)^2 / v; dsum <- dsum + (a - A); vsum <- vsum + v; k <- k + 1
  }
  x <- stat - dsum^2 / vsum
  c(statistic = x, df = k - 1, p = pchisq(x, k - 1, lower.tail = FALSE))
}

# tables[exposed/unexposed, case/control, stratum]
strata_tables <- function(exposed, case, stratum) {
  keep <- !is.na(exposed) & !is.na(stratum)
  e <- factor(ifelse(exposed[keep], "exposed", "unexposed"), levels = c("exposed", "unexposed"))
  y <- factor(ifelse(case[keep] == 1, "case", "control"), levels = c("case", "control"))
  table(e, y, stratum[keep])
}

report <- function(name, exposed, case, stratum, level = 0.95) {
  tables <- strata_tables(exposed, case, stratum)
  crude <- apply(tables, c(1, 2), sum)
  cat(sprintf("%s\n", name))
  cat(sprintf("  counts a b c d: %d %d %d %d\n", crude[1, 1], crude[1, 2], crude[2, 1], crude[2, 2]))
  w <- woolf(c(crude[1, 1], crude[1, 2], crude[2, 1], crude[2, 2]), level)
  cat(sprintf("  crude %.15g woolf %.15g %.15g\n", w[1], w[2], w[3]))
  informative <- apply(tables, 3, function(t) sum(t[, 1]) > 0 && sum(t[, 2]) > 0)
  held <- apply(tables, 3, sum) > 0
  cat(sprintf("  strata %d uninformative %d\n", sum(held), sum(held & !informative)))
  # mantelhaen.test refuses strata of one record; they add nothing to its sums.
  mh <- mantelhaen.test(tables[, , apply(tables, 3, sum) > 1], correct = FALSE, conf.level = level)
  cat(sprintf("  mh %.15g rbg %.15g %.15g chi %.15g p %.15g\n", mh$estimate, mh$conf.int[1], mh$conf.int[2],
              mh$statistic, mh$p.value))
  if (all(apply(tables[, , informative, drop = FALSE], 3, function(t) sum(t[, 1]) > 1))) {
    t <- tarone(tables, mh$estimate)
    cat(sprintf("  tarone %.15g df %d p %.15g\n", t[1], t[2], t[3]))
  } else {
    cat("  tarone not tested: a stratum of one case\n")
  }
  invisible(tables)
}

pair_report <- function(name, d, level = 0.95) {
  # B: case exposed, control not; C: control exposed, case not.
  ca <- d$expo[d$case == 1]; co <- d$expo[d$case == 0]
  stopifnot(all(d$set[d$case == 1] == d$set[d$case == 0]))
  B <- sum(ca == 1 & co == 0); C <- sum(ca == 0 & co == 1); concordant <- sum(ca == co)
  m <- mcnemar.test(matrix(c(sum(ca == 1 & co == 1), C, B, sum(ca == 0 & co == 0)), 2), correct = FALSE)
  bt <- binom.test(B, B + C, conf.level = level)
  p <- bt$conf.int
  cat(sprintf("%s pairs: concordant %d B %d C %d\n", name, concordant, B, C))
  cat(sprintf("  mcnemar %.15g p %.15g\n", m$statistic, m$p.value))
  cat(sprintf("  conditional %.15g exact %.15g %.15g\n", B / C, p[1] / (1 - p[1]), p[2] / (1 - p[2])))
}

options(digits = 15)
cat("casectl, unconditional, stratified by AGEGRP\n")
ag <- category(casectl$agegrp, c(1.5, 2.5, 3.5))
ex <- category(casectl$expyrs, c(10, 20))
report("SMOKE 1 VS 0", casectl$smoke == 1, casectl$case, ag)
report("EXPYRS 2 VS 1", ifelse(ex %in% c(1, 2), ex == 2, NA), casectl$case, ag)
report("EXPYRS 3 VS 1", ifelse(ex %in% c(1, 3), ex == 3, NA), casectl$case, ag)
cat("casectl, 90% limits\n")
report("SMOKE 1 VS 0", casectl$smoke == 1, casectl$case, ag, level = 0.90)

cat("casectl, conditional, stratified by the matched sets\n")
report("SMOKE 1 VS 0", casectl$smoke == 1, casectl$case, casectl$set)

cat("several, conditional, stratified by the matched sets\n")
report("EXPO 1 VS 0", several$expo == 1, several$case, several$set)
u <- tapply(several$case, several$set, function(y) all(y == 1) || all(y == 0))
cat(sprintf("  uninformative sets: %s\n", paste(names(u)[u], collapse = " ")))

cat("pairs, conditional, stratified by the matched sets\n")
report("EXPO 1 VS 0", pairs$expo == 1, pairs$case, pairs$set)
pair_report("EXPO", pairs)
cat("pairs, 99% limits\n")
pair_report("EXPO", pairs, level = 0.99)
