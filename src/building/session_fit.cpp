// The session's model fitted to the session's records: the problem taken from the
// session, and a result stored as the session's current fit.
#include <cstring>

#include "building/building.h"
#include "core/state.h"
#include "model/model.h"

FitProblem sessionProblem()
{
    FitProblem problem;
    problem.records = sessionRecords();
    problem.model = sessionModel();
    problem.options = sessionOptions();
    return problem;
}

void storeSessionFit(const FitProblem& problem, const FitResult& result)
{
    if (result.dataProblem != dataUsable) return;   // no cycle ran: nothing of the fit to keep
    const int p = result.parameters;
    if (!problem.model.conditional()) {
        // The constant the unconditional method adds, last of the parameters.
        state.parameterCount = std::uint16_t(p);
        state.parameterLabel[p] = "CONSTANT";
        state.parameterCutpointLabel[p] = "";
        state.parameterRole[p] = roleConstant;
    }
    std::memcpy(state.coefficients, result.coefficients, sizeof state.coefficients);
    state.initialLogLikelihood = result.initialLogLikelihood;
    if (!result.singular && !result.abandoned) std::memcpy(state.covariance, result.covariance, sizeof state.covariance);
}

FitResult fitSessionModel()
{
    FitProblem problem = sessionProblem();
    FitResult result = fit(problem);
    storeSessionFit(problem, result);
    return result;
}
