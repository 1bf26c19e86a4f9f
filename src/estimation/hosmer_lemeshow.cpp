// hosmerLemeshow: the Hosmer-Lemeshow statistic of an unconditional fit, with 10 groups
// of the fitted probabilities of records 1..recordCount (fitted[0..recordCount-1]).
//
// The groups are cut at the deciles of the fitted probabilities (the sample quantiles
// that interpolate between order statistics, q(k/10) at position 1 + (n - 1) k / 10),
// each group holding the values above the cut below it up to and including its own
// cut, the first the smallest value as well. Equal fitted probabilities therefore fall
// in one group; deciles that coincide make one group of them, and a group left empty
// is dropped. Over the groups g with n_g records, O_g cases and E_g the sum of their
// fitted probabilities,
//     statistic = sum (O_g - E_g)^2 / E_g + ((n_g - O_g) - (n_g - E_g))^2 / (n_g - E_g),
// on (groups - 2) degrees of freedom. Returns the number of groups.
#include <algorithm>
#include <cmath>
#include <vector>

#include "estimation/extended.h"

int hosmerLemeshow(const FitRecords& records, const double* fitted, Real& statistic)
{
    const int n = records.count;
    statistic = Real(0.0);
    if (n < 1) return 0;
    std::vector<double> sorted(fitted, fitted + n);
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> cuts;
    for (int k = 0; k <= 10; ++k) {
        double h = (n - 1) * k / 10.0;
        int lo = int(std::floor(h));
        double q = sorted[std::size_t(lo)];
        if (lo + 1 < n) q += (h - lo) * (sorted[std::size_t(lo + 1)] - sorted[std::size_t(lo)]);
        if (cuts.empty() || q > cuts.back()) cuts.push_back(q);
    }
    const int groups = std::max(1, int(cuts.size()) - 1);
    std::vector<double> count(std::size_t(groups), 0.0), observed(std::size_t(groups), 0.0),
        expected(std::size_t(groups), 0.0);
    for (int r = 1; r <= n; ++r) {
        double f = fitted[r - 1];
        // The first cut at or above the value closes its group.
        int g = int(std::lower_bound(cuts.begin() + 1, cuts.end(), f) - (cuts.begin() + 1));
        g = std::clamp(g, 0, groups - 1);
        count[std::size_t(g)] += 1.0;
        expected[std::size_t(g)] += f;
        if (records.isCase(r)) observed[std::size_t(g)] += 1.0;
    }
    double sum = 0.0;
    int used = 0;
    for (int g = 0; g < groups; ++g) {
        if (count[std::size_t(g)] == 0.0) continue;
        ++used;
        double e1 = expected[std::size_t(g)], e0 = count[std::size_t(g)] - e1;
        double o1 = observed[std::size_t(g)], o0 = count[std::size_t(g)] - o1;
        if (e1 > 0.0) sum += (o1 - e1) * (o1 - e1) / e1;
        if (e0 > 0.0) sum += (o0 - e0) * (o0 - e0) / e0;
    }
    statistic = Real(sum);
    return used;
}
