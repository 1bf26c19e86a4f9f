/*
 * Builds the design rows and outcomes of a whole fit into one heap block held in the shared
 * fitDesign. keepFitDesign drops any earlier block, allocates, then has keepRows fill it, directly
 * or in parts through runParts. The ready flag is set last, so fitDesignServes refuses a block
 * until its rows are complete.
 */
#include "estimation/fit_design.h"

#include <algorithm>
#include <new>

#include "estimation/contributions.h"
#include "model/model.h"
#include "platform/parallel.h"

FitDesign fitDesign;

namespace {

// Rows first..last built into the block of the fit.
void keepRows(int first, int last, int p, bool withConstant, DesignRow* block)
{
    const int stride = fitDesign.stride;
    for (int from = first; from <= last; from += designBlockRows) {
        int to = std::min(from + designBlockRows - 1, last);
        if (block == nullptr)
            buildDesignRows(from, to);
        else
            buildDesignRowsInto(block, from, to);
        for (int r = from; r <= to; ++r) {
            const Cell* row = block == nullptr ? state.designBlock[r - from + 1] : block[r - from + 1];
            // Records are 1-based: with p = 3 the stride is 4, so record 5 starts at element 16.
            Real* x = fitDesign.rows + std::size_t(r - 1) * std::size_t(stride);
            x[0] = Real(0.0);
            for (int i = 1; i <= p; ++i) x[i] = Real(row[i]);
            if (withConstant) {
                // Set before the centring loop, which includes column p: the constant stays 1 only
                // while designCentre[p] is 0.
                x[p] = Real(Cell(1.0));
                for (int i = 1; i <= p; ++i) x[i] = x[i] - designCentre[i];
            }
            fitDesign.isCase[r - 1] = toDouble(cellAt(r, state.outcomeVariable)) == 1.0 ? 1 : 0;
        }
    }
}

// A large block is built in parts side by side; every row is the same either way.
constexpr int keepParts = 64;

struct KeepJob {
    int p;
    bool withConstant;
    int recordsPerPart;
};

void runKeepPart(int part, void* context)
{
    const KeepJob& job = *static_cast<const KeepJob*>(context);
    // With 1000 records and 16 per part, part 62 takes 993..1000; part 63 would start at 1009 and
    // does nothing.
    const int first = part * job.recordsPerPart + 1;
    const int last = std::min(int(state.recordCount), first + job.recordsPerPart - 1);
    // Each part has its own block, because parts sharing state.designBlock would overwrite each
    // other's rows.
    DesignRow block[designBlockRows + 1];
    if (first <= last) keepRows(first, last, job.p, job.withConstant, block);
}

}  // namespace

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
    if (cycleInParts(p)) {
        KeepJob job{p, withConstant, (n + keepParts - 1) / keepParts};
        runParts(keepParts, runKeepPart, &job);
    } else {
        keepRows(1, n, p, withConstant, nullptr);
    }
    fitDesign.ready = true;
    return true;
}

void releaseFitDesign()
{
    delete[] fitDesign.rows;
    delete[] fitDesign.isCase;
    // Nulls the pointers and clears ready, so releasing twice is harmless.
    fitDesign = FitDesign{};
}
