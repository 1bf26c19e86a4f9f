// normalQuantile(p): the p-th quantile of the standard normal distribution, x with
// P(X <= x) = p, by Wichura's algorithm AS 241 (PPND16, Applied Statistics 37, 1988):
// a rational approximation of degree 7 in (p - 1/2)^2 in the centre, |p - 1/2| <= 0.425,
// and two of degree 7 in r = sqrt(-log(min(p, 1 - p))) in the tails, r <= 5 and beyond
// (down to p = 1e-300). Its relative error is about 1e-16, the double's own; checked
// against R's qnorm at 17 digits. 0 and 1 give -HUGE_VAL and HUGE_VAL, any other p
// outside (0, 1) a NaN.
//
// exactConfidenceZ(level): the normal quantile of a confidence level, z with
// P(|X| <= z) = level / 100 (1.6449, 1.9600, 2.5758 for 90, 95 and 99; its square is
// the chi-square quantile of one degree of freedom). The additional statistics use it;
// the results report keeps the session's rounded multiplier. It is taken from
// the lower tail, alpha / 2 = (100 - level) / 200, where the argument rounds least.
#include <cmath>

#include "estimation/estimation.h"
#include "estimation/tails.h"

namespace {

constexpr double centralReach = 0.425;
constexpr double nearTailReach = 5.0;

// |p - 1/2| <= 0.425: q = p - 1/2, r = 0.180625 - q^2.
double centralQuantile(double q)
{
    double r = 0.180625 - q * q;
    double num = ((((((r * 2509.0809287301226727 + 33430.575583588128105) * r + 67265.770927008700853) * r +
                     45921.953931549871457) * r + 13731.693765509461125) * r + 1971.5909503065514427) * r +
                  133.14166789178437745) * r + 3.387132872796366608;
    double den = ((((((r * 5226.495278852545925 + 28729.085735721942674) * r + 39307.89580009271061) * r +
                     21213.794301586595867) * r + 5394.1960214247511077) * r + 687.1870074920579083) * r +
                  42.313330701600911252) * r + 1.0;
    return q * num / den;
}

// The tails, r = sqrt(-log(min(p, 1 - p))) <= 5: the magnitude of the quantile.
double nearTailQuantile(double r)
{
    r -= 1.6;
    double num = ((((((r * 7.7454501427834140764e-4 + 0.0227238449892691845833) * r + 0.24178072517745061177) * r +
                     1.27045825245236838258) * r + 3.64784832476320460504) * r + 5.7694972214606914055) * r +
                  4.6303378461565452959) * r + 1.42343711074968357734;
    double den = ((((((r * 1.05075007164441684324e-9 + 5.475938084995344946e-4) * r + 0.0151986665636164571966) * r +
                     0.14810397642748007459) * r + 0.68976733498510000455) * r + 1.6763848301838038494) * r +
                  2.05319162663775882187) * r + 1.0;
    return num / den;
}

// r > 5 (p below about 1.4e-11 from either end).
double farTailQuantile(double r)
{
    r -= 5.0;
    double num = ((((((r * 2.01033439929228813265e-7 + 2.71155556874348757815e-5) * r + 0.0012426609473880784386) * r +
                     0.026532189526576123093) * r + 0.29656057182850489123) * r + 1.7848265399172913358) * r +
                  5.4637849111641143699) * r + 6.6579046435011037772;
    double den = ((((((r * 2.04426310338993978564e-15 + 1.4215117583164458887e-7) * r + 1.8463183175100546818e-5) * r +
                     7.868691311456132591e-4) * r + 0.0148753612908506148525) * r + 0.13692988092273580531) * r +
                  0.59983220655588793769) * r + 1.0;
    return num / den;
}

}  // namespace

double normalQuantile(double p)
{
    if (!(p >= 0.0 && p <= 1.0)) return std::nan("");
    if (p == 0.0) return -HUGE_VAL;
    if (p == 1.0) return HUGE_VAL;
    double q = p - 0.5;
    if (std::fabs(q) <= centralReach) return centralQuantile(q);
    double r = std::sqrt(-std::log(q < 0.0 ? p : 1.0 - p));
    double x = r <= nearTailReach ? nearTailQuantile(r) : farTailQuantile(r);
    return q < 0.0 ? -x : x;
}

Real exactConfidenceZ(int level) { return Real(-normalQuantile((100.0 - level) / 200.0)); }
