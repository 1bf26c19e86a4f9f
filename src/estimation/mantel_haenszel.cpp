// crudeOddsRatio(t, z, f): the odds ratio a d / (b c) of one table with Woolf's limits,
// exp(log OR -/+ z sqrt(1/a + 1/b + 1/c + 1/d)); the limits exist only without a zero
// cell, the odds ratio while a d or b c is above 0 (HUGE_VAL for b c = 0).
//
// addMantelHaenszel / mantelHaenszelFigures: over strata k of n_k records,
//   OR_MH = sum R_k / sum S_k,  R_k = a_k d_k / n_k,  S_k = b_k c_k / n_k;
// the variance of log OR_MH by Robins, Breslow and Greenland (Biometrics 42, 1986),
//   sum P R / (2 (sum R)^2) + sum (P S + Q R) / (2 sum R sum S) + sum Q S / (2 (sum S)^2),
//   P_k = (a_k + d_k) / n_k, Q_k = (b_k + c_k) / n_k,
// which holds both for large strata and for many small ones (matched sets); and the
// Mantel-Haenszel chi-square on one degree of freedom without continuity correction,
//   (sum a_k - sum E_k)^2 / sum V_k,  E_k = m1 n1 / n,  V_k = m1 m0 n1 n0 / (n^2 (n - 1)),
// m the exposure margins and n1, n0 the cases and controls of the stratum. A stratum of
// fewer than two records has no variance and adds nothing.
#include <cmath>

#include "estimation/tails.h"
#include "estimation/two_by_two.h"

void crudeOddsRatio(const TwoByTwo& t, double z, TwoByTwoFigures& f)
{
    f.crude = t;
    const double ad = t.a * t.d;
    const double bc = t.b * t.c;
    f.crudeDefined = ad > 0 || bc > 0;
    f.crudeOddsRatio = bc > 0 ? ad / bc : HUGE_VAL;
    f.woolfDefined = t.a > 0 && t.b > 0 && t.c > 0 && t.d > 0;
    if (!f.woolfDefined) return;
    const double se = std::sqrt(1 / t.a + 1 / t.b + 1 / t.c + 1 / t.d);
    const double log = std::log(f.crudeOddsRatio);
    f.woolfLower = std::exp(log - z * se);
    f.woolfUpper = std::exp(log + z * se);
}

void addMantelHaenszel(MantelHaenszelSums& sums, const TwoByTwo& t)
{
    const double n = t.total();
    if (n < 2) return;
    const double r = t.a * t.d / n;
    const double s = t.b * t.c / n;
    const double p = (t.a + t.d) / n;
    const double q = (t.b + t.c) / n;
    sums.r += r;
    sums.s += s;
    sums.pr += p * r;
    sums.psqr += p * s + q * r;
    sums.qs += q * s;
    const double exposed = t.a + t.b;
    const double unexposed = t.c + t.d;
    sums.observed += t.a;
    sums.expected += exposed * t.cases() / n;
    sums.variance += exposed * unexposed * t.cases() * t.controls() / (n * n * (n - 1));
}

void mantelHaenszelFigures(const MantelHaenszelSums& sums, double z, TwoByTwoFigures& f)
{
    f.mhDefined = sums.s > 0;
    f.mhOddsRatio = f.mhDefined ? sums.r / sums.s : HUGE_VAL;
    f.mhLimitsDefined = sums.r > 0 && sums.s > 0;
    if (f.mhLimitsDefined) {
        const double variance = sums.pr / (2 * sums.r * sums.r) + sums.psqr / (2 * sums.r * sums.s) +
                                sums.qs / (2 * sums.s * sums.s);
        const double se = std::sqrt(variance);
        const double log = std::log(f.mhOddsRatio);
        f.mhLower = std::exp(log - z * se);
        f.mhUpper = std::exp(log + z * se);
    }
    f.mhTestDefined = sums.variance > 0;
    if (f.mhTestDefined) {
        const double delta = sums.observed - sums.expected;
        f.mhChiSquare = delta * delta / sums.variance;
        f.mhP = chiSquareTailProbability(f.mhChiSquare, 1);
    }
}
