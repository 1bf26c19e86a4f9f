#include "estimation/fit_design.h"

#include <algorithm>
#include <new>

#include "estimation/contributions.h"
#include "model/model.h"

FitDesign fitDesign;

bool keepFitDesign(int p, bool withConstant)
{
    releaseFitDesign();
    const int n = state.recordCount;
    if (n <= 0 || p <= 0) return false;
    const int stride = p + 1;   // 1-based columns, as the rows of designBlock
    fitDesign.rows = new (std::nothrow) Real[std::size_t(n) * std::size_t(stride)];
    fitDesign.isCase = new (std::nothrow) std::uint8_t[std::size_t(n)];
    if (fitDesign.rows == nullptr || fitDesign.isCase == nullptr) {
        releaseFitDesign();
        return false;
    }
    fitDesign.records = n;
    fitDesign.parameters = p;
    fitDesign.stride = stride;
    for (int first = 1; first <= n; first += designBlockRows) {
        int last = std::min(first + designBlockRows - 1, n);
        buildDesignRows(first, last);
        for (int r = first; r <= last; ++r) {
            const Cell* from = state.designBlock[r - first + 1];
            Real* to = fitDesign.rows + std::size_t(r - 1) * std::size_t(stride);
            to[0] = Real(0.0);
            for (int i = 1; i <= p; ++i) to[i] = Real(from[i]);
            if (withConstant) {
                to[p] = Real(Cell(1.0));
                for (int i = 1; i <= p; ++i) to[i] = to[i] - designCentre[i];
            }
            fitDesign.isCase[r - 1] = toDouble(cellAt(r, state.outcomeVariable)) == 1.0 ? 1 : 0;
        }
    }
    fitDesign.ready = true;
    return true;
}

void releaseFitDesign()
{
    delete[] fitDesign.rows;
    delete[] fitDesign.isCase;
    fitDesign = FitDesign{};
}
