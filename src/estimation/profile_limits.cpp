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
// maximum, so dr/dt = -+ U_j / r. The search first steps outwards from t = z se (by
// Newton steps on r(t) = z, at least half again and at most four times the last t)
// until r passes z, then closes the bracket so found by Newton steps kept inside it,
// or by regula falsi (Illinois) where a Newton step would leave it. Each constrained
// fit is warm-started from the solution at the previous trial point shifted along the
// regression of the other estimates on b_j (their covariance with b_j over its
// variance at the maximum).
//
// maximum is the supremum of the (penalised) log-likelihood. For estimates that run
// off it is the value the log-likelihood approaches as they do, not the value at the
// point where the fit stopped, and the drop on the side away from the run-off is
// measured from it. At a fixed b_j the other coefficients may run off too (a second
// variable that separates, or the one that does while another is held): the
// constrained fit holds those whose information has vanished and climbs on with the
// rest towards the profile's value, a supremum itself. A fit that stops singular all the
// same gives a lower bound of the profile there: it may show that a point lies inside
// the limit, never that it lies beyond it. Far out on a penalised side not yet passed,
// a fit that fails steps the search back towards the last point solved.
//
// An ordinary limit is infinite when r stays below z out to t = 40 / scale beyond the
// estimate's distance from 0, where the odds across the column's range have changed by
// a factor of e^40 past any value the fit reached: the side towards which separated
// estimates run. The penalised log-likelihood falls without bound in every direction,
// so its limits are always finite; the search goes on out to 100000 / scale and the
// limit is not found beyond it. A limit is not found either when a constrained fit
// cannot be summed or inverted, or no point meets the target within the trials; the
// limit then says which of these stopped it, and where.
#include <cmath>

#include "estimation/extended.h"

