# RECORDS records of KEY CASE X1..X59 for tests/estimation/threads_fit.sh: x = k/8 for k
# in -16..16, the outcome from a logistic model in X1, X2 and X3; a Lehmer generator
# in exact integer arithmetic, so every awk writes the same file.
function u() { seed = (seed * 48271) % 2147483647; return seed / 2147483647 }
BEGIN {
    seed = 1988
    for (r = 1; r <= records; ++r) {
        line = ""
        for (v = 1; v <= 59; ++v) {
            x[v] = (int(u() * 33) - 16) / 8
            line = line sprintf(" %.3f", x[v])
        }
        eta = -0.5 + 0.4 * x[1] - 0.3 * x[2] + 0.2 * x[3]
        printf "%d %d%s\n", r, u() < 1 / (1 + exp(-eta)), line
    }
}
