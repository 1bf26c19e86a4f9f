// chiSquareTailProbability: the probability that a chi-square variable with n degrees
// of freedom exceeds x, Q(a, y) = 1 - P(a, y), the regularised upper incomplete gamma
// function at a = n/2, y = x/2, in double precision in both builds.
//
// Regimes (Numerical Recipes, 2nd ed., 6.2):
//  - series, for y < a + 1, where it converges fast and P is not close to 1:
//        P(a, y) = e^(-y) y^a / Gamma(a) * sum_k y^k / (a (a+1) ... (a+k)),  Q = 1 - P;
//  - continued fraction, for y >= a + 1, where Q is small and must keep its relative
//    accuracy (no 1 - P cancellation):
//        Q(a, y) = e^(-y) y^a / Gamma(a) * 1/(y+1-a- 1(1-a)/(y+3-a- 2(2-a)/(y+5-a- ...))),
//    evaluated by the modified Lentz method.
// Both stop at a relative change below the double epsilon; the prefactor is formed as a
// logarithm through lgamma, so no statistic or df overflows and a tail beyond the range
// of a double is 0. Checked against R's pchisq at 17 digits, next to the rounding
// boundaries of the printed four decimals as well.
// Error values: -1 for n < 1, -3 for x < 0.
#include "estimation/tails.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr int maxTerms = 10000;
constexpr double tiny = 1e-300;   // keeps Lentz's denominators away from zero

// log of e^(-y) y^a / Gamma(a)
double logPrefactor(double a, double y) { return a * std::log(y) - y - std::lgamma(a); }

double seriesLower(double a, double y)
{
    double term = 1.0 / a, sum = term;
    for (int k = 1; k < maxTerms; ++k) {
        term *= y / (a + k);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * DBL_EPSILON) break;
    }
    return std::exp(logPrefactor(a, y)) * sum;
}

double fractionUpper(double a, double y)
{
    double b = y + 1.0 - a;
    double c = 1.0 / tiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < maxTerms; ++i) {
        double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < DBL_EPSILON) break;
    }
    return std::exp(logPrefactor(a, y)) * h;
}

}  // namespace

double chiSquareTailProbability(double x, int n)
{
    if (n < 1) return -1.0;
    if (x < 0) return -3.0;
    if (x == 0) return 1.0;
    // An infinite statistic lies beyond every tail.
    if (std::isinf(x)) return 0.0;
    double a = n / 2.0, y = x / 2.0;
    // The series where it converges quickly and P is well below 1; beyond, the fraction.
    if (y < a + 1.0) return 1.0 - seriesLower(a, y);
    return fractionUpper(a, y);
}
