// Newton-Raphson cycles of a fit, for both methods.
//
// fit(model, records, options) fits the model to the records from zero coefficients
// (the constant of the unconditional method from the log odds of being a case) and
// returns what the fit found; it reads nothing but its arguments and changes nothing
// else. Each cycle sums the log-likelihood, score and information of the current
// coefficients in the working real, inverts the information in place and takes the full
// Newton step. It stops when no coefficient moves by more than the convergence
// criterion, at the cycle limit, on a singular matrix, or when the options' stopWanted
// says so. The same cycles are steps for a caller that shows them: startFitIteration,
// then fitNextCycle while the status is fitIterating (or abandonFitIteration between
// them); nothing here writes to the screen.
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
// The result holds the coefficients (the unconditional constant last), the covariance
// (only when the fit completed), the information work matrix, the initial and last
// log-likelihoods, the cycles, the inversion status and the score statistic of cycle 1.
// An unconditional fit without records, cases or controls runs no cycle and says why in
// dataProblem.
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/datamatrix.h"

#include "estimation/contributions.h"
#include "estimation/estimation.h"
#include "estimation/fit_work.h"
#include "model/model.h"

namespace {

// The Newton step from the inverse in the result's information and the cycle's score.
// Returns the largest change of a coefficient of the uncentred model (when centred, the
// constant's step is the centred constant's less the centres times the other steps), or
// a negative value when the step has no finite value, which the caller treats as a
// singular matrix.
Real newtonStep(FitIteration& fit, int p, bool centred, bool firstCycle)
{
    FitResult& result = fit.outcome;
    const Real* score = fit.sums.score;
    Real delta[maxFitParameters + 1];
    for (int i = 1; i <= p; ++i) {
        Real d = Real(0.0);
        for (int j = 1; j <= p; ++j) {
            int k = i >= j ? packedIndex(i, j) : packedIndex(j, i);
            d += result.information[k] * score[j];
        }
        if (!std::isfinite(toDouble(d))) return Real(-1.0);
        delta[i] = d;
        if (firstCycle) fit.scoreSum += d * score[i];
    }
    for (int i = 1; i <= p; ++i) {
        double next = toDouble(result.coefficients[i] + delta[i]);
        if (!std::isfinite(next) || std::fabs(next) > cellMaximum) return Real(-1.0);
        result.coefficients[i] = Real(next);
    }
    if (centred)
        for (int j = 1; j < p; ++j) delta[p] -= fit.work.centre[j] * delta[j];
    Real largest = Real(0.0);
    for (int i = 1; i <= p; ++i)
        if (realAbs(delta[i]) > largest) largest = realAbs(delta[i]);
    return largest;
}

// The constant of the uncentred model from that of the centred one.
void uncentreConstant(FitIteration& fit, int p)
{
    Real* b = fit.outcome.coefficients;
    for (int j = 1; j < p; ++j) b[p] -= fit.work.centre[j] * b[j];
}

// covariance := the inverse in information, as the covariance of the uncentred
// estimates when centred: the constant's row is that of the centred constant less the
// centres times the other rows, and its variance follows from that row.
void storeCovariance(FitIteration& fit, int p, bool centred)
{
    FitResult& result = fit.outcome;
    const Real* designCentre = fit.work.centre;
    std::memcpy(result.covariance, result.information, sizeof(Real) * (packedSize(p) + 1));
    if (!centred) return;
    const Real* v = result.information;
    auto at = [v](int i, int j) { return v[i >= j ? packedIndex(i, j) : packedIndex(j, i)]; };
    Real own = at(p, p);                       // V(p, p) less the centres times V(k, p)
    for (int k = 1; k < p; ++k) own -= designCentre[k] * at(k, p);
    Real cross = Real(0.0);                    // the centres times the new row
    for (int j = 1; j < p; ++j) {
        Real r = at(p, j);
        for (int k = 1; k < p; ++k) r -= designCentre[k] * at(k, j);
        result.covariance[packedIndex(p, j)] = r;
        cross += designCentre[j] * r;
    }
    result.covariance[packedIndex(p, p)] = own - cross;
}

bool finiteInformation(const Real* information, int p)
{
    for (int k = 1; k <= packedSize(p); ++k) {
        double v = toDouble(information[k]);
        if (!std::isfinite(v) || std::fabs(v) >= cellMaximum) return false;
    }
    return true;
}

}  // namespace

