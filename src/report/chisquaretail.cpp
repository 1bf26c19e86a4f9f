// chiSquareTailProbability: the probability that a chi-square variable with n degrees
// of freedom exceeds x, as the complement of the regularised lower incomplete gamma
// function P(n/2, x/2).
//
// Regimes:
//  - series: for n <= 30 and x below seriesLimit, the power series
//        P = F * S / D,  S = 1 + x/(n+2) + x^2/((n+2)(n+4)) + ...,  D = n!!,
//        F = exp((n/2) ln x - x/2) for even n, sqrt(2/(pi x)) exp(((n+1)/2) ln x - x/2)
//    for odd n, summed until a term falls below 1e-8; the result is |1 - F S / D|.
//  - scaled series: the same series with its terms kept in scale and F / D taken
//    as a logarithm (through ln Gamma), for more than 30 degrees of freedom, where n!!
//    outgrows the real type, and for large x, where the terms of S (growing like
//    e^(x/2)) would overflow it.
//  - cut-off: far out in the tail, where a Chernoff bound puts the tail below 1e-12,
//    the result is 0; this also keeps the series, whose length grows with x, short.
// Error values: -1 for n < 1, -3 for x < 0. Checked against R's pchisq.
#include "report/report.h"

#include <cmath>

namespace {

constexpr double seriesStop = 0.00000001;
constexpr int largestSeriesDf = 30;
constexpr double pi = 3.14159265358979323846;
// The series' largest terms are about e^(x/2); keep them well inside the real's range
// (e^88 for Real48, e^709 for doubles).
constexpr double seriesLimit = softBuild ? 150.0 : 1300.0;
constexpr double negligibleTail = 1e-12;
constexpr double rescaleAt = 1e30;

Real stored(double c) { return Real(roundToReal48(c)); }

double seriesTail(Real x, int n)
{
    Real s = 1, term = 1;
    int m = n;
    do {
        m += 2;
        term = term * x / Real(m);
        s = s + term;
    } while (toDouble(term) >= seriesStop);
    Real d = 1;
    for (int k = n; k > 1; k -= 2) d = d * Real(k);
    Real f;
    if (n % 2 == 1)
        f = realSqrt(Real(2) / (stored(pi) * x)) * realExp(Real((n + 1) / 2.0) * realLog(x) - x / Real(2));
    else
        f = realExp(Real(n / 2.0) * realLog(x) - x / Real(2));
    return toDouble(realAbs(Real(1) - f * s / d));
}

// P(a, y) = exp(a ln y - y - ln Gamma(a + 1)) * S with a = n/2, y = x/2; S is summed with
// its terms divided by rescaleAt whenever the sum passes it, the divisions counted in
// the logarithm, until a term is below 1e-8 of the sum.
double scaledSeriesTail(Real x, int n)
{
    Real s = 1, term = 1;
    Real lnScale = 0;
    const Real lnRescale = Real(std::log(rescaleAt));
    int m = n;
    do {
        m += 2;
        term = term * x / Real(m);
        s = s + term;
        if (toDouble(s) > rescaleAt) {
            s = s / Real(rescaleAt);
            term = term / Real(rescaleAt);
            lnScale = lnScale + lnRescale;
        }
    } while (toDouble(term) >= seriesStop * toDouble(s));
    Real a = Real(n / 2.0);
    Real y = x / Real(2);
    Real lnP = a * realLog(y) - y - Real(std::lgamma(toDouble(a) + 1.0)) + realLog(s) + lnScale;
    double p = toDouble(lnP) > 0 ? 1.0 : toDouble(realExp(lnP));
    return toDouble(realAbs(Real(1) - Real(p)));
}

// Chernoff bound on the upper tail for x > n: exp(-(n/2)(r - 1 - ln r)), r = x/n.
bool tailNegligible(double x, int n)
{
    if (x <= n) return false;
    double r = x / n;
    return -(n / 2.0) * (r - 1.0 - std::log(r)) < std::log(negligibleTail);
}

}  // namespace

double chiSquareTailProbability(double x, int n)
{
    if (n < 1) return -1.0;
    if (x < 0) return -3.0;
    if (x == 0) return 1.0;
    // An infinite statistic lies beyond every tail; the series would never end on it.
    if (std::isinf(x)) return 0.0;
    if (tailNegligible(x, n)) return 0.0;
    Real rx = Real(x);
    if (n <= largestSeriesDf && x < seriesLimit) return seriesTail(rx, n);
    return scaledSeriesTail(rx, n);
}
