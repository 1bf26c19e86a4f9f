// The separation check of the fit just reported: run only when the fit shows signs of
// estimates running off, so that an ordinary fit costs no extra cycles. The check is
// kept with the coefficients it was made for: the report of any other fit finds no
// estimate diverging.
#include <cmath>
#include <vector>

#include "core/state.h"
#include "estimation/estimation.h"
#include "estimation/separation.h"
#include "model/model.h"

namespace {

constexpr double signLogOdds = 10.0;

SeparationCheck reported;
const SeparationCheck nothing{};
int checkedCount = 0;
Real checkedCoefficients[maxFitParameters + 1];

bool checkedFitInState()
{
    if (checkedCount != state.parameterCount) return false;
    for (int i = 1; i <= checkedCount; ++i)
        if (toDouble(checkedCoefficients[i]) != toDouble(Real(state.coefficients[i]))) return false;
    return true;
}

bool showsSigns(bool converged, int p, const Real* range)
{
    if (!converged) return true;
    for (int i = 1; i <= p; ++i) {
        double variance = toDouble(state.covariance[packedIndex(i, i)]);
        if (!(variance > 0.0) || !std::isfinite(variance)) return true;
        double size = std::fabs(toDouble(Real(state.coefficients[i]))) * toDouble(range[i]);
        double spread = std::sqrt(variance) * toDouble(range[i]);
        if (size > signLogOdds || spread > signLogOdds) return true;
    }
    return false;
}

}  // namespace

void checkReportedFit(bool converged)
{
    reported = SeparationCheck{};
    const int p = state.parameterCount;
    checkedCount = p;
    for (int i = 1; i <= p; ++i) checkedCoefficients[i] = state.coefficients[i];
    if (p < 1 || state.recordCount < 1) return;
    Real range[maxFitParameters + 1];
    designRanges(p, range);
    if (!showsSigns(converged, p, range)) return;
    Real beta[maxFitParameters + 1];
    std::vector<double> fitted;
    const bool conditional = state.analysisMethod == methodConditional;
    if (!conditional) fitted.assign(std::size_t(state.recordCount) + 1, 0.0);
    checkSeparation(reported, p, range, beta, conditional ? nullptr : fitted.data());
}

const SeparationCheck& reportedSeparation() { return checkedFitInState() ? reported : nothing; }

bool termDiverges(int term)
{
    int first = 1;
    for (int t = 1; t < term; ++t) first += termParameterCount(t);
    for (int j = first; j < first + termParameterCount(term); ++j)
        if (j <= state.parameterCount && reportedSeparation().diverging[j]) return true;
    return false;
}
