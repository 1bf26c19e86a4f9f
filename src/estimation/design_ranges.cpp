// designRanges: the range (largest less smallest value) of every design column over
// records 1..recordCount, the scale on which a coefficient counts as running off.
//
// p      parameters; for the unconditional method the last is the constant, range 1.
// range  1-based, overwritten.
//
// The column of a single variable takes its range from the records' measured smallest
// and largest values where they come with the records (the pass before the fit made
// them); the other columns are built as design rows, block by block, only when a
// column needs them.
#include <algorithm>

#include "estimation/extended.h"
#include "model/model.h"

namespace {

// Marks the columns whose range the measured values give, and sets them.
int rangesOfMeasuredColumns(const FitProblem& problem, int columns, Real* range, bool* done)
{
    const FitModel& model = problem.model;
    const FitRecords& records = problem.records;
    for (int i = 1; i <= columns; ++i) done[i] = false;
    if (records.low == nullptr || records.high == nullptr) return 0;
    int measured = 0;
    int p0 = 0;
    for (int t = 1; t <= model.termCount && t <= maxTerms && p0 < columns; ++t) {
        const int width = modelTermParameters(model, t);
        const int a = model.termFirstVariable[t];
        if (model.termKind[t] == termSingle && a != model.scoredVariable && width == 1 &&
            records.low[a] <= records.high[a]) {
            range[p0 + 1] = Real(records.high[a] - records.low[a]);
            done[p0 + 1] = true;
            ++measured;
        }
        p0 += width;
    }
    return measured;
}

}  // namespace

void designRanges(const FitProblem& problem, int p, Real* range)
{
    const bool constant = !problem.model.conditional();
    const int n = problem.records.count;
    static DesignRow block[designBlockRows + 1];
    const int columns = constant ? p - 1 : p;
    bool done[maxFitParameters + 1];
    const int measured = n >= 1 ? rangesOfMeasuredColumns(problem, columns, range, done) : 0;
    if (measured < columns) {
        if (measured == 0)
            for (int i = 1; i <= columns; ++i) done[i] = false;
        double low[maxFitParameters + 1], high[maxFitParameters + 1];
        for (int i = 1; i <= p; ++i) {
            low[i] = 0.0;
            high[i] = 0.0;
        }
        for (int first = 1; first <= n; first += designBlockRows) {
            int last = std::min(first + designBlockRows - 1, n);
            buildModelRows(problem.model, problem.records, block, first, last);
            for (int j = 1; j <= last - first + 1; ++j)
                for (int i = 1; i <= columns; ++i) {
                    if (done[i]) continue;
                    double x = toDouble(block[j][i]);
                    if (first == 1 && j == 1) low[i] = high[i] = x;
                    low[i] = std::min(low[i], x);
                    high[i] = std::max(high[i], x);
                }
        }
        for (int i = 1; i <= columns; ++i)
            if (!done[i]) range[i] = Real(high[i] - low[i]);
    }
    if (constant) range[p] = Real(1.0);
}
