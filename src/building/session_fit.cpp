// The session's model fitted to the session's records: the problem taken from the
// session, and a result stored as the session's current fit.
//
// The pass before a fit measures the smallest and largest value of every variable of the
// model over the fit's records (measureModelVariables), for the check of undeclared
// missing codes and for the design ranges of the fit's checks, which take them with the
// records instead of a pass of their own. They serve while the same records are active:
// the same rows and count, no record loaded or moved (state.recordMoves), until the
// fit's report is done (releaseModelVariables).
#include <cstring>
#include <limits>

#include "building/building.h"
#include "core/state.h"
#include "model/model.h"

namespace {

struct MeasuredValues {
    bool held = false;
    Cell* const* rows = nullptr;
    int count = 0;
    std::uint32_t recordMoves = 0;
    double low[maxVariables + 1];
    double high[maxVariables + 1];
};
MeasuredValues measured;

bool measuredForNow()
{
    return measured.held && measured.rows == state.rows && measured.count == state.recordCount &&
           measured.recordMoves == state.recordMoves;
}

}  // namespace

void measureModelVariables()
{
    int vars[2 * maxTerms + 2];
    int count = 0;
    bool seen[maxVariables + 1] = {};
    for (int t = 1; t <= state.termCount && t <= maxTerms; ++t)
        for (int v : {int(state.termFirstVariable[t]), int(state.termSecondVariable[t])})
            if (v >= 1 && v <= state.variableCount && !seen[v]) {
                seen[v] = true;
                vars[count++] = v;
            }
    for (int v = 0; v <= maxVariables; ++v) {
        measured.low[v] = std::numeric_limits<double>::infinity();
        measured.high[v] = -std::numeric_limits<double>::infinity();
    }
    const int n = state.recordCount;
    double low[2 * maxTerms + 2], high[2 * maxTerms + 2];
    for (int k = 0; k < count && n >= 1; ++k) low[k] = high[k] = toDouble(cellAt(1, vars[k]));
    // One pass over the records, every variable of the row read while it is at hand.
    Cell* const* rows = state.rows;
    for (int r = 2; r <= n; ++r) {
        const Cell* row = rows[r];
        for (int k = 0; k < count; ++k) {
            const double x = toDouble(row[vars[k]]);
            low[k] = x < low[k] ? x : low[k];
            high[k] = x > high[k] ? x : high[k];
        }
    }
    for (int k = 0; k < count && n >= 1; ++k) {
        measured.low[vars[k]] = low[k];
        measured.high[vars[k]] = high[k];
    }
    measured.held = true;
    measured.rows = state.rows;
    measured.count = n;
    measured.recordMoves = state.recordMoves;
}

void releaseModelVariables() { measured.held = false; }

bool measuredExtremes(int v, double& low, double& high)
{
    if (!measuredForNow() || v < 1 || v > maxVariables || !(measured.low[v] <= measured.high[v])) return false;
    low = measured.low[v];
    high = measured.high[v];
    return true;
}

FitProblem sessionProblem()
{
    FitProblem problem;
    problem.records = sessionRecords();
    if (measuredForNow()) {
        problem.records.low = measured.low;
        problem.records.high = measured.high;
    }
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
