// combinedOddsRatio(a, p): the odds ratio exp(a'b) of a linear combination of the
// coefficients b of the last fit, with its standard error sqrt(a'Va) from the packed
// covariance matrix V of the fit and the odds-ratio limits exp(a'b -+ z se) at the exact
// normal quantile z of the chosen confidence level (exactConfidenceZ).
//
//   a   weights of parameters 1..p (1-based); parameters with weight 0 take no part
//   p   parameters of the fit (the constant of an unconditional fit included)
//
// The quadratic form runs over the lower triangle: each off-diagonal element (i, j),
// j < i, counts twice, as a'Va = sum_i a_i^2 V_ii + 2 sum_{j<i} a_i a_j V_ij. A
// combination whose variance is not positive and finite (a weight vector of zeros, a
// covariance matrix that has lost its positive definiteness) has no standard error and
// no limits; defined is then false.
#include <cmath>

#include "estimation/effect_modification.h"
#include "estimation/estimation.h"

CombinedOddsRatio combinedOddsRatio(const Real* a, int p, const Real* coefficients, const Real* covariance, Real z)
{
    CombinedOddsRatio r{};
    Real estimate = Real(0.0);
    Real variance = Real(0.0);
    for (int i = 1; i <= p; ++i) {
        if (toDouble(a[i]) == 0.0) continue;
        estimate += a[i] * coefficients[i];
        for (int j = 1; j < i; ++j)
            if (toDouble(a[j]) != 0.0) variance += Real(2.0) * a[i] * a[j] * covariance[packedIndex(i, j)];
        variance += a[i] * a[i] * covariance[packedIndex(i, i)];
    }
    r.logOdds = estimate;
    r.oddsRatio = boundedExp(estimate);
    double v = toDouble(variance);
    r.defined = v > 0.0 && std::isfinite(v);
    if (!r.defined) return r;
    r.standardError = realSqrt(variance);
    r.lower = lowerOddsLimit(estimate, r.standardError, z);
    r.upper = upperOddsLimit(estimate, r.standardError, z);
    return r;
}
