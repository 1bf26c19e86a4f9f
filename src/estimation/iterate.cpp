// Newton-Raphson cycles of a fit, for both methods.
//
// iterateFit() fits the current model to records 1..recordCount from zero
// coefficients (the constant of the unconditional method from the log odds of being a
// case). Each cycle sums the log-likelihood, score and information of the current
// coefficients in the working real, inverts the information in place and takes the full
// Newton step. It stops when no coefficient moves by more than convergenceCriterion, at
// maxIterations cycles, or on a singular matrix. The same cycles are steps for a caller
// that shows them: startFitIteration, then fitNextCycle while the status is
// fitIterating (or abandonFitIteration between them); nothing here writes to the screen.
//
// The unconditional method sums the score and information of the model with centred
// design columns (see unconditional.cpp): its step is turned into the step of the
// model as entered (the constant's is the centred constant's less the centres times the
// other steps), and the inverse into the covariance of its estimates (A V A' with A the
// same map), so the convergence test, the estimates and the covariance are those of
// the uncentred model. Coefficients and steps are held in the working real: at Cell
// width (a float in braxel87) a coefficient of some hundreds could not move by less
// than the criterion.
//
// Leaves coefficients, covariance and initialLogLikelihood in the state; the
// unconditional method appends the constant to parameterCount and its label. Returns
// the cycles, the inversion status, the last log-likelihood and the score statistic of
// cycle 1. An unconditional fit without records, cases or controls runs no cycle and
// says why in dataProblem. covariance holds an inverse only when the fit completed.
#include <cmath>
#include <cstring>

#include "core/state.h"
#include "estimation/contributions.h"
#include "estimation/fit_design.h"
#include "estimation/estimation.h"
#include "model/model.h"

namespace {

CycleSums sums;                              // the cycle's sums at working precision
Real scoreVector[maxFitParameters + 1];      // the score of the cycle

// The Newton step from the inverse in informationMatrix and scoreVector. Returns the
// largest change of a coefficient of the uncentred model (when centred, the constant's
// step is the centred constant's less the centres times the other steps), or a negative
// value when the step has no finite value, which the caller treats as a singular
// matrix.
Real newtonStep(int p, bool centred, bool firstCycle, Real& scoreSum)
{
    Real delta[maxFitParameters + 1];
    for (int i = 1; i <= p; ++i) {
        Real d = Real(0.0);
        for (int j = 1; j <= p; ++j) {
            int k = i >= j ? packedIndex(i, j) : packedIndex(j, i);
            d += state.informationMatrix[k] * scoreVector[j];
        }
        if (!std::isfinite(toDouble(d))) return Real(-1.0);
        delta[i] = d;
        if (firstCycle) scoreSum += d * scoreVector[i];
    }
    for (int i = 1; i <= p; ++i) {
        double next = toDouble(state.coefficients[i] + delta[i]);
        if (!std::isfinite(next) || std::fabs(next) > cellMaximum) return Real(-1.0);
        state.coefficients[i] = Real(next);
    }
    if (centred)
        for (int j = 1; j < p; ++j) delta[p] -= designCentre[j] * delta[j];
    Real largest = Real(0.0);
    for (int i = 1; i <= p; ++i)
        if (realAbs(delta[i]) > largest) largest = realAbs(delta[i]);
    return largest;
}

// The constant of the uncentred model from that of the centred one.
void uncentreConstant(int p)
{
    for (int j = 1; j < p; ++j) state.coefficients[p] -= designCentre[j] * state.coefficients[j];
}

// covariance := the inverse in informationMatrix, as the covariance of the uncentred
// estimates when centred: the constant's row is that of the centred constant less the
// centres times the other rows, and its variance follows from that row.
void storeCovariance(int p, bool centred)
{
    std::memcpy(state.covariance, state.informationMatrix, sizeof(Real) * (packedSize(p) + 1));
    if (!centred) return;
    const Real* v = state.informationMatrix;
    auto at = [v](int i, int j) { return v[i >= j ? packedIndex(i, j) : packedIndex(j, i)]; };
    Real own = at(p, p);                       // V(p, p) less the centres times V(k, p)
    for (int k = 1; k < p; ++k) own -= designCentre[k] * at(k, p);
    Real cross = Real(0.0);                    // the centres times the new row
    for (int j = 1; j < p; ++j) {
        Real r = at(p, j);
        for (int k = 1; k < p; ++k) r -= designCentre[k] * at(k, j);
        state.covariance[packedIndex(p, j)] = r;
        cross += designCentre[j] * r;
    }
    state.covariance[packedIndex(p, p)] = own - cross;
}

bool finiteInformation(int p)
{
    for (int k = 1; k <= packedSize(p); ++k) {
        double v = toDouble(state.informationMatrix[k]);
        if (!std::isfinite(v) || std::fabs(v) >= cellMaximum) return false;
    }
    return true;
}

}  // namespace

