// Tarone's corrected Breslow-Day test of a common odds ratio across strata.
//
// breslowDayExpected(t, psi): the count A of exposed cases that, with the margins of t
// (n1 cases, n0 controls, m1 exposed records) held, gives odds ratio psi:
//   A (n0 - m1 + A) = psi (n1 - A) (m1 - A),  max(0, m1 - n0) <= A <= min(n1, m1).
// The left side less the right grows with A over that range, so the root is found by
// bisection to the last bit (no choice between the roots of the quadratic, and no
// cancellation when psi is near 1).
//
// addBreslowDay / taroneBreslowDay: with V the variance of a at A,
//   V = 1 / (1/A + 1/(n1 - A) + 1/(m1 - A) + 1/(n0 - m1 + A)),
// the Breslow-Day statistic is sum (a - A)^2 / V; Tarone's correction (Statistics in
// Medicine 4, 1985) subtracts (sum a - sum A)^2 / sum V, which the Mantel-Haenszel
// estimate, unlike the conditional maximum-likelihood one, leaves above 0. It is taken
// on K - 1 degrees of freedom, K the strata whose a can vary given the margins (both
// cases and controls, both exposed and unexposed records): a stratum fixed by its
// margins has A = a and carries no information on the odds ratio.
#include <cmath>

#include "estimation/tails.h"
#include "estimation/two_by_two.h"

namespace {

// The left side less the right of the equation of A.
double balance(double A, double n1, double n0, double m1, double psi)
{
    return A * (n0 - m1 + A) - psi * (n1 - A) * (m1 - A);
}

}  // namespace

double breslowDayExpected(const TwoByTwo& t, double psi)
{
    const double n1 = t.cases();
    const double n0 = t.controls();
    const double m1 = t.a + t.b;
    double low = std::fmax(0.0, m1 - n0);
    double high = std::fmin(n1, m1);
    for (int i = 0; i < 2000 && low < high; ++i) {
        const double middle = 0.5 * (low + high);
        if (middle <= low || middle >= high) break;
        if (balance(middle, n1, n0, m1, psi) < 0)
            low = middle;
        else
            high = middle;
    }
    return 0.5 * (low + high);
}

void addBreslowDay(BreslowDaySums& sums, const TwoByTwo& t, double psi)
{
    const double n1 = t.cases();
    const double n0 = t.controls();
    const double m1 = t.a + t.b;
    if (n1 <= 0 || n0 <= 0 || m1 <= 0 || m1 >= n1 + n0) return;
    const double A = breslowDayExpected(t, psi);
    const double v = 1 / (1 / A + 1 / (n1 - A) + 1 / (m1 - A) + 1 / (n0 - m1 + A));
    const double delta = t.a - A;
    sums.statistic += delta * delta / v;
    sums.difference += delta;
    sums.variance += v;
    ++sums.strata;
}

void taroneBreslowDay(const BreslowDaySums& sums, TwoByTwoFigures& f)
{
    if (sums.strata < 2) {
        f.homogeneity = homogeneityOneStratum;
        return;
    }
    f.homogeneity = homogeneityTested;
    f.homogeneityDegrees = sums.strata - 1;
    f.homogeneityChiSquare = sums.statistic - sums.difference * sums.difference / sums.variance;
    // Rounding can take a statistic of 0 just below it.
    if (f.homogeneityChiSquare < 0) f.homogeneityChiSquare = 0;
    f.homogeneityP = chiSquareTailProbability(f.homogeneityChiSquare, f.homogeneityDegrees);
}
