// covariatePatterns(limit): the number of distinct covariate patterns among records
// 1..recordCount of the current model, a pattern being one design row (the values of
// the model's parameters, the constant left out). The count stops at limit + 1: the
// caller only asks whether the model has more patterns than parameters, and a model
// with a continuous variable has nearly as many patterns as records.
//
// A model with as many patterns as parameters (the constant included) is saturated:
// every fitted probability is then the observed proportion of cases of its pattern.
#include <algorithm>
#include <set>
#include <vector>

#include "estimation/extended.h"
#include "model/model.h"

int covariatePatterns(const FitProblem& problem, int limit)
{
    const int p = problem.model.parameterCount;
    const int n = problem.records.count;
    static DesignRow block[designBlockRows + 1];
    std::set<std::vector<double>> seen;
    for (int first = 1; first <= n; first += designBlockRows) {
        int last = std::min(first + designBlockRows - 1, n);
        buildModelRows(problem.model, problem.records, block, first, last);
        for (int j = 1; j <= last - first + 1; ++j) {
            std::vector<double> row(static_cast<std::size_t>(p));
            for (int i = 1; i <= p; ++i) row[std::size_t(i - 1)] = toDouble(block[j][i]);
            seen.insert(row);
            if (int(seen.size()) > limit) return limit + 1;
        }
    }
    return int(seen.size());
}
