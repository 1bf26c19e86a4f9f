// computeExtendedFigures: every additional statistic of a fit.
//
// figures        overwritten.
// problem, fit   the records, model and options of the fit, and its result.
// logLikelihood  the log-likelihood the fit reported.
// z              the normal quantile of the confidence level of the limits.
//
// The fit is first continued from its coefficients to the maximum (a cycle or two
// after a converged fit), which gives the maximum every refit is measured from. When
// the estimates are running off, the continuation moves them on: the separation check
// (separation.cpp) names the parameters that run off, and with them (or with fitted
// probabilities of 0 or 1) the model is fitted again with Firth's penalty. The fit is
// read and never changed.
#include <cmath>
#include <cstring>
#include <vector>

#include "estimation/contributions.h"
#include "estimation/estimation.h"
#include "estimation/extended.h"
#include "estimation/separation.h"
#include "estimation/tails.h"

namespace {

// Cycles of the further continuation towards the supremum of a separated fit: each
// cycle moves the run-off coefficients by about a unit of log odds and the remaining
// rise falls by about a factor e.
constexpr int supremumCycles = 200;

CycleSums sums;
Real firthCovariance[maxPacked + 1];

Real standardError(const Real* covariance, int j)
{
    double v = toDouble(covariance[packedIndex(j, j)]);
    return Real(v > 0.0 && std::isfinite(v) ? std::sqrt(v) : 0.0);
}

void firthFit(ExtendedFigures& x, const FitProblem& problem, int p, const Real* range, Real z)
{
    FirthFigures& f = x.firth;
    Real beta[maxFitParameters + 1];
    bool none[maxFitParameters + 1];
    for (int i = 1; i <= p; ++i) {
        beta[i] = Real(0.0);
        none[i] = false;
    }
    if (!x.conditional) {
        int cases = 0;
        unconditionalDataProblem(problem.records, cases);
        beta[p] = realLog(Real(cases) / Real(problem.records.count - cases));
    }
    ConstrainedOutcome out = fitConstrained(problem, p, none, beta, true, 100);
    f.fitted = out.converged;
    f.cycles = out.cycles;
    if (!f.fitted) return;
    f.penalisedLogLikelihood = out.objective;
    sumsAt(sums, problem, p, beta);
    std::memcpy(firthCovariance, sums.information, sizeof(Real) * std::size_t(packedSize(p) + 1));
    int status = 0;
    invertPacked(firthCovariance, p, Real(0.0), status);
    if (status < 0) {
        f.fitted = false;
        return;
    }
    for (int j = 1; j <= p; ++j) {
        f.coefficient[j] = beta[j];
        f.standardError[j] = standardError(firthCovariance, j);
    }
    for (int j = 1; j <= p; ++j)
        f.limits[j] = profileLimits(problem, p, j, beta, out.objective, f.standardError[j], range[j], z, true,
                                    firthCovariance);
}

}  // namespace

void computeExtendedFigures(ExtendedFigures& x, const FitProblem& problem, const FitResult& fit, Real logLikelihood,
                            Real z)
{
    x = ExtendedFigures{};
    const int p = fit.parameters;
    const int n = problem.records.count;
    x.conditional = problem.model.conditional();
    x.parameters = p;
    x.tested = x.conditional ? p : p - 1;
    if (x.conditional) x.sets = countMatchedSets(problem.records);

    Real beta[maxFitParameters + 1], range[maxFitParameters + 1];
    designRanges(problem, p, range);

    std::vector<double> fitted;
    if (!x.conditional) fitted.assign(std::size_t(n) + 1, 0.0);
    SeparationCheck check;
    ConstrainedOutcome more =
        checkSeparation(check, problem, fit.coefficients, p, range, beta, x.conditional ? nullptr : fitted.data());
    Real maximum = logLikelihood;
    // A continuation that stops singular stops at the highest value it reached.
    if (std::isfinite(toDouble(more.objective)) && more.objective > maximum) maximum = more.objective;
    x.separation = check.separation;
    for (int i = 1; i <= p; ++i) x.diverging[i] = check.diverging[i];
    x.extremeRecords = check.extremeRecords;

    // Estimates that run off take the log-likelihood towards its supremum, which the
    // profile limits are measured from: the continuation goes on from where it stopped
    // until the rise vanishes or the weights of the separated records do.
    if (x.separation && !more.singular) {
        Real far[maxFitParameters + 1];
        bool none[maxFitParameters + 1];
        for (int i = 1; i <= p; ++i) {
            far[i] = beta[i];
            none[i] = false;
        }
        ConstrainedOutcome sup = fitConstrained(problem, p, none, far, false, supremumCycles);
        if (std::isfinite(toDouble(sup.objective)) && sup.objective > maximum) maximum = sup.objective;
    }

    x.testCount = testTerms(x.tests, problem, fit.covariance, p, beta, maximum);
    for (int j = 1; j <= p; ++j)
        x.limits[j] = profileLimits(problem, p, j, beta, maximum, standardError(fit.covariance, j), range[j], z, false,
                                    fit.covariance);

    if (x.separation) firthFit(x, problem, p, range, z);

    if (!x.conditional && n > 0) {
        x.discrimination = true;
        Real se = Real(0.0);
        cStatistic(problem.records, fitted.data(), x.cStatistic, se);
        double lower = toDouble(x.cStatistic - z * se);
        double upper = toDouble(x.cStatistic + z * se);
        x.cLower = Real(lower < 0.0 ? 0.0 : lower);
        x.cUpper = Real(upper > 1.0 ? 1.0 : upper);
        x.hosmerGroups = hosmerLemeshow(problem.records, fitted.data(), x.hosmerLemeshow);
        x.hosmerDegrees = x.hosmerGroups - 2;
        x.hosmerP = Real(chiSquareTailProbability(toDouble(x.hosmerLemeshow), x.hosmerDegrees));
        x.patterns = covariatePatterns(problem, p);
        x.saturated = x.patterns <= p;
    }
}
