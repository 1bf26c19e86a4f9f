// penaltyAt: Firth's penalty, half the log-determinant of the information matrix, and
// its gradient.
//
// p            parameters; beta the coefficients at which information was summed.
// information  packed information at beta (not changed).
// wanted       parameters whose derivative is needed (1-based flags); gradient gets 0
//              for the others.
// halfLogDet   (1/2) ln det I(beta) = sum of the logarithms of the Cholesky pivots.
// gradient     d/d beta_k of halfLogDet.
// Returns false when the information is not positive definite (here or at a step).
//
// The derivative is (1/2) trace(I^-1 dI/d beta_k): for the unconditional likelihood it
// is the sum of the hat values times (1/2 - pi) x_k, for the exact conditional one a
// contraction of the third cumulants of every set. Both are taken here as the central
// difference of the log-determinant, with the information of each side summed by the
// fit's own contributions: one routine for both methods, at the cost of two passes over
// the records per parameter and step. The steps are 1/10000 of the parameter's
// standard error (1/1000 in braxel-soft) and twice that, each difference divided by the
// distance between the coefficients as stored, not as asked for, and the two
// extrapolated (Richardson) so that the error of the step's square cancels: alone it
// shifts the penalised estimates of separated data by 1e-5 of their size, where the
// penalty's third derivatives are large; rounding then stays near 1e-9 of the
// derivative.
#include <cmath>
#include <cstring>

#include "estimation/contributions.h"
#include "estimation/estimation.h"
#include "estimation/extended.h"

namespace {

// The step in standard errors: braxel-soft's 6-byte real rounds the log-determinants at
// about 1e-12, so it steps ten times farther, which the extrapolation allows.
constexpr double differenceStep = softBuild ? 1.0e-3 : 1.0e-4;

Real work[maxPacked + 1];

// Half the log-determinant of a packed matrix; false when not positive definite.
bool halfLogDeterminant(const Real* a, int p, Real& half)
{
    std::memcpy(work, a, sizeof(Real) * std::size_t(packedSize(p) + 1));
    int status = 0;
    // Every positive pivot counts: the tolerance of the fit does not apply here.
    choleskyPacked(work, p, Real(0.0), status);
    if (status < 0) return false;
    double sum = 0.0;
    for (int i = 1; i <= p; ++i) sum += std::log(toDouble(work[packedIndex(i, i)]));
    half = Real(sum);
    return std::isfinite(sum);
}

}  // namespace

bool penaltyAt(const FitProblem& problem, int p, const Real* beta, const Real* information, const bool* wanted, Real& halfLogDet,
               Real* gradient)
{
    static CycleSums sums;
    if (!halfLogDeterminant(information, p, halfLogDet)) return false;
    // The variances, for the steps.
    Real inverse[maxPacked + 1];
    std::memcpy(inverse, information, sizeof(Real) * std::size_t(packedSize(p) + 1));
    int status = 0;
    invertPacked(inverse, p, Real(0.0), status);
    if (status < 0) return false;

    Real shifted[maxFitParameters + 1];
    for (int i = 1; i <= p; ++i) shifted[i] = beta[i];
    for (int k = 1; k <= p; ++k) {
        gradient[k] = Real(0.0);
        if (!wanted[k]) continue;
        double se = std::sqrt(std::fabs(toDouble(inverse[packedIndex(k, k)])));
        Real h = Real(differenceStep * (se > 0.0 && std::isfinite(se) ? se : 1.0));
        double difference[2];   // steps h and 2h
        for (int m = 0; m < 2; ++m) {
            Real step = m == 0 ? h : Real(2.0) * h;
            Real up = storedCoefficient(beta[k] + step);
            Real down = storedCoefficient(beta[k] - step);
            Real halfUp = Real(0.0), halfDown = Real(0.0);
            shifted[k] = up;
            sumsAt(sums, problem, p, shifted);
            bool ok = halfLogDeterminant(sums.information, p, halfUp);
            shifted[k] = down;
            sumsAt(sums, problem, p, shifted);
            ok = ok && halfLogDeterminant(sums.information, p, halfDown);
            shifted[k] = beta[k];
            if (!ok || !(up > down)) return false;
            difference[m] = toDouble(halfUp - halfDown) / toDouble(up - down);
        }
        // Richardson's extrapolation cancels the h^2 term of the central difference.
        gradient[k] = Real((4.0 * difference[0] - difference[1]) / 3.0);
    }
    return true;
}
