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
// the records per parameter. The step is 1/10000 of the parameter's standard error,
// where the difference is accurate to about 1e-8 of the derivative, and it is divided
// by the distance between the coefficients as stored, not as asked for.
#include <cmath>
#include <cstring>

#include "estimation/contributions.h"
#include "estimation/estimation.h"
#include "estimation/extended.h"

namespace {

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

bool penaltyAt(int p, const Real* beta, const Real* information, const bool* wanted, Real& halfLogDet,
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
        Real h = Real(1.0e-4 * (se > 0.0 && std::isfinite(se) ? se : 1.0));
        Real up = storedCoefficient(beta[k] + h);
        Real down = storedCoefficient(beta[k] - h);
        Real halfUp = Real(0.0), halfDown = Real(0.0);
        shifted[k] = up;
        sumsAt(sums, p, shifted);
        bool ok = halfLogDeterminant(sums.information, p, halfUp);
        shifted[k] = down;
        sumsAt(sums, p, shifted);
        ok = ok && halfLogDeterminant(sums.information, p, halfDown);
        shifted[k] = beta[k];
        if (!ok || !(up > down)) return false;
        gradient[k] = (halfUp - halfDown) / (up - down);
    }
    return true;
}