namespace {

constexpr int maxTrials = 80;
constexpr double rootTolerance = 1.0e-9;
constexpr double logOddsReach = 40.0;
constexpr double penalisedReach = 1.0e5;
constexpr int constrainedCycles = 100;

struct Side {
    const FitProblem* problem;
    int p, j, direction;
    const Real* beta;
    double maximum;
    double target;      // z
    bool penalised;
    const Real* slope;
    bool held[maxFitParameters + 1];
    Real base[maxFitParameters + 1];   // the last constrained solution
    Real trial[maxFitParameters + 1];
    Real other[maxFitParameters + 1];  // a further start of a penalised fit
    Real inner[maxFitParameters + 1];  // the solution at the inner end of the bracket
    Real outer[maxFitParameters + 1];  // and at its outer end, once found
    bool haveInner, haveOuter;
};

// One constrained fit from the start in x; its objective, or -infinity when it could
// not be summed or inverted at its start. An ordinary fit whose free coefficients run
// off stops singular once their weights vanish, at the highest value it reached: a
// lower bound of the profile there, which the caller may use on one side only.
double constrainedValue(Side& s, Real* x, ConstrainedOutcome& out)
{
    out = fitConstrained(*s.problem, s.p, s.held, x, s.penalised, constrainedCycles, !s.penalised);
    double objective = toDouble(out.objective);
    if (!std::isfinite(objective) || (out.singular && s.penalised)) return -HUGE_VAL;
    return objective;
}

// The constrained fit at b_j = beta_j + direction t; false when it cannot be summed or
// inverted. t becomes the distance as stored, r and drdt the root and its derivative.
//
// The ordinary log-likelihood is concave, so its constrained maximum is the one the
// warm start climbs to. The penalised one need not be: held at one value it can have a
// maximum on each side of the separating direction, so the fit is also started from
// the penalised estimates scaled to the held value (the path along which they run
// out), from the estimates themselves and from the solutions at both ends of the
// bracket, and the highest maximum is the profile.
bool evaluate(Side& s, double& t, double& r, double& drdt)
{
    Real b = s.beta[s.j] + Real(s.direction * t);
    for (int i = 1; i <= s.p; ++i) s.trial[i] = s.base[i] + s.slope[i] * (b - s.base[s.j]);
    s.trial[s.j] = b;
    ConstrainedOutcome out{};
    double objective = constrainedValue(s, s.trial, out);
    if (s.penalised) {
        double bj = toDouble(s.beta[s.j]);
        for (int start = 0; start < 4; ++start) {
            if ((start == 0 && std::fabs(bj) < 1.0e-8) || (start == 2 && !s.haveInner) || (start == 3 && !s.haveOuter))
                continue;
            for (int i = 1; i <= s.p; ++i)
                s.other[i] = start == 0   ? Real(toDouble(s.beta[i]) * toDouble(b) / bj)
                             : start == 1 ? s.beta[i]
                             : start == 2 ? s.inner[i]
                                          : s.outer[i];
            s.other[s.j] = b;
            ConstrainedOutcome alt{};
            double value = constrainedValue(s, s.other, alt);
            if (value > objective + 1.0e-9 * (1.0 + std::fabs(objective))) {
                objective = value;
                out = alt;
                for (int i = 1; i <= s.p; ++i) s.trial[i] = s.other[i];
            }
        }
    }
    if (!std::isfinite(objective)) return false;
    t = s.direction * toDouble(s.trial[s.j] - s.beta[s.j]);
    r = std::sqrt(std::fmax(2.0 * (s.maximum - objective), 0.0));
    // A fit stopped singular gives only a lower bound of the profile, so an upper
    // bound of r: it tells that the point lies inside the limit, never that it lies
    // beyond it.
    if (out.singular && r >= s.target) return false;
    for (int i = 1; i <= s.p; ++i) s.base[i] = s.trial[i];
    drdt = r > 0.0 ? -s.direction * toDouble(out.score[s.j]) / r : 0.0;
    if (out.singular || !std::isfinite(drdt)) drdt = 0.0;
    return true;
}

ProfileLimit searchSide(const FitProblem& problem, int p, int j, int direction, const Real* beta, Real maximum,
                        Real se, Real scale, Real z, bool penalised, const Real* slope)
{
    ProfileLimit limit{limitNotFound, Real(0.0), failedTrials, beta[j]};
    static Side s;
    s.problem = &problem;
    s.p = p;
    s.j = j;
    s.direction = direction;
    s.beta = beta;
    s.maximum = toDouble(maximum);
    s.penalised = penalised;
    s.slope = slope;
    for (int i = 1; i <= p; ++i) {
        s.held[i] = i == j;
        s.base[i] = beta[i];
    }
    s.haveInner = s.haveOuter = false;

    const double unit = 1.0 / (toDouble(scale) > 0.0 ? toDouble(scale) : 1.0);
    const double reach = penalised ? penalisedReach * unit : logOddsReach * unit + std::fabs(toDouble(beta[j]));
    const double target = toDouble(z);
    s.target = target;
    double t = target * toDouble(se);
    if (!(t > 0.0) || !std::isfinite(t) || t > 0.25 * reach) t = unit;
    double lo = 0.0, rlo = 0.0;    // r < z here
    double hi = -1.0, rhi = 0.0;   // r > z here, once found
    int kept = 0;                  // Illinois: trials in a row on one side of the bracket
    bool atReach = false;          // t is the farthest point searched
    double ceiling = -1.0;         // a penalised fit failed here
    for (int k = 0; k < maxTrials; ++k) {
        double r = 0.0, drdt = 0.0;
        if (!evaluate(s, t, r, drdt)) {
            // Far out on a side that has not yet passed the target, the information of a
            // penalised fit can lose its last separated weights to rounding: the limit
            // lies nearer, so the search steps back towards the last point it solved.
            if (!penalised || hi >= 0.0 || t <= lo) {
                limit.failure = failedInversion;
                limit.stoppedAt = storedCoefficient(beta[j] + Real(direction * t));
                return limit;
            }
            ceiling = t;
            t = 0.5 * (lo + t);
            atReach = false;
            continue;
        }
        if (std::fabs(r - target) <= rootTolerance * target) {
            limit.status = limitFound;
            limit.value = s.trial[j];
            return limit;
        }
        double next;
        if (r < target) {
            if (hi < 0.0 && atReach) {
                if (!penalised) limit.status = limitInfinite;
                limit.failure = failedReach;
                limit.stoppedAt = s.trial[j];
                return limit;
            }
            kept = kept < 0 ? kept - 1 : -1;
            lo = t;
            rlo = r;
            for (int i = 1; i <= p; ++i) s.inner[i] = s.trial[i];
            s.haveInner = true;
        } else {
            kept = kept > 0 ? kept + 1 : 1;
            hi = t;
            rhi = r;
            for (int i = 1; i <= p; ++i) s.outer[i] = s.trial[i];
            s.haveOuter = true;
        }
        double newton = drdt > 0.0 ? t + (target - r) / drdt : -1.0;
        if (hi < 0.0) {
            next = newton > 1.5 * t ? std::fmin(newton, 4.0 * t) : 2.0 * t;
            if (ceiling > 0.0 && next >= ceiling) next = 0.5 * (t + ceiling);
            atReach = next >= reach;
            if (atReach) next = reach;
        } else if (newton > lo && newton < hi) {
            next = newton;
        } else {
            // Regula falsi on r - z, halving the value at the end that stayed while the
            // other moved twice running.
            double flo = rlo - target, fhi = rhi - target;
            if (kept <= -2) fhi *= 0.5;
            if (kept >= 2) flo *= 0.5;
            next = lo + (hi - lo) * (-flo) / (fhi - flo);
            if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        }
        // The root is found once the next step would not move the stored coefficient
        // by more than its last digits.
        Real moved = storedCoefficient(beta[j] + Real(direction * next));
        if (hi >= 0.0 &&
            (std::fabs(next - t) <= rootTolerance * (1.0 + std::fabs(toDouble(s.trial[j]))) || moved == s.trial[j])) {
            limit.status = limitFound;
            limit.value = moved;
            return limit;
        }
        t = next;
    }
    limit.stoppedAt = s.trial[j];
    return limit;
}

}  // namespace

ProfileLimits profileLimits(const FitProblem& problem, int p, int j, const Real* beta, Real maximum, Real se, Real scale, Real z,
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
    limits.lower = searchSide(problem, p, j, -1, beta, maximum, se, scale, z, penalised, slope);
    limits.upper = searchSide(problem, p, j, +1, beta, maximum, se, scale, z, penalised, slope);
    return limits;
}
