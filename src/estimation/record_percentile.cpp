// recordPercentile(v, percent): a percentile of variable v over the records of the fit,
// records 1..recordCount.
//
// With the n values sorted ascending as x[0..n-1], h = (n - 1) percent / 100 and
// j = floor(h), the percentile is x[j] + (h - j)(x[j+1] - x[j]) (x[j] itself when
// j = n - 1): the definition of most statistical packages' default quantile, so the
// 25th percentile of 1, 2, 3, 4 is 1.75. The values are copied into a work table of
// the records and sorted there; the data matrix is not reordered.
#include <algorithm>
#include <cmath>

#include "estimation/effect_modification.h"

namespace {

RecordTable<double> sortedTable;   // the values of the records of the fit, from entry 0

}  // namespace

Real recordPercentile(const FitRecords& records, int v, int percent)
{
    int n = std::min(records.count, maxRecords);
    if (n == 0) return Real(0.0);
    double* sorted = sortedTable.fit(n);
    for (int r = 1; r <= n; ++r) sorted[r - 1] = toDouble(records.cell(r, v));
    std::sort(sorted, sorted + n);
    double h = double(n - 1) * double(percent) / 100.0;
    int j = int(std::floor(h));
    if (j >= n - 1) return Real(sorted[n - 1]);
    return Real(sorted[j] + (h - double(j)) * (sorted[j + 1] - sorted[j]));
}
