// buildFitReport: the report value of the fit just completed (core/fit_report.h), built
// once before any writer runs. Every figure the writers show is computed here, from the
// fit in the state and the estimation routines: per parameter the standard error,
// Z-score, P-values, odds ratio and limits; for the fit the global tests, the test of
// added terms and the elapsed time; with the additional statistics their figures, the
// odds ratios within levels and the tests for trend (whose refits leave the fit as it
// was); and the rows of the forest plots.
//
// rememberReportedFit, after the report, keeps what the next test of added terms
// compares against: the likelihood-ratio statistic, the records, the parameters and
// their estimates (for the score test).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "building/building.h"
#include "console/console.h"
#include "core/fit_report.h"
#include "core/state.h"
#include "estimation/diagnostics.h"
#include "estimation/effect_modification.h"
#include "estimation/estimation.h"
#include "estimation/extended.h"
#include "estimation/separation.h"
#include "estimation/tails.h"
#include "model/model.h"
#include "report/forest.h"

namespace {

// The two-sided normal tail of z to full precision.
double fullTwoSided(Real z) { return std::erfc(std::fabs(toDouble(z)) / std::sqrt(2.0)); }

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
    f.fullPValue = fullTwoSided(f.zScore);
    f.lower = lowerOddsLimit(f.coefficient, f.standardError, state.confidenceZ);
    f.upper = upperOddsLimit(f.coefficient, f.standardError, state.confidenceZ);
    return f;
}

// The figures of a sum of coefficients in the columns of one coefficient; without
// limits the row shows no standard error either.
ParameterFigures combinedFigures(const CombinedOddsRatio& c, bool shown)
{
    ParameterFigures f{};
    f.coefficient = c.logOdds;
    f.defined = c.defined && shown;
    f.standardError = c.standardError;
    f.zScore = c.defined ? c.logOdds / c.standardError : Real(0);
    if (f.defined) f.fullPValue = fullTwoSided(f.zScore);
    f.oddsRatio = c.oddsRatio;
    f.lower = c.lower;
    f.upper = c.upper;
    return f;
}

// Whether the parameters of term t include one that runs off.
bool termDiverges(const SeparationCheck& separation, int t)
{
    const int first = termFirstParameter(t);
    for (int j = first; j < first + termParameterCount(t); ++j)
        if (j <= state.parameterCount && separation.diverging[j]) return true;
    return false;
}

void collectParameters(FitReport& report, const SeparationCheck& separation)
{
    report.parameterCount = state.parameterCount;
    for (int p = 1; p <= state.parameterCount; ++p) {
        ReportedParameter& r = report.parameters[p];
        r.label = state.parameterLabel[p];
        r.cutpoint = state.parameterCutpointLabel[p];
        r.category = state.parameterValueLabel[p];
        r.role = state.parameterRole[p];
        r.diverging = separation.diverging[p];
        r.figures = parameterFigures(p);
    }
    for (int t = 1; t <= state.termCount && t <= maxTerms; ++t) report.termDiverging[t] = termDiverges(separation, t);
    const int constant = state.parameterCount;
    report.constantDiverging =
        state.analysisMethod != methodConditional && constant >= 1 && separation.diverging[constant];
}

void summarise(FitReport& report, const SeparationCheck& separation, std::int32_t startMillis, std::int32_t endMillis,
               Real logLikelihood, Real scoreStatistic, int cycles)
{
    ResultsSummary& s = report.summary;
    s = ResultsSummary{};
    s.logLikelihood = logLikelihood;
    s.scoreStatistic = scoreStatistic;
    s.cycles = cycles;

    // The constant of the unconditional method is not tested.
    s.degreesOfFreedom = state.analysisMethod == methodConditional ? state.parameterCount : state.parameterCount - 1;
    s.likelihoodRatio = Real(2) * (logLikelihood - state.initialLogLikelihood);
    s.scoreP = chiSquareTailProbability(toDouble(s.scoreStatistic), s.degreesOfFreedom);
    s.likelihoodRatioP = chiSquareTailProbability(toDouble(s.likelihoodRatio), s.degreesOfFreedom);
    s.additionRatio = s.likelihoodRatio - state.previousLikelihoodRatio;
    s.additionDegrees = state.parameterCount - state.previousParameterCount;
    s.additionP = chiSquareTailProbability(toDouble(s.additionRatio), s.additionDegrees);
    s.additionTested = !state.additionUntested;
    s.addedTermsDiverge = false;
    for (int t = state.previousTermCount + 1; t <= state.termCount; ++t)
        if (t >= 1 && termDiverges(separation, t)) s.addedTermsDiverge = true;
    s.previousRecords = state.previousRecordCount;

    // A fit that runs across midnight shows its time, not a negative one.
    s.elapsedSeconds = Real(double(millisecondsBetween(startMillis, endMillis)) / 1000.0);

    // The limit is compared as an unsigned number, as the fit compares it.
    s.converged = std::uint16_t(cycles) != std::uint16_t(state.maxIterations);
}

