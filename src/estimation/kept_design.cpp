// The design rows of a whole fit, built once when the fit starts rather than in every
// cycle (they are the same in each). One block of records x p working reals, with the
// outcome of every record beside it; the unconditional fit stores its rows already
// centred and with the constant column. When the block cannot be had the fit runs as
// before, building its rows block by block in each cycle.
#include "estimation/fit_work.h"

#include <algorithm>
#include <new>

#include "estimation/contributions.h"
#include "model/model.h"
#include "platform/parallel.h"

namespace {

// Rows first..last of a model of single variables, read straight from the records and
// centred, with the constant.
void keepDirectRows(FitWork& work, const FitProblem& problem, const DirectColumns& direct, int first, int last,
                    int p)
{
    FitDesign& design = work.design;
    const Real* centre = work.centre;
    for (int r = first; r <= last; ++r) {
        const Cell* cells = problem.records.rows[r];
        Real* x = design.rows + std::size_t(r - 1) * std::size_t(design.stride);
        x[0] = Real(0.0);
        for (int i = 1; i < p; ++i) x[i] = Real(cells[direct.variable[i]]) - centre[i];
        x[p] = Real(Cell(1.0)) - centre[p];
        design.isCase[r - 1] = problem.records.isCase(r) ? 1 : 0;
    }
}

// Rows first..last built into the kept block.
void keepRows(FitWork& work, const FitProblem& problem, int first, int last, int p, bool withConstant,
              DesignRow* block)
{
    FitDesign& design = work.design;
    const int stride = design.stride;
    DirectColumns direct;
    if (withConstant && directColumnsOf(problem.model, p, direct)) {
        keepDirectRows(work, problem, direct, first, last, p);
        return;
    }
    for (int from = first; from <= last; from += designBlockRows) {
        int to = std::min(from + designBlockRows - 1, last);
        buildModelRows(problem.model, problem.records, block, from, to);
        for (int r = from; r <= to; ++r) {
            const Cell* row = block[r - from + 1];
            Real* x = design.rows + std::size_t(r - 1) * std::size_t(stride);
            x[0] = Real(0.0);
            for (int i = 1; i <= p; ++i) x[i] = Real(row[i]);
            if (withConstant) {
                x[p] = Real(Cell(1.0));
                for (int i = 1; i <= p; ++i) x[i] = x[i] - work.centre[i];
            }
            design.isCase[r - 1] = problem.records.isCase(r) ? 1 : 0;
        }
    }
}

// A large block is built in parts side by side; every row is the same either way.
constexpr int keepParts = 64;

struct KeepJob {
    FitWork* work;
    const FitProblem* problem;
    int p;
    bool withConstant;
    int recordsPerPart;
};

void runKeepPart(int part, void* context)
{
    const KeepJob& job = *static_cast<const KeepJob*>(context);
    const int first = part * job.recordsPerPart + 1;
    const int last = std::min(job.problem->records.count, first + job.recordsPerPart - 1);
    DesignRow block[designBlockRows + 1];
    if (first <= last) keepRows(*job.work, *job.problem, first, last, job.p, job.withConstant, block);
}

}  // namespace

FitWork::~FitWork() { releaseFitDesign(*this); }

bool directColumnsOf(const FitModel& model, int p, DirectColumns& direct)
{
    if (model.conditional() || model.scoredVariable != 0) return false;
    if (model.termCount > maxTerms || model.termCount > maxParameters) return false;
    if (model.parameterCount != model.termCount || p != model.termCount + 1) return false;
    for (int t = 1; t <= model.termCount; ++t) {
        if (model.termKind[t] != termSingle) return false;
        direct.variable[t] = model.termFirstVariable[t];
    }
    direct.columns = model.termCount;
    return true;
}

bool keepFitDesign(FitWork& work, const FitProblem& problem, int p, bool withConstant)
{
    releaseFitDesign(work);
    const int n = problem.records.count;
    if (n <= 0 || p <= 0) return false;
    FitDesign& design = work.design;
    const int stride = p + 1;   // 1-based columns, as the rows of a design block
    design.rows = new (std::nothrow) Real[std::size_t(n) * std::size_t(stride)];
    design.isCase = new (std::nothrow) std::uint8_t[std::size_t(n)];
    if (design.rows == nullptr || design.isCase == nullptr) {
        releaseFitDesign(work);
        return false;
    }
    design.records = n;
    design.parameters = p;
    design.stride = stride;
    if (cycleInParts(n, p)) {
        KeepJob job{&work, &problem, p, withConstant, (n + keepParts - 1) / keepParts};
        runParts(keepParts, runKeepPart, &job);
    } else {
        DesignRow block[designBlockRows + 1];
        keepRows(work, problem, 1, n, p, withConstant, block);
    }
    design.ready = true;
    return true;
}

void releaseFitDesign(FitWork& work)
{
    delete[] work.design.rows;
    delete[] work.design.isCase;
    work.design = FitDesign{};
}
