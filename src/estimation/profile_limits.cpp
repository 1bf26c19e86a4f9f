// profileLimits: profile-likelihood confidence limits of one parameter.
//
// p, j        parameters of the model; the parameter whose limits are wanted.
// beta        the maximum (not changed).
// maximum     the (penalised) log-likelihood there.
// se          the standard error of parameter j, for the first trial point.
// scale       range of the design column of j over the records (1 for the constant).
// z           normal quantile of the confidence level: the limits are where
//             2 (maximum - profile(b)) = z^2.
// penalised   profile the penalised log-likelihood (Firth) instead.
//
// On each side the signed root r(t) = sqrt(2 (maximum - profile(b))), b = beta_j +- t,
// is close to linear in t, and its derivative is known without differencing: by the
// envelope theorem d profile / d b is the score of parameter j at the constrained
// maximum, so dr/dt = -+ U_j / r. Newton steps on r(t) = z, from t = z se, kept inside
// the bracket found so far, reach the limit in a few constrained fits, each one
// warm-started from the solution at the previous trial point shifted along the
// regression of the other estimates on b_j (their covariance with b_j over its
// variance at the maximum).
//
// A limit is infinite when the profile stays below the target out to t = 40 / scale,
// where the odds across the column's range have changed by a factor of e^40 and the
// likelihood has reached its limit: the side towards which separated estimates run.
// It is not found when a constrained fit cannot be inverted or no point meets the
// target within the trials.
#include <cmath>

#include "core/state.h"
#include "estimation/extended.h"

namespace {

constexpr int maxTrials = 40;
constexpr double rootTolerance = 1.0e-9;
constexpr double logOddsReach = 40.0;

ProfileLimit searchSide(int p, int j, int direction, const Real* beta, Real maximum, Real se, Real scale,
                        Real z, bool penalised, const Real* slope)
{
    ProfileLimit limit{limitNotFound, Real(0.0)};
    bool held[maxFitParameters + 1];
    for (int i = 1; i <= p; ++i) held[i] = i == j;
    Real trial[maxFitParameters + 1];
    Real base[maxFitParameters + 1];   // the last constrained solution
    for (int i = 1; i <= p; ++i) base[i] = beta[i];

    const double reach = logOddsReach / (toDouble(scale) > 0.0 ? toDouble(scale) : 1.0);
    const double target = toDouble(z);
    double t = target * toDouble(se);
    if (!(t > 0.0) || !std::isfinite(t)) t = 1.0 / (toDouble(scale) > 0.0 ? toDouble(scale) : 1.0);
    bool atReach = t >= reach;       // the trial point is the farthest one
    if (atReach) t = reach;
    double lo = 0.0;                 // r < z here
    double hi = -1.0;                // r > z here, once found
    for (int k = 0; k < maxTrials; ++k) {
        Real b = beta[j] + Real(direction * t);
        for (int i = 1; i <= p; ++i) trial[i] = base[i] + slope[i] * (b - base[j]);
        trial[j] = b;
        ConstrainedOutcome out = fitConstrained(p, held, trial, penalised, 50);
        if (out.singular) return limit;
        t = direction * toDouble(trial[j] - beta[j]);   // as stored
        for (int i = 1; i <= p; ++i) base[i] = trial[i];
        double drop = 2.0 * toDouble(maximum - out.objective);
        double r = std::sqrt(std::fmax(drop, 0.0));
        if (std::fabs(r - target) <= rootTolerance * target) {
            limit.status = limitFound;
            limit.value = trial[j];
            return limit;
        }
        if (r < target) {
            if (atReach) {
                limit.status = limitInfinite;
                return limit;
            }
            lo = t;
        } else {
            hi = t;
        }
        double drdt = r > 0.0 ? -direction * toDouble(out.score[j]) / r : 0.0;
        double next = drdt > 0.0 && std::isfinite(drdt) ? t + (target - r) / drdt : -1.0;
        if (hi >= 0.0) {
            if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        } else if (!(next > t)) {
            next = 2.0 * t;
        }
        atReach = next >= reach;
        if (atReach) next = reach;
        // The root is found once the next step would not move the stored coefficient
        // by more than its last digits.
        Real moved = storedCoefficient(beta[j] + Real(direction * next));
        if (std::fabs(next - t) <= rootTolerance * (1.0 + std::fabs(toDouble(trial[j]))) || moved == trial[j]) {
            limit.status = limitFound;
            limit.value = moved;
            return limit;
        }
        t = next;
    }
    return limit;
}

}  // namespace

ProfileLimits profileLimits(int p, int j, const Real* beta, Real maximum, Real se, Real scale, Real z,
                            bool penalised, const Real* covariance)
{
    // How the other estimates move with b_j near the maximum.
    Real slope[maxFitParameters + 1];
    double vjj = covariance != nullptr ? toDouble(covariance[packedIndex(j, j)]) : 0.0;
    for (int i = 1; i <= p; ++i) {
        double vij = 0.0;
        if (vjj > 0.0 && std::isfinite(vjj))
            vij = toDouble(covariance[i >= j ? packedIndex(i, j) : packedIndex(j, i)]) / vjj;
        slope[i] = Real(std::isfinite(vij) ? vij : 0.0);
    }
    ProfileLimits limits;
    limits.lower = searchSide(p, j, -1, beta, maximum, se, scale, z, penalised, slope);
    limits.upper = searchSide(p, j, +1, beta, maximum, se, scale, z, penalised, slope);
    return limits;
}
