// The work space of one fit, owned by the caller of the cycles: the design rows kept
// for the fit and the centres of the unconditional design columns. A statistic that
// sums the likelihood at given coefficients outside a fit uses an empty one: no kept
// rows, centres 0. Internal to the estimation subsystem (and its tests and benchmarks).
#pragma once

#include <cstdint>

#include "core/config.h"
#include "core/fit_values.h"

struct FitDesign {
    Real* rows = nullptr;              // record r's row at rows + (r - 1) * stride, 1-based
    std::uint8_t* isCase = nullptr;    // outcome of record r at isCase[r - 1]
    int records = 0;
    int parameters = 0;
    int stride = 0;
    bool ready = false;
    const Real* row(int r) const { return rows + std::size_t(r - 1) * std::size_t(stride); }
};

struct FitWork {
    FitDesign design;
    Real centre[maxFitParameters + 1] = {};   // the constant's is 0
    FitWork() = default;
    FitWork(const FitWork&) = delete;
    FitWork& operator=(const FitWork&) = delete;
    ~FitWork();
};

// The variable of each design column when every term of an unconditional model is a
// single variable as it stands (no factor, no product, no scored factor): column i is
// then the cell of variable variable[i], and a row is read straight from the record
// without a block of design rows in between. The cells are the same as those of the
// block, so are the sums.
struct DirectColumns {
    int columns = 0;                               // the model's parameters, the constant not counted
    std::uint8_t variable[maxFitParameters + 1] = {};
};
// True, with the columns in direct, for such a model of p parameters (the constant last).
bool directColumnsOf(const FitModel& model, int p, DirectColumns& direct);

// Builds the rows of the records for p parameters (the constant column p set to 1 and
// columns less work.centre when withConstant); false, with nothing kept, when the
// memory is not there.
bool keepFitDesign(FitWork& work, const FitProblem& problem, int p, bool withConstant);
// Gives the block back; the contributions build their rows per cycle again.
void releaseFitDesign(FitWork& work);
// True when the kept rows serve a model of p parameters on records of count n.
inline bool fitDesignServes(const FitWork& work, int p, int n)
{
    return work.design.ready && work.design.parameters == p && work.design.records == n;
}
