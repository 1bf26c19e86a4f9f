# The unmatched problems of exact_bench.cpp enumerated in R the way the reference of the
# exact tests does (tests/estimation/reference/exact/exact.R): for each parameter, the
# table of (cases, T_1..T_P) built pattern by pattern, every other column capped at its
# observed value, then the distribution read at the observed others. The data are those
# of bench_dataset.h (the same generator), the halves counted in half units and every
# column shifted to start at 0, which moves no count.
# Usage: Rscript bench/exact_bench.R RECORDS TERMS    (from the source folder)
args <- as.integer(commandArgs(trailingOnly = TRUE))
records <- args[1]; terms <- args[2]

src <- readLines("tests/estimation/reference/exact/exact.R")
eval(parse(text = src[seq_len(grep("^# tiny:", src) - 1)]))

seed <- 2024
next_uniform <- function() {
  seed <<- (seed * 1664525 + 1013904223) %% 2^32
  floor(seed / 256) / 2^24
}
X <- matrix(0, records, terms); y <- numeric(records)
for (r in seq_len(records)) {
  eta <- -1
  for (v in 3:(terms + 2)) {
    x <- if (v %% 3 == 0) as.numeric(next_uniform() < 0.4) else floor(next_uniform() * 8 + 0.5) / 2 - 2
    X[r, v - 2] <- x
    if (v < 6) eta <- eta + 0.3 * x
  }
  y[r] <- as.numeric(next_uniform() < 1 / (1 + exp(-eta)))
}
X <- sweep(2 * X, 2, apply(2 * X, 2, min))
obs <- c(sum(y), colSums(X[y == 1, , drop = FALSE]))

elapsed <- system.time(for (j in 2:(terms + 1)) {
  cap <- obs; cap[j] <- Inf
  d <- distribution_of(joint_unconditional(X, cap), obs, j)
  cat(sprintf("parameter %d: %d values\n", j - 1, length(d$t)))
})[["elapsed"]]
cat(sprintf("%d records, %d terms: %.2f s\n", records, terms, elapsed))