// The score test of the added terms at the previous model's estimates, on the records
// of the likelihood-ratio test.
void scoreAddedTerms(FitReport& report, const FitProblem& problem)
{
    ResultsSummary& s = report.summary;
    s.additionScored = false;
    if (!state.extendingModel || !s.additionTested || s.additionDegrees < 1) return;
    Real statistic = Real(0);
    if (!addedTermsScore(problem, state.previousCoefficients, state.previousParameterCount, statistic)) return;
    s.additionScored = true;
    s.additionScore = statistic;
    s.additionScoreP = chiSquareTailProbability(toDouble(statistic), s.additionDegrees);
}

// AIC and BIC; the n of a conditional fit is its informative matched sets.
void collectCriteria(FitReport& report, const FitProblem& problem, const FitResult& fitted, Real logLikelihood)
{
    const int k = fitted.parameters;
    const int n = problem.model.conditional() ? countMatchedSets(problem.records).informative : problem.records.count;
    const InformationCriteria c = informationCriteria(logLikelihood, k, n);
    report.criteria = FitCriteria{c.aic, c.bic, c.n, k};
}

ProfileOdds oddsOf(const ProfileLimits& l)
{
    return ProfileOdds{l.lower.status == limitFound ? boundedExp(l.lower.value) : Real(0),
                       l.upper.status == limitFound ? boundedExp(l.upper.value) : Real(0)};
}

void computeExtended(FitReport& report, const FitProblem& problem, const FitResult& fitted, Real logLikelihood)
{
    ExtendedFigures& x = report.extendedFigures;
    computeExtendedFigures(x, problem, fitted, logLikelihood, exactConfidenceZ(state.confidenceLevel));
    for (int j = 1; j <= x.parameters; ++j) {
        report.extendedOdds.limits[j] = oddsOf(x.limits[j]);
        report.extendedOdds.firthOddsRatio[j] = boundedExp(x.firth.coefficient[j]);
        report.extendedOdds.firthLimits[j] = oddsOf(x.firth.limits[j]);
    }
}

}  // namespace

void computeEffectModification(FitReport& report, Real logLikelihood)
{
    const FitProblem problem = sessionProblem();
    const Real z = exactConfidenceZ(state.confidenceLevel);
    levelOddsRatios(report.levels, problem, sessionFit(), state.variableNames, z);
    trendTests(problem, state.matchedSetVariable, logLikelihood, z, report.trends);
    for (int i = 1; i <= report.levels.rowCount; ++i) {
        const LevelOddsRow& r = report.levels.rows[i];
        report.levelFigures[i] = combinedFigures(r.figures, !r.reference);
    }
    for (int i = 1; i <= report.trends.count; ++i) {
        const TrendTest& t = report.trends.tests[i];
        report.trendFigures[i] = combinedFigures(t.perCategory, t.fitted);
        for (int u = 1; u <= state.termCount && u <= maxTerms; ++u)
            report.trendTermDegrees[i][u] = trendDepartureDegrees(problem.model, t.variable, u);
    }
}

const FitReport& buildFitReport(bool resultsOnScreen, std::int32_t startMillis, std::int32_t endMillis,
                                Real logLikelihood, Real scoreStatistic, int cycles, const SeparationCheck& separation)
{
    // The value of the last fit reported: large, and set aside at the first fit, so that
    // a session without a fit never constructs its texts.
    static FitReport report;
    const FitProblem problem = sessionProblem();
    const FitResult fitted = sessionFit();
    summarise(report, separation, startMillis, endMillis, logLikelihood, scoreStatistic, cycles);
    scoreAddedTerms(report, problem);
    collectCriteria(report, problem, fitted, logLikelihood);
    collectParameters(report, separation);
    report.extended = state.extendedReport;
    report.levels.rowCount = 0;
    report.trends.count = 0;
    if (report.extended) {
        if (resultsOnScreen) showWait(true);
        computeExtended(report, problem, fitted, logLikelihood);
        computeEffectModification(report, logLikelihood);
        if (resultsOnScreen) showWait(false);
        // Keys typed during the computation answer none of the report's MORE boxes.
        dropTerminalTypeahead();
    }
    collectForestRows(report, report.plot);
    report.exact = state.exactReport;
    report.exactCount = 0;
    if (report.exact) computeExactReport(report, problem, resultsOnScreen);
    return report;
}

void rememberReportedFit(const FitReport& reported)
{
    state.previousLikelihoodRatio = reported.summary.likelihoodRatio;
    state.previousRecordCount = state.recordCount;
    state.previousParameterCount = std::int16_t(reported.parameterCount);
    std::memcpy(state.previousCoefficients, state.coefficients, sizeof state.previousCoefficients);
}
