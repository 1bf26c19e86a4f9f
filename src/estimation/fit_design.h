// The design rows of a whole fit, built once when the fit starts rather than in every
// cycle (they are the same in each). One block of recordCount rows of p working reals
// each, with the outcome of every record beside it; the unconditional fit stores its
// rows already centred and with the constant column. When the block cannot be had the
// fit runs as before, building its rows block by block in each cycle.
#pragma once

#include <cstdint>

#include "core/config.h"
#include "core/state.h"

struct FitDesign {
    Real* rows = nullptr;              // record r's row at rows + (r - 1) * stride, 1-based
    std::uint8_t* isCase = nullptr;    // outcome of record r at isCase[r - 1]
    int records = 0;
    int parameters = 0;
    int stride = 0;
    bool ready = false;
    const Real* row(int r) const { return rows + std::size_t(r - 1) * std::size_t(stride); }
};

extern FitDesign fitDesign;

// Builds the rows of records 1..recordCount for p parameters (the constant column p set
// to 1 and columns less designCentre when withConstant); false, with nothing kept, when
// the memory is not there.
bool keepFitDesign(int p, bool withConstant);
// Gives the block back; the contributions build their rows per cycle again.
void releaseFitDesign();
// True when the kept rows serve a model of p parameters on the current records.
inline bool fitDesignServes(int p)
{
    return fitDesign.ready && fitDesign.parameters == p && fitDesign.records == state.recordCount;
}
