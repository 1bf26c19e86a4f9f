// matchedPairFigures(caseExposed, controlExposed, level, f): the figures of 1:1 matched
// pairs from their discordant pairs, B = pairs whose case alone is exposed and
// C = pairs whose control alone is exposed (concordant pairs carry no information).
//
// McNemar's chi-square (B - C)^2 / (B + C) on one degree of freedom, without the
// continuity correction: McNemar's own statistic, and the Mantel-Haenszel chi-square of
// the pairs taken as strata, so that the two figures agree.
//
// The conditional odds ratio B / C with exact limits: given B + C = n discordant pairs,
// B is binomial with p = OR / (1 + OR). The Clopper-Pearson limits of p solve
//   lower:  P(X >= B | p) = alpha / 2,  that is  I_p(B, C + 1) = alpha / 2,
//   upper:  P(X <= B | p) = alpha / 2,  that is  I_(1-p)(C, B + 1) = alpha / 2,
// (I the regularised incomplete beta function), and the limits of the odds ratio are
// p / (1 - p) at them. Both are found by bisection on log OR, where p and 1 - p are
// formed without cancellation; the lower limit is 0 for B = 0 and the upper one
// unbounded (HUGE_VAL) for C = 0.
//
// regularisedBeta: the continued fraction of Numerical Recipes (2nd ed., 6.4), evaluated
// by the modified Lentz method to a relative change below the double epsilon, on the
// side of x where it converges fast (x < (a + 1) / (a + b + 2)), else by the symmetry
// I_x(a, b) = 1 - I_(1-x)(b, a); the prefactor x^a (1-x)^b / (a B(a, b)) through lgamma.
#include <cfloat>
#include <cmath>

#include "estimation/tails.h"
#include "estimation/two_by_two.h"

namespace {

constexpr int maxFractionTerms = 100000;
constexpr double tiny = 1e-300;       // keeps Lentz's denominators away from zero
constexpr double logOddsReach = 700;  // exp of it stays finite

double betaFraction(double a, double b, double x)
{
    const double qab = a + b, qap = a + 1, qam = a - 1;
    double c = 1;
    double d = 1 - qab * x / qap;
    if (std::fabs(d) < tiny) d = tiny;
    d = 1 / d;
    double h = d;
    for (int m = 1; m <= maxFractionTerms; ++m) {
        const double m2 = 2.0 * m;
        double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        h *= d * c;
        aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
        d = 1 + aa * d;
        if (std::fabs(d) < tiny) d = tiny;
        c = 1 + aa / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < DBL_EPSILON) break;
    }
    return h;
}

// I_x(a, b) with y = 1 - x given as well, so that neither is formed by a subtraction.
double betaOf(double x, double y, double a, double b)
{
    if (x <= 0) return 0;
    if (y <= 0) return 1;
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log(y));
    if (x < (a + 1) / (a + b + 2)) return front * betaFraction(a, b, x) / a;
    return 1 - front * betaFraction(b, a, y) / b;
}

// p = OR / (1 + OR) and 1 - p at log OR theta.
double pAt(double theta) { return 1 / (1 + std::exp(-theta)); }
double qAt(double theta) { return 1 / (1 + std::exp(theta)); }

// The log odds at which rising(theta) - target changes sign from below to above 0.
template <class Rising>
double solveLogOdds(Rising rising, double target)
{
    double low = -logOddsReach, high = logOddsReach;
    for (int i = 0; i < 200; ++i) {
        const double middle = 0.5 * (low + high);
        if (middle <= low || middle >= high) break;
        if (rising(middle) < target)
            low = middle;
        else
            high = middle;
    }
    return 0.5 * (low + high);
}

}  // namespace

double regularisedBeta(double x, double a, double b) { return betaOf(x, 1 - x, a, b); }

void matchedPairFigures(double caseExposed, double controlExposed, int level, TwoByTwoFigures& f)
{
    const double B = caseExposed, C = controlExposed;
    f.caseExposedPairs = B;
    f.controlExposedPairs = C;
    f.mcNemarDefined = B + C > 0;
    if (!f.mcNemarDefined) return;
    f.mcNemar = (B - C) * (B - C) / (B + C);
    f.mcNemarP = chiSquareTailProbability(f.mcNemar, 1);
    f.pairOddsRatio = C > 0 ? B / C : HUGE_VAL;
    const double alpha = (100.0 - level) / 100.0;
    f.exactLower = 0;
    if (B > 0)
        f.exactLower = std::exp(solveLogOdds([&](double t) { return betaOf(pAt(t), qAt(t), B, C + 1); }, alpha / 2));
    f.exactUpper = HUGE_VAL;
    // I_(1-p)(C, B + 1) falls as log OR rises; its negative rises.
    if (C > 0)
        f.exactUpper = std::exp(solveLogOdds([&](double t) { return -betaOf(qAt(t), pAt(t), C, B + 1); }, -alpha / 2));
}