void startFitIteration(FitIteration& fit, const FitProblem& problem)
{
    fit.problem = &problem;
    fit.outcome = FitResult{};
    fit.outcome.cycles = 1;
    fit.status = fitIterating;
    fit.cycle = 0;
    fit.cycleLogLikelihood = Real(0.0);
    fit.scoreSum = Real(0.0);
    clearDesignCentres(fit.work);

    const bool conditional = problem.model.conditional();
    fit.parameters = problem.model.fitParameters();
    fit.outcome.parameters = fit.parameters;
    fit.centred = !conditional;
    if (!conditional) {
        int cases = 0;
        FitDataProblem trouble = unconditionalDataProblem(problem.records, cases);
        if (trouble != dataUsable) {
            fit.outcome.dataProblem = trouble;
            fit.outcome.singular = true;
            fit.outcome.cycles = 0;
            fit.status = fitStopped;
            return;
        }
        const int p = fit.parameters;
        fit.outcome.coefficients[p] = realLog(Real(cases) / Real(problem.records.count - cases));
        centreDesignColumns(fit.work, problem, p);
    }
    if (conditional) keepFitDesign(fit.work, problem, fit.parameters, false);   // released with the centres
}

void fitNextCycle(FitIteration& fit)
{
    const FitProblem& problem = *fit.problem;
    FitResult& out = fit.outcome;
    const int p = fit.parameters;
    const bool centred = fit.centred;
    CycleSums& sums = fit.sums;
    clearCycleSums(sums, p);
    sums.stopWanted = problem.options.stopWanted;
    if (centred)
        addUnconditionalContributions(sums, problem, fit.work, p, out.coefficients);
    else
        addConditionalContributions(sums, problem, fit.work, p, out.coefficients);
    sums.stopWanted = nullptr;
    if (sums.stopped) {
        // Asked to stop within the cycle: its sums are unfinished, the coefficients
        // those of the cycle before.
        abandonFitIteration(fit);
        return;
    }
    for (int k = 1; k <= packedSize(p); ++k) out.information[k] = sums.information[k];

    out.logLikelihood = sums.logLikelihood;
    if (out.cycles == 1) out.initialLogLikelihood = sums.logLikelihood;
    fit.cycle = out.cycles;
    fit.cycleLogLikelihood = sums.logLikelihood;

    // An information entry beyond the range of a Cell (design values near its limit)
    // leaves nothing to invert: it is treated as a singular matrix.
    const Real tolerance = problem.options.inversionTolerance;
    int status = finiteInformation(out.information, p) ? 0 : -1;
    if (status == 0) invertPacked(out.information, p, tolerance, status);
    out.inversionStatus = status;
    Real largest = status == 0 ? newtonStep(fit, p, centred, out.cycles == 1) : Real(0.0);
    if (status != 0 || largest < Real(0.0)) {
        if (status == 0) out.inversionStatus = -1;
        out.singular = true;
        out.dependentParameter = firstDependentParameter(sums.information, p, tolerance);
        if (centred) uncentreConstant(fit, p);
        clearDesignCentres(fit.work);
        fit.status = fitStopped;
        return;
    }
    if (out.cycles == 1) out.scoreStatistic = fit.scoreSum;
    const unsigned limit = std::uint16_t(problem.options.maxIterations);
    if (largest > problem.options.convergenceCriterion && unsigned(out.cycles) < limit) {
        ++out.cycles;
        return;
    }
    storeCovariance(fit, p, centred);
    if (centred) uncentreConstant(fit, p);
    clearDesignCentres(fit.work);
    fit.status = fitConverged;
}

void abandonFitIteration(FitIteration& fit)
{
    if (fit.status != fitIterating) return;
    if (fit.centred) uncentreConstant(fit, fit.parameters);
    clearDesignCentres(fit.work);
    fit.outcome.abandoned = true;
    fit.status = fitAbandoned;
}

FitResult fit(const FitModel& model, const FitRecords& records, const FitOptions& options)
{
    FitProblem problem{records, model, options};
    return fit(problem);
}

FitResult fit(const FitProblem& problem)
{
    std::unique_ptr<FitIteration> cycles(new (std::nothrow) FitIteration);
    if (!cycles) stopForMemory();
    FitIteration& f = *cycles;
    startFitIteration(f, problem);
    while (f.status == fitIterating) {
        if (problem.options.stopWanted != nullptr && problem.options.stopWanted()) {
            abandonFitIteration(f);
            break;
        }
        fitNextCycle(f);
    }
    return f.outcome;
}
