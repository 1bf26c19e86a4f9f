// The upper tail of the chi-square distribution to full double precision, for the
// results table: Q(df/2, x/2), the regularised upper incomplete gamma function.
//
// Below x/2 = df/2 + 1 the power series of the lower function P converges quickly and
// Q = 1 - P is not small, so nothing is lost in the subtraction; above it the continued
// fraction for Q (modified Lentz) converges quickly and keeps full relative precision
// however small Q becomes. (Numerical Recipes, 2nd ed., 6.2.) Checked against R's
// pchisq(lower.tail = FALSE) to a relative 1e-13 (tests/results).
#include <cmath>

#include "report/results_table.h"

namespace {

constexpr double epsilon = 1e-16;
constexpr double tiny = 1e-300;
constexpr int maxTerms = 10000;

double lowerSeries(double a, double x)
{
    double term = 1.0 / a, sum = term;
    for (int n = 1; n < maxTerms; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * epsilon) break;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

double upperFraction(double a, double x)
{
    double b = x + 1.0 - a, c = 1.0 / tiny, d = 1.0 / b, h = d;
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
        if (std::fabs(step - 1.0) < epsilon) break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

}  // namespace

double chiSquareUpperTail(double x, int df)
{
    if (!(x >= 0) || df < 1) return std::nan("");
    if (x == 0) return 1.0;
    double a = df / 2.0, half = x / 2.0;
    return half < a + 1.0 ? 1.0 - lowerSeries(a, half) : upperFraction(a, half);
}
