// cStatistic: the area under the ROC curve of the fitted probabilities of records
// 1..recordCount (fitted[0..recordCount-1]), with its standard error by DeLong's
// method.
//
// c  the probability that a case has a higher fitted probability than a control, ties
//    counting one half: the Mann-Whitney form of the Wilcoxon statistic, W / (n1 n0).
// se sqrt(S10 / n1 + S01 / n0), with S10 the variance (divisor n1 - 1) over the cases
//    of V10 = the share of controls below the case (ties one half), and S01 that over
//    the controls of V01 = the share of cases above the control. 0 when there is only
//    one case or one control.
//
// The records are sorted by fitted probability once; each run of equal values is one
// tie group.
#include <algorithm>
#include <cmath>
#include <vector>

#include "estimation/extended.h"

void cStatistic(const FitRecords& records, const double* fitted, Real& c, Real& se)
{
    const int n = records.count;
    std::vector<int> order(std::size_t(n), 0);
    std::vector<bool> isCase(std::size_t(n), false);
    int cases = 0;
    for (int i = 0; i < n; ++i) {
        order[std::size_t(i)] = i;
        isCase[std::size_t(i)] = records.isCase(i + 1);
        if (isCase[std::size_t(i)]) ++cases;
    }
    const int controls = n - cases;
    c = Real(0.0);
    se = Real(0.0);
    if (cases == 0 || controls == 0) return;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return fitted[a] < fitted[b]; });

    // V10 of each case and V01 of each control, tie group by tie group.
    std::vector<double> v(std::size_t(n), 0.0);
    int casesBelow = 0, controlsBelow = 0;
    for (int g = 0; g < n;) {
        int h = g;
        int groupCases = 0, groupControls = 0;
        while (h < n && fitted[order[std::size_t(h)]] == fitted[order[std::size_t(g)]]) {
            if (isCase[std::size_t(order[std::size_t(h)])]) ++groupCases;
            else ++groupControls;
            ++h;
        }
        double caseValue = (controlsBelow + 0.5 * groupControls) / controls;
        double controlValue = (cases - casesBelow - groupCases + 0.5 * groupCases) / double(cases);
        for (int k = g; k < h; ++k) {
            int i = order[std::size_t(k)];
            v[std::size_t(i)] = isCase[std::size_t(i)] ? caseValue : controlValue;
        }
        casesBelow += groupCases;
        controlsBelow += groupControls;
        g = h;
    }
    double area = 0.0;
    for (int i = 0; i < n; ++i)
        if (isCase[std::size_t(i)]) area += v[std::size_t(i)];
    area /= cases;
    double s10 = 0.0, s01 = 0.0;
    for (int i = 0; i < n; ++i) {
        double d = v[std::size_t(i)] - area;
        if (isCase[std::size_t(i)]) s10 += d * d;
        else s01 += d * d;
    }
    c = Real(area);
    if (cases < 2 || controls < 2) return;
    se = Real(std::sqrt(s10 / (cases - 1) / cases + s01 / (controls - 1) / controls));
}
