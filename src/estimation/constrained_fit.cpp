// fitConstrained: the maximum of the log-likelihood over some parameters with the
// others held, warm-started; the refits of the term tests, profile limits, the
// continuation that shows separation and the penalised (Firth) fit.
//
// p          parameters of the model, the constant included.
// held       1-based flags: parameters kept at their value in beta.
// beta       start on entry; the solution (or the last point reached) on return.
// penalised  maximise ln L + (1/2) ln det I (Jeffreys prior) instead of ln L.
// maxCycles  Newton cycles at most.
//
// Each cycle sums the likelihood at beta with the fit's contributions, inverts the
// information of the free parameters and takes the Newton step (for the penalised
// objective the modified score with the same information, Firth's iteration). A step
// that lowers the objective is halved, so that a start far from the maximum, as in a
// profile at several standard errors, still climbs. The fit has converged when the
// predicted gain of the next step is below 1e-10 and no free coefficient would move by
// more than 1e-7 of (1 + its size): a coefficient that keeps moving while the
// likelihood stops rising is running off to infinity, and counts as not converged.
// The objective returned includes the predicted gain of the last step; an unpenalised
// fit whose step would gain less than 1e-7 takes it and stops there.
#include <cmath>

#include "core/state.h"
#include "estimation/contributions.h"
#include "estimation/estimation.h"
#include "estimation/extended.h"

namespace {

constexpr double gainLimit = 1.0e-10;
constexpr double stepLimit = 1.0e-7;
// Firth's iteration, with the information in place of the Hessian of the penalised
// objective, closes in on its maximum only linearly, and slowly where the estimates
// are far out: it stops on steps a thousand times smaller.
constexpr double penalisedStepLimit = 1.0e-10;
constexpr int maxHalvings = 30;
constexpr double closeGain = 1.0e-7;
constexpr double closeStep = 1.0e-3;

CycleSums sums;
Real freeInformation[maxPacked + 1];

}  // namespace

ConstrainedOutcome fitConstrained(int p, const bool* held, Real* beta, bool penalised, int maxCycles)
{
    ConstrainedOutcome out{};
    int freeIndex[maxFitParameters + 1];   // free parameter f is parameter freeIndex[f]
    // The gradient of the penalty is wanted for the held parameters as well: a profile
    // reads their score.
    bool wanted[maxFitParameters + 1];
    int nf = 0;
    for (int i = 1; i <= p; ++i) {
        wanted[i] = true;
        if (!held[i]) freeIndex[++nf] = i;
    }
    for (int i = 1; i <= p; ++i) beta[i] = storedCoefficient(beta[i]);

    Real previous[maxFitParameters + 1];
    Real previousObjective = Real(0.0);
    bool havePrevious = false;
    int halvings = 0;
    Real gradient[maxFitParameters + 1];
    while (out.cycles < maxCycles) {
        ++out.cycles;
        sumsAt(sums, p, beta);
        Real objective = sums.logLikelihood;
        for (int i = 1; i <= p; ++i) out.score[i] = sums.score[i];
        // A penalised step can land where the information has lost the weights of the
        // separated records to rounding and is no longer positive definite: the penalty
        // is minus infinity there, and the step is halved back like one that fell.
        bool lost = false;
        if (penalised) {
            Real half = Real(0.0);
            if (!penaltyAt(p, beta, sums.information, wanted, half, gradient)) {
                if (!havePrevious || halvings >= maxHalvings) {
                    out.singular = true;
                    return out;
                }
                lost = true;
            }
            objective += half;
            for (int i = 1; i <= p; ++i) out.score[i] += gradient[i];
        }
        // A step that went downhill is halved back towards the point before it.
        bool fell = lost || (havePrevious && objective < previousObjective -
                                                 Real(1.0e-12) * (Real(1.0) + realAbs(previousObjective)));
        if (fell && halvings < maxHalvings) {
            ++halvings;
            for (int f = 1; f <= nf; ++f) {
                int i = freeIndex[f];
                beta[i] = storedCoefficient((beta[i] + previous[i]) * Real(0.5));
            }
            continue;
        }
        halvings = 0;
        out.objective = objective;
        if (nf == 0) {
            out.converged = true;
            return out;
        }
        for (int f = 1; f <= nf; ++f)
            for (int g = 1; g <= f; ++g)
                freeInformation[packedIndex(f, g)] = sums.information[packedIndex(freeIndex[f], freeIndex[g])];
        int status = 0;
        invertPacked(freeInformation, nf, state.inversionTolerance, status);
        if (status < 0) {
            out.singular = true;
            return out;
        }
        Real delta[maxFitParameters + 1];
        double gain = 0.0;
        double largest = 0.0;
        for (int f = 1; f <= nf; ++f) {
            double d = 0.0;
            for (int g = 1; g <= nf; ++g) {
                int k = f >= g ? packedIndex(f, g) : packedIndex(g, f);
                d += toDouble(freeInformation[k]) * toDouble(out.score[freeIndex[g]]);
            }
            if (!std::isfinite(d)) {
                out.singular = true;
                return out;
            }
            delta[f] = Real(d);
            gain += 0.5 * d * toDouble(out.score[freeIndex[f]]);
            largest = std::fmax(largest, std::fabs(d) / (1.0 + std::fabs(toDouble(beta[freeIndex[f]]))));
        }
        // Near the maximum of the likelihood a Newton step gains what it predicts up to
        // a term of the order of gain^(3/2), so a small predicted gain ends the fit with
        // the step taken and its gain added, without a pass to confirm it. The penalised
        // iteration uses the information in place of its Hessian and must settle.
        bool close = !penalised && gain <= closeGain && largest <= closeStep;
        if ((gain <= gainLimit && largest <= (penalised ? penalisedStepLimit : stepLimit)) || close) {
            out.objective = objective + Real(gain);
            out.converged = true;
            if (close)
                for (int f = 1; f <= nf; ++f) beta[freeIndex[f]] = storedCoefficient(beta[freeIndex[f]] + delta[f]);
            return out;
        }
        for (int i = 1; i <= p; ++i) previous[i] = beta[i];
        previousObjective = objective;
        havePrevious = true;
        for (int f = 1; f <= nf; ++f) {
            int i = freeIndex[f];
            beta[i] = storedCoefficient(beta[i] + delta[f]);
        }
    }
    return out;
}
