// sumsAt: the log-likelihood, score and information of the current model at given
// coefficients, for the additional statistics.
//
// sums   overwritten with the sums of records 1..recordCount (unconditional: the
//        constant is parameter p) or of the matched sets (conditional).
// p      parameters, the constant included.
// beta   the coefficients, 1-based; they are stored in the state's coefficients, whose
//        width decides the values actually used (storedCoefficient tells them).
//
// The fit's own contributions do the work, so every statistic sees the likelihood the
// fit maximised.
#include <type_traits>

#include "estimation/contributions.h"
#include "estimation/extended.h"

namespace {

using StoredCoefficient = std::remove_cvref_t<decltype(state.coefficients[0])>;

}  // namespace

Real storedCoefficient(Real x) { return Real(toDouble(StoredCoefficient(toDouble(x)))); }

void sumsAt(CycleSums& sums, int p, const Real* beta)
{
    for (int i = 1; i <= p; ++i) state.coefficients[i] = StoredCoefficient(toDouble(beta[i]));
    clearCycleSums(sums, p);
    if (state.analysisMethod == methodConditional)
        addConditionalContributions(sums, p);
    else
        addUnconditionalContributions(sums, p);
}