void startFitIteration(FitIteration& fit)
{
    fit.outcome = CycleOutcome{1, false, Real(0.0), Real(0.0), 0, dataUsable, 0};
    fit.status = fitIterating;
    fit.cycle = 0;
    fit.cycleLogLikelihood = Real(0.0);
    fit.scoreSum = Real(0.0);

    for (int i = 0; i <= maxFitParameters; ++i) state.coefficients[i] = Real(0.0);
    clearDesignCentres();

    const bool conditional = state.analysisMethod == methodConditional;
    fit.parameters = state.parameterCount;
    fit.centred = !conditional;
    if (!conditional) {
        int cases = 0;
        FitDataProblem problem = unconditionalDataProblem(cases);
        if (problem != dataUsable) {
            fit.outcome.dataProblem = problem;
            fit.outcome.singular = true;
            fit.outcome.cycles = 0;
            fit.status = fitStopped;
            return;
        }
        int p = state.parameterCount + 1;
        fit.parameters = p;
        state.parameterCount = std::uint16_t(p);
        state.parameterLabel[p] = "CONSTANT";
        state.parameterCutpointLabel[p] = "";
        state.parameterRole[p] = roleConstant;
        state.coefficients[p] = realLog(Real(cases) / Real(state.recordCount - cases));
        centreDesignColumns(p);
    }
    if (conditional) keepFitDesign(fit.parameters, false);   // released with the centres
}

void fitNextCycle(FitIteration& fit)
{
    CycleOutcome& out = fit.outcome;
    const int p = fit.parameters;
    const bool centred = fit.centred;
    clearCycleSums(sums, p);
    if (centred)
        addUnconditionalContributions(sums, p);
    else
        addConditionalContributions(sums, p);
    for (int i = 1; i <= p; ++i) scoreVector[i] = sums.score[i];
    for (int k = 1; k <= packedSize(p); ++k) state.informationMatrix[k] = sums.information[k];

    out.logLikelihood = sums.logLikelihood;
    if (out.cycles == 1) state.initialLogLikelihood = sums.logLikelihood;
    fit.cycle = out.cycles;
    fit.cycleLogLikelihood = sums.logLikelihood;

    // An information entry beyond the range of a Cell (design values near its limit)
    // leaves nothing to invert: it is treated as a singular matrix.
    int status = finiteInformation(p) ? 0 : -1;
    if (status == 0) invertPacked(state.informationMatrix, p, state.inversionTolerance, status);
    out.inversionStatus = status;
    Real largest = status == 0 ? newtonStep(p, centred, out.cycles == 1, fit.scoreSum) : Real(0.0);
    if (status != 0 || largest < Real(0.0)) {
        if (status == 0) out.inversionStatus = -1;
        out.singular = true;
        out.dependentParameter = firstDependentParameter(sums.information, p, state.inversionTolerance);
        if (centred) uncentreConstant(p);
        clearDesignCentres();
        fit.status = fitStopped;
        return;
    }
    if (out.cycles == 1) out.scoreStatistic = fit.scoreSum;
    const unsigned limit = std::uint16_t(state.maxIterations);
    if (largest > state.convergenceCriterion && unsigned(out.cycles) < limit) {
        ++out.cycles;
        return;
    }
    storeCovariance(p, centred);
    if (centred) uncentreConstant(p);
    clearDesignCentres();
    fit.status = fitConverged;
}

void abandonFitIteration(FitIteration& fit)
{
    if (fit.status != fitIterating) return;
    if (fit.centred) uncentreConstant(fit.parameters);
    clearDesignCentres();
    fit.status = fitAbandoned;
}

CycleOutcome iterateFit()
{
    FitIteration fit;
    startFitIteration(fit);
    while (fit.status == fitIterating) fitNextCycle(fit);
    return fit.outcome;
}
