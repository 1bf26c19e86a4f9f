// Figures of the results report: per parameter the standard error, Z-score, two-sided
// P-value, odds ratio and its limits; for the fit its degrees of freedom, likelihood-ratio
// statistics, the test of added terms and the elapsed time.
#include <cmath>

#include "core/state.h"
#include "estimation/estimation.h"
#include "report/report.h"
#include "report/results_layout.h"

namespace {

constexpr std::int32_t millisecondsPerDay = 86400000;

}  // namespace

ParameterFigures parameterFigures(int p)
{
    ParameterFigures f{};
    f.coefficient = Real(state.coefficients[p]);
    f.oddsRatio = boundedExp(f.coefficient);

    // A zero, negative or non-finite variance has no square root to report.
    double variance = toDouble(state.covariance[packedIndex(p, p)]);
    f.defined = variance > 0.0 && std::isfinite(variance);
    if (!f.defined) return f;

    f.standardError = realSqrt(Real(variance));
    f.zScore = f.coefficient / f.standardError;
    f.pValue = Real(2) * Real(normalTailProbability(toDouble(f.zScore)));
    f.lower = lowerOddsLimit(f.coefficient, f.standardError, state.confidenceZ);
    f.upper = upperOddsLimit(f.coefficient, f.standardError, state.confidenceZ);
    return f;
}

ResultsSummary summariseResults(std::int32_t startMillis, std::int32_t endMillis, Real logLikelihood,
                                Real scoreStatistic, int cycles)
{
    ResultsSummary s{};
    s.logLikelihood = logLikelihood;
    s.scoreStatistic = scoreStatistic;
    s.cycles = cycles;

    // The constant of the unconditional method is not tested.
    s.degreesOfFreedom = state.analysisMethod == methodConditional ? state.parameterCount : state.parameterCount - 1;
    s.likelihoodRatio = Real(2) * (logLikelihood - state.initialLogLikelihood);
    s.additionRatio = s.likelihoodRatio - state.previousLikelihoodRatio;
    s.additionDegrees = state.parameterCount - state.previousParameterCount;
    s.additionTested = !state.additionUntested;
    s.previousRecords = state.previousRecordCount;

    // The clock restarts at midnight; a fit that runs across it would otherwise show
    // a negative time.
    std::int32_t elapsed = endMillis - startMillis;
    if (elapsed < 0) elapsed += millisecondsPerDay;
    s.elapsedSeconds = Real(double(elapsed) / 1000.0);

    // The limit is compared as an unsigned number, as the fit compares it.
    s.converged = std::uint16_t(cycles) != std::uint16_t(state.maxIterations);
    return s;
}
