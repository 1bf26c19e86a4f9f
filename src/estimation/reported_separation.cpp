// The separation check of a fit about to be reported: run only when the fit shows signs
// of estimates running off, so that an ordinary fit costs no extra cycles.
#include <cmath>
#include <vector>

#include "estimation/estimation.h"
#include "estimation/separation.h"

namespace {

constexpr double signLogOdds = 10.0;

bool showsSigns(const FitResult& fit, bool converged, int p, const Real* range)
{
    if (!converged) return true;
    for (int i = 1; i <= p; ++i) {
        double variance = toDouble(fit.covariance[packedIndex(i, i)]);
        if (!(variance > 0.0) || !std::isfinite(variance)) return true;
        double size = std::fabs(toDouble(fit.coefficients[i])) * toDouble(range[i]);
        double spread = std::sqrt(variance) * toDouble(range[i]);
        if (size > signLogOdds || spread > signLogOdds) return true;
    }
    return false;
}

}  // namespace

SeparationCheck checkReportedFit(const FitProblem& problem, const FitResult& fit, bool converged)
{
    SeparationCheck check{};
    const int p = fit.parameters;
    if (p < 1 || problem.records.count < 1) return check;
    Real range[maxFitParameters + 1];
    designRanges(problem, p, range);
    if (!showsSigns(fit, converged, p, range)) return check;
    Real beta[maxFitParameters + 1];
    std::vector<double> fitted;
    const bool conditional = problem.model.conditional();
    if (!conditional) fitted.assign(std::size_t(problem.records.count) + 1, 0.0);
    checkSeparation(check, problem, fit.coefficients, p, range, beta, conditional ? nullptr : fitted.data());
    return check;
}
