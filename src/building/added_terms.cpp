// refitPreviousModel: the previous model fitted again on the records of an extended fit.
//
// The test of added terms is the difference of two likelihood-ratio statistics, a
// likelihood-ratio test only when both fits saw the same records. An added variable
// with missing codes (or a selection of cases between the fits) leaves the extended fit
// fewer records: then the previous model, terms 1..previousTermCount, is fitted again,
// without showing its cycles, on the records of the extended fit, and its statistic
// replaces previousLikelihoodRatio (its estimates those of the score test). Both statistics then start from the same
// log-likelihood of cycle 1, and their difference is twice the difference of the two
// maximised log-likelihoods. When the previous model no longer has the parameters it
// was reported with (a factor redefined since) or its fit fails, additionUntested is set
// and the report says that the two fits cannot be compared.
//
// The refit is a fit of another model value: the extended fit's results in the session
// are not touched.
#include <cstring>

#include "building/building.h"
#include "core/state.h"
#include "model/model.h"

void refitPreviousModel()
{
    state.additionUntested = true;
    if (state.previousTermCount < 0) return;
    FitProblem problem = sessionProblem();
    problem.model = modelOfFirstTerms(problem.model, state.previousTermCount);
    deriveModelKinds(problem.model);
    const int parameters = problem.model.parameterCount;
    // The unconditional fit adds the constant to the count it was reported with.
    if (parameters > maxParameters || problem.model.fitParameters() != state.previousParameterCount) return;
    FitResult previous = fit(problem);
    if (previous.singular) return;
    state.previousLikelihoodRatio = Real(2) * (previous.logLikelihood - previous.initialLogLikelihood);
    std::memcpy(state.previousCoefficients, previous.coefficients, sizeof state.previousCoefficients);
    state.additionUntested = false;
}
