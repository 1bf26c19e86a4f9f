// fitConstrained: the maximum of the log-likelihood over some parameters with the
// others held, warm-started; the refits of the term tests, profile limits, the
// continuation that shows separation and the penalised (Firth) fit.
//
// p          parameters of the model, the constant included.
// held       1-based flags: parameters kept at their value in beta.
// beta       start on entry; the solution (or the last point reached) on return.
// penalised  maximise ln L + (1/2) ln det I (Jeffreys prior) instead of ln L.
// maxCycles  Newton cycles at most.
// holdVanishing  an unpenalised fit whose free parameters run off holds them where
//            their information vanishes and goes on with the others, rather than
//            stopping singular there (the profile limits).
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

#include "estimation/contributions.h"
#include "estimation/estimation.h"
#include "estimation/extended.h"

namespace {

constexpr double gainLimit = 1.0e-10;
constexpr double stepLimit = 1.0e-7;
constexpr int maxHalvings = 30;
constexpr double closeGain = 1.0e-7;
constexpr double closeStep = 1.0e-3;
// The objective of braxel-soft's 6-byte real wanders by about 1e-10 from one point to
// the next near a maximum: a step is taken as falling only beyond a few thousand
// roundings of the working real, and the penalised iteration is calm at a gain of a
// thousand; in double precision the limits are 1e-12 and 1e-14.
constexpr double vanishingInformation = 1.0e-12;
constexpr double fallTolerance = workingRounding > 1.0e-14 ? 4096.0 * workingRounding : 1.0e-12;
constexpr double calmGain = workingRounding > 1.0e-14 ? workingRounding : 1.0e-14;

CycleSums sums;
Real freeInformation[maxPacked + 1];

// Free parameters whose information has vanished beside the others' are running off:
// the weights of the records that decide them are below the rounding of the rest. They
// are held where they stand, which changes the likelihood by no more than those weights,
// and the others go on. False when there is none, or none would be left free.
bool holdVanishingParameters(int* freeIndex, int& nf, const Real* information)
{
    double largest = 0.0;
    for (int f = 1; f <= nf; ++f)
        largest = std::fmax(largest, std::fabs(toDouble(information[packedIndex(freeIndex[f], freeIndex[f])])));
    int kept = 0;
    for (int f = 1; f <= nf; ++f) {
        int i = freeIndex[f];
        if (std::fabs(toDouble(information[packedIndex(i, i)])) > vanishingInformation * largest) freeIndex[++kept] = i;
    }
    if (kept == nf || kept == 0) return false;
    nf = kept;
    return true;
}

}  // namespace

ConstrainedOutcome fitConstrained(const FitProblem& problem, int p, const bool* held, Real* beta, bool penalised, int maxCycles,
                                  bool holdVanishing)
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
    int calm = 0;   // penalised cycles in a row with a negligible predicted gain
    Real gradient[maxFitParameters + 1];
    while (out.cycles < maxCycles) {
        ++out.cycles;
        sumsAt(sums, problem, p, beta);
        Real objective = sums.logLikelihood;
        for (int i = 1; i <= p; ++i) out.score[i] = sums.score[i];
        // A penalised step can land where the information has lost the weights of the
        // separated records to rounding and is no longer positive definite: the penalty
        // is minus infinity there, and the step is halved back like one that fell.
        bool lost = false;
        if (penalised) {
            Real half = Real(0.0);
            if (!penaltyAt(problem, p, beta, sums.information, wanted, half, gradient)) {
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
                                                 Real(fallTolerance) * (Real(1.0) + realAbs(previousObjective)));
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
        int status = 0;
        for (;;) {
            for (int f = 1; f <= nf; ++f)
                for (int g = 1; g <= f; ++g)
                    freeInformation[packedIndex(f, g)] = sums.information[packedIndex(freeIndex[f], freeIndex[g])];
            status = 0;
            invertPacked(freeInformation, nf, problem.options.inversionTolerance, status);
            if (status >= 0 || !holdVanishing || !holdVanishingParameters(freeIndex, nf, sums.information)) break;
        }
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
        // The penalised score is a difference of log-determinants, whose rounding keeps
        // a step of the order of 1e-7 alive along a direction the penalty leaves flat:
        // three cycles in a row predicting a gain below 1e-14 (a step of 1e-7 standard
        // errors) have settled it.
        calm = penalised && gain <= calmGain ? calm + 1 : 0;
        if ((gain <= gainLimit && largest <= stepLimit) || close || calm >= 3) {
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
