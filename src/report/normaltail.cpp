// normalTailProbability: the upper tail of the standard normal distribution at |x|,
// by the rational approximation 26.2.17 of Abramowitz and Stegun (absolute error below
// 7.5e-8). Beyond |x| = 5 the tail (below 2.9e-7) is taken as 0.
//
// The constants are held at Real48 precision in both builds; the arithmetic is that of
// the working real.
#include "report/report.h"

namespace {

constexpr double cutOff = 5.0;
constexpr double pi = 3.14159265358979323846;

Real stored(double c) { return Real(roundToReal48(c)); }

}  // namespace

double normalTailProbability(double x)
{
    Real ax = realAbs(Real(x));
    if (toDouble(ax) >= cutOff) return 0.0;
    const Real p = stored(0.2316419);
    const Real b[6] = {0, stored(0.319381530), stored(-0.356563782), stored(1.781477937), stored(-1.821255978),
                       stored(1.330274429)};
    Real z = realExp(-(ax * ax) / Real(2)) / realSqrt(Real(2) * stored(pi));
    Real t = Real(1) / (Real(1) + p * ax);
    Real lnT = realLog(t);
    Real sum = 0;
    for (int k = 1; k <= 5; ++k) sum = sum + b[k] * realExp(Real(k) * lnT);
    return toDouble(z * sum);
}
