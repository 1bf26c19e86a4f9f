// The bounded exponential and the odds-ratio confidence limits: at the results report's
// multiplier, or at a given normal quantile.
#include <cmath>

#include "estimation/estimation.h"

// Returns e^x, 0 for x below expLowerBound and expOverflowValue for x above
// expUpperBound. Between log(largest double) and the upper bound of braxel87 the
// exponential has no double value; it gets the overflow value too, so the report
// shows "ND" for such a limit instead of an infinity.
Real boundedExp(Real x)
{
    double v = toDouble(x);
    if (v < expLowerBound) return Real(0.0);
    if (v > expUpperBound) return Real(expOverflowValue);
    double e = std::exp(v);
    if (!std::isfinite(e)) return Real(expOverflowValue);
    return Real(e);
}

Real upperOddsLimit(Real b, Real se, Real z) { return boundedExp(b + z * se); }

Real lowerOddsLimit(Real b, Real se, Real z) { return boundedExp(b - z * se); }


