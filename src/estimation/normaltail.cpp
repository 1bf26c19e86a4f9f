// normalTailProbability: the upper tail of the standard normal distribution at |x|,
// Q(x) = erfc(|x| / sqrt 2) / 2, from the complementary error function of the C library
// in double precision in both builds. erfc keeps its relative accuracy far out in the
// tail (no 1 - P cancellation), so the two-sided P-value is right to the last printed
// decimal even next to a rounding boundary (Z = 2.7792: 0.0054500, printed 0.0054).
// Beyond |x| = 5 the tail (below 2.9e-7) is taken as 0, which every printed P-value
// shows as zero anyway. Checked against R's pnorm at 17 digits.
#include "estimation/tails.h"

#include <cmath>

namespace {

constexpr double cutOff = 5.0;

}  // namespace

double normalTailProbability(double x)
{
    double ax = std::fabs(x);
    if (ax >= cutOff) return 0.0;
    return 0.5 * std::erfc(ax / std::sqrt(2.0));
}
