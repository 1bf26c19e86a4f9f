// designRanges: the range (largest less smallest value) of every design column over
// records 1..recordCount, the scale on which a coefficient counts as running off.
//
// p      parameters; for the unconditional method the last is the constant, range 1.
// range  1-based, overwritten.
#include <algorithm>

#include "estimation/extended.h"
#include "model/model.h"

void designRanges(const FitProblem& problem, int p, Real* range)
{
    const bool constant = !problem.model.conditional();
    const int n = problem.records.count;
    static DesignRow block[designBlockRows + 1];
    const int columns = constant ? p - 1 : p;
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
                double x = toDouble(block[j][i]);
                if (first == 1 && j == 1) low[i] = high[i] = x;
                low[i] = std::min(low[i], x);
                high[i] = std::max(high[i], x);
            }
    }
    for (int i = 1; i <= columns; ++i) range[i] = Real(high[i] - low[i]);
    if (constant) range[p] = Real(1.0);
}
