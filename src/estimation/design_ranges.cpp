// designRanges: the range (largest less smallest value) of every design column over
// records 1..recordCount, the scale on which a coefficient counts as running off.
//
// p      parameters; for the unconditional method the last is the constant, range 1.
// range  1-based, overwritten.
#include <algorithm>

#include "core/state.h"
#include "estimation/extended.h"
#include "model/model.h"

void designRanges(int p, Real* range)
{
    const bool constant = state.analysisMethod != methodConditional;
    const int columns = constant ? p - 1 : p;
    double low[maxFitParameters + 1], high[maxFitParameters + 1];
    for (int i = 1; i <= p; ++i) {
        low[i] = 0.0;
        high[i] = 0.0;
    }
    for (int first = 1; first <= state.recordCount; first += designBlockRows) {
        int last = std::min(first + designBlockRows - 1, int(state.recordCount));
        buildDesignRows(first, last);
        for (int j = 1; j <= last - first + 1; ++j)
            for (int i = 1; i <= columns; ++i) {
                double x = toDouble(state.designBlock[j][i]);
                if (first == 1 && j == 1) low[i] = high[i] = x;
                low[i] = std::min(low[i], x);
                high[i] = std::max(high[i], x);
            }
    }
    for (int i = 1; i <= columns; ++i) range[i] = Real(high[i] - low[i]);
    if (constant) range[p] = Real(1.0);
}
