// The session's model fitted to the session's records: the problem taken from the
// session, and a result stored as the session's current fit.
//
// The pass before a fit measures the smallest and largest value of every variable of the
// model over the fit's records (measureModelVariables), for the check of undeclared
// missing codes and for the design ranges of the fit's checks, which take them with the
// records instead of a pass of their own. They serve while the same records are active:
// the same rows and count, no record loaded or moved (state.recordMoves), until the
// fit's report is done (releaseModelVariables).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "building/building.h"
#include "core/state.h"
#include "model/model.h"
#include "platform/parallel.h"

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

constexpr int mostMeasured = 2 * maxTerms + 2;   // the variables of a model: two a term

// The measuring pass over many records runs in parts of consecutive records, cut by the
// count alone (recordPassParts): several cores read the rows faster than one. Smallest
// and largest values do not depend on the order they are taken in.
struct MeasuringPass {
    const int* vars = nullptr;
    int count = 0;
    int records = 0;
    int parts = 1;
    double low[mostRecordParts][mostMeasured];
    double high[mostRecordParts][mostMeasured];
};

void measurePart(int q, void* context)
{
    MeasuringPass& m = *static_cast<MeasuringPass*>(context);
    const int first = firstRecordOfPart(m.records, q, m.parts);
    const int last = firstRecordOfPart(m.records, q + 1, m.parts) - 1;
    double* low = m.low[q];
    double* high = m.high[q];
    const int* vars = m.vars;
    const int count = m.count;
    Cell* const* rows = state.rows;
    for (int k = 0; k < count; ++k) low[k] = high[k] = toDouble(rows[first][vars[k]]);
    // Every variable of the row read while it is at hand.
    for (int r = first + 1; r <= last; ++r) {
        const Cell* row = rows[r];
        for (int k = 0; k < count; ++k) {
            const double x = toDouble(row[vars[k]]);
            low[k] = x < low[k] ? x : low[k];
            high[k] = x > high[k] ? x : high[k];
        }
    }
}

}  // namespace

void measureModelVariables()
{
    int vars[mostMeasured];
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
    if (n >= 1 && count > 0) {
        static MeasuringPass pass;
        pass.vars = vars;
        pass.count = count;
        pass.records = n;
        pass.parts = recordPassParts(n);
        if (pass.parts == 1)
            measurePart(0, &pass);
        else
            runParts(pass.parts, measurePart, &pass);
        for (int q = 0; q < pass.parts; ++q)
            for (int k = 0; k < count; ++k) {
                const int v = vars[k];
                measured.low[v] = std::min(measured.low[v], pass.low[q][k]);
                measured.high[v] = std::max(measured.high[v], pass.high[q][k]);
            }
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
