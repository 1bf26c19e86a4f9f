# Writes the reference datasets of the estimation tests (run once; the files are kept).
# Values are integers or halves, which a 32-bit float and a Real48 hold exactly, so
# every program sees the same numbers as R.
set.seed(20261222)

write_data <- function(d, file) {
  write.table(d, file, row.names = FALSE, col.names = FALSE, quote = FALSE)
}

# Unmatched case-control records: CASE AGE LWT SMOKE RACE.
n <- 189
age <- sample(14:45, n, replace = TRUE)
lwt <- round(rnorm(n, 130, 30) * 2) / 2
smoke <- rbinom(n, 1, 0.4)
race <- sample(1:3, n, replace = TRUE, prob = c(0.5, 0.15, 0.35))
eta <- -1.2 - 0.04 * (age - 23) - 0.012 * (lwt - 130) + 0.9 * smoke +
  0.6 * (race == 2) + 0.5 * (race == 3) - 0.4 * smoke * (race == 3)
case <- rbinom(n, 1, plogis(eta))
write_data(data.frame(case, age, lwt, smoke, race), "unmatched.dat")

# Matched sets: SET CASE EXPO DOSE GROUP, cases first within each set.
make_sets <- function(sizes, cases, first_key) {
  out <- NULL
  for (s in seq_along(sizes)) {
    k <- sizes[s]
    m <- cases[s]
    expo <- rbinom(k, 1, 0.4)
    dose <- round(rgamma(k, 3, 1) * 2) / 2
    group <- sample(1:3, k, replace = TRUE)
    # Cases are drawn in proportion to a relative risk, as in a matched study.
    w <- exp(0.8 * expo + 0.3 * dose - 0.5 * (group == 3))
    ix <- if (m > 0) sample(seq_len(k), m, prob = w) else integer(0)
    y <- as.integer(seq_len(k) %in% ix)
    o <- order(-y)
    out <- rbind(out, data.frame(set = first_key + s - 1, case = y[o], expo = expo[o],
                                 dose = dose[o], group = group[o]))
  }
  out
}
write_data(make_sets(rep(2, 60), rep(1, 60), 1), "pairs.dat")
sizes <- sample(3:5, 45, replace = TRUE)
write_data(make_sets(sizes, rep(1, 45), 1), "onetom.dat")
# Sets with several cases: 2 to 4 cases among 5 to 8 members (some with more cases than
# controls), one set of 75 members with 6 cases, and two sets that carry no information.
sizes <- c(sample(5:8, 30, replace = TRUE), 75, 6, 4)
cases <- c(sapply(sizes[1:30], function(k) sample(2:min(4, k - 1), 1)), 6, 0, 4)
write_data(make_sets(sizes, cases, 101), "several.dat")
