// fittedProbabilities: the fitted probability of being a case of every record
// 1..recordCount of an unconditional fit at coefficients beta (p parameters, the
// constant last), written to fitted[0..recordCount-1].
#include <algorithm>
#include <cmath>

#include "estimation/extended.h"
#include "model/model.h"

void fittedProbabilities(const FitProblem& problem, int p, const Real* beta, double* fitted)
{
    static DesignRow block[designBlockRows + 1];
    const int n = problem.records.count;
    for (int first = 1; first <= n; first += designBlockRows) {
        int last = std::min(first + designBlockRows - 1, n);
        buildModelRows(problem.model, problem.records, block, first, last);
        for (int j = 1; j <= last - first + 1; ++j) {
            block[j][p] = Cell(1.0);
            Real eta = Real(0.0);
            for (int i = 1; i <= p; ++i) eta += beta[i] * Real(block[j][i]);
            // Through e^-|eta|, which cannot overflow.
            double e = std::exp(-std::fabs(toDouble(eta)));
            fitted[first + j - 2] = toDouble(eta) >= 0.0 ? 1.0 / (1.0 + e) : e / (1.0 + e);
        }
    }
}
