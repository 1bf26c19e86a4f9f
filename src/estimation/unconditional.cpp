// Unconditional contributions: ordinary logistic regression with a constant term.
//
// addUnconditionalContributions(sums, problem, work, p, beta) adds, for the coefficients
// beta and every record r of the problem with design row x (p values, the constant last) and
// outcome y,
//     log-likelihood  y ln(pi) + (1 - y) ln(1 - pi),   pi = 1 / (1 + e^-eta), eta = beta.x
//     score           (y - pi) x
//     information     pi (1 - pi) x x'  (packed lower triangle)
// to sums. The design rows are built designBlockRows records at a time; the constant
// column p is set to 1 here. Sums are not cleared. During a fit the rows are built once
// (centreDesignColumns keeps them in the fit's work) and read from there.
//
// A cycle of threadedCycleWork or more (braxel87 and braxel-large) is cut into
// cycleParts parts of consecutive records, a number fixed by the records alone. Each
// part sums its records into sums of its own, building its design rows in a block of its
// own where they are not kept, and the parts run side by side on the threads of
// runParts; their sums are then added to the cycle's in part order, so that one thread
// or many give the same figures. A smaller cycle is one sum over the records in order.
//
// Centred columns. x is the design row less the work's centre (the column means, set by
// the fit), so the sums are those of the model with centred columns, whose constant is the
// log odds at the mean design row; the coefficients are that model's. The two models
// have the same likelihood and the same coefficients apart from the constant, and the
// fit transforms its step, constant and covariance back. The centred information shows
// the inversion's relative pivot test the conditioning of the problem, where a column
// far from zero (a calendar year) would make the constant's pivot vanish against the
// diagonal, and the linear predictor is formed without the cancellation of a large
// constant against a large product.
//
// The probabilities and their logarithms come from e^-|eta|, which never overflows, so a
// linear predictor of any size gives finite figures: a record whose fitted probability
// is 0 or 1 adds its (finite, possibly large) log-likelihood term and nothing else.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <immintrin.h>
#include <memory>
#include <new>

#include "estimation/contributions.h"
#include "estimation/fit_work.h"
#include "estimation/outer_products.h"
#include "model/model.h"
#include "platform/parallel.h"

namespace {

struct Probability {
    Real pi;       // probability of being a case
    Real q;        // 1 - pi, computed without cancellation
    Real logPi;
    Real logQ;
};

Probability probabilityOf(Real eta)
{
    Probability r;
    bool positive = eta >= Real(0.0);
    Real e = realExp(positive ? -eta : eta);   // e^-|eta|, at most 1
    Real onePlus = Real(1.0) + e;
    Real log1pe = Real(std::log1p(toDouble(e)));
    if (positive) {
        r.pi = Real(1.0) / onePlus;
        r.q = e / onePlus;
        r.logPi = -log1pe;
        r.logQ = -eta - log1pe;
    } else {
        r.pi = e / onePlus;
        r.q = Real(1.0) / onePlus;
        r.logPi = eta - log1pe;
        r.logQ = -log1pe;
    }
    return r;
}

#if BRAXEL_SOFT
// The rows the fit kept, already centred: the same sums as the per-cycle path, term for
// term, without building or copying a row.
void addKeptRows(CycleSums& sums, const FitProblem& problem, const FitWork& work, int p, const Real* beta)
{
    const int n = problem.records.count;
    const FitDesign& fitDesign = work.design;
    Real* __restrict info = sums.information;
    Real* __restrict score = sums.score;
    static OuterProductBatch batch;
    batch.pending = 0;
    for (int r = 1; r <= n; ++r) {
        if (r % stopCheckRecords == 0 && cycleStopAsked(sums)) return;
        const Real* xr = fitDesign.row(r);
        Real eta = Real(0.0);
        for (int i = 1; i <= p; ++i) eta += beta[i] * xr[i];
        Probability f = probabilityOf(eta);
        bool isCase = fitDesign.isCase[r - 1] != 0;
        Real residual = (isCase ? Real(1.0) : Real(0.0)) - f.pi;
        for (int i = 1; i <= p; ++i) score[i] += residual * xr[i];
        sums.logLikelihood += isCase ? f.logPi : f.logQ;
        Real* to = nextBatchRow(batch);
        for (int i = 1; i <= p; ++i) to[i] = xr[i];
        addBatchRow(info, p, batch, f.pi * f.q);
    }
    flushOuterProducts(info, p, batch);
}

void addBuiltRows(CycleSums& sums, const FitProblem& problem, const FitWork& work, int p, const Real* beta)
{
    const int n = problem.records.count;
    const Real* designCentre = work.centre;
    static DesignRow designBlock[designBlockRows + 1];
    // Rows are gathered in batches for the information matrix.
    static OuterProductBatch batch;
    batch.pending = 0;
    Real* __restrict info = sums.information;
    Real* __restrict score = sums.score;
    for (int first = 1; first <= n; first += designBlockRows) {
        if (cycleStopAsked(sums)) return;
        int last = std::min(first + designBlockRows - 1, n);
        buildModelRows(problem.model, problem.records, designBlock, first, last);
        for (int j = 1; j <= last - first + 1; ++j) designBlock[j][p] = Cell(1.0);

        for (int j = 1; j <= last - first + 1; ++j) {
            const Cell* row = designBlock[j];
            Real* xr = nextBatchRow(batch);
            Real eta = Real(0.0);
            for (int i = 1; i <= p; ++i) {
                xr[i] = Real(row[i]) - designCentre[i];
                eta += beta[i] * xr[i];
            }
            Probability f = probabilityOf(eta);
            bool isCase = problem.records.isCase(first + j - 1);

            Real residual = (isCase ? Real(1.0) : Real(0.0)) - f.pi;
            for (int i = 1; i <= p; ++i) score[i] += residual * xr[i];
            sums.logLikelihood += isCase ? f.logPi : f.logQ;
            addBatchRow(info, p, batch, f.pi * f.q);
        }
    }
    flushOuterProducts(info, p, batch);
}
#else
// score[i] += residual[j] x[j][i] for the k rows in turn, each product rounded before it
// is added (no fused multiply-add), i = 1..p.
void addScores(Real* __restrict score, int p, const Real* const* x, const Real* residual, int k)
{
    for (int i = 1; i <= p; ++i) {
        Real s = score[i];
        for (int j = 0; j < k; ++j) s += residual[j] * x[j][i];
        score[i] = s;
    }
}

// The same, four entries of the score at a time: the same products and additions in the
// same order (AVX2 without FMA, so no product is fused into its addition).
__attribute__((target("avx2"))) void addScoresAvx2(double* __restrict score, int p, const double* const* x,
                                                    const double* residual, int k)
{
    int i = 1;
    for (; i + 3 <= p; i += 4) {
        __m256d s = _mm256_loadu_pd(score + i);
        for (int j = 0; j < k; ++j) s = _mm256_add_pd(s, _mm256_mul_pd(_mm256_set1_pd(residual[j]), _mm256_loadu_pd(x[j] + i)));
        _mm256_storeu_pd(score + i, s);
    }
    for (; i <= p; ++i) {
        double s = score[i];
        for (int j = 0; j < k; ++j) s += residual[j] * x[j][i];
        score[i] = s;
    }
}

// The sums of k (at most 8) centred rows x[j] with outcomes isCase[j], in the order of
// one record at a time: each record's linear predictor is summed over i = 1..p, and each
// entry of the score and the log-likelihood takes the records in turn, so the figures are
// those of a loop over single records. The linear predictors of the batch are formed
// side by side, which leaves the processor eight chains of additions in place of one.
void addRowBatch(Real& logLikelihood, Real* __restrict score, Real* __restrict info, int p, const Real* beta,
                 const Real* const* x, const bool* isCase, int k)
{
    Real eta[outerProductRows] = {};
    if (k == outerProductRows) {
        for (int i = 1; i <= p; ++i)
            for (int j = 0; j < outerProductRows; ++j) eta[j] += beta[i] * x[j][i];
    } else {
        for (int i = 1; i <= p; ++i)
            for (int j = 0; j < k; ++j) eta[j] += beta[i] * x[j][i];
    }
    Real residual[outerProductRows];
    double w[outerProductRows];
    for (int j = 0; j < k; ++j) {
        Probability f = probabilityOf(eta[j]);
        residual[j] = (isCase[j] ? Real(1.0) : Real(0.0)) - f.pi;
        logLikelihood += isCase[j] ? f.logPi : f.logQ;
        w[j] = f.pi * f.q;
    }
    if (outerProductsHaveAvx2())
        addScoresAvx2(score, p, x, residual, k);
    else
        addScores(score, p, x, residual, k);
    accumulateOuterProducts(info, p, x, w, k);
}

// Centred rows with the constant, gathered from blocks of design rows until a batch is full.
struct RowGather {
    Real rows[outerProductRows][maxFitParameters + 1];
    const Real* x[outerProductRows];
    bool isCase[outerProductRows];
    int pending = 0;
};

// The row whose columns 1..p-1 were just written at the batch's next place: its constant
// column, and the batch summed once it is full.
inline void addGathered(RowGather& g, CycleSums& sums, int p, const Real* beta, bool isCase,
                        const Real* designCentre)
{
    Real* to = g.rows[g.pending];
    to[p] = Real(Cell(1.0)) - designCentre[p];
    g.x[g.pending] = to;
    g.isCase[g.pending] = isCase;
    if (++g.pending == outerProductRows) {
        addRowBatch(sums.logLikelihood, sums.score, sums.information, p, beta, g.x, g.isCase, g.pending);
        g.pending = 0;
    }
}

void gatherRow(RowGather& g, CycleSums& sums, int p, const Real* beta, const Cell* row, bool isCase,
               const Real* designCentre)
{
    Real* to = g.rows[g.pending];
    for (int i = 1; i < p; ++i) to[i] = Real(row[i]) - designCentre[i];
    addGathered(g, sums, p, beta, isCase, designCentre);
}

// The same for a model of single variables: the row read straight from the record.
void gatherDirectRow(RowGather& g, CycleSums& sums, int p, const Real* beta, const Cell* cells, bool isCase,
                     const DirectColumns& direct, const Real* designCentre)
{
    Real* to = g.rows[g.pending];
    for (int i = 1; i < p; ++i) to[i] = Real(cells[direct.variable[i]]) - designCentre[i];
    addGathered(g, sums, p, beta, isCase, designCentre);
}

void flushGather(RowGather& g, CycleSums& sums, int p, const Real* beta)
{
    if (g.pending > 0) addRowBatch(sums.logLikelihood, sums.score, sums.information, p, beta, g.x, g.isCase, g.pending);
    g.pending = 0;
}

// Records first..last from the rows the fit kept.
void addKeptRange(CycleSums& sums, const FitDesign& fitDesign, int p, const Real* beta, int first, int last)
{
    const Real* x[outerProductRows];
    bool isCase[outerProductRows];
    for (int r = first; r <= last; r += outerProductRows) {
        if ((r - first) % stopCheckRecords == 0 && cycleStopAsked(sums)) return;
        int k = std::min(outerProductRows, last - r + 1);
        for (int j = 0; j < k; ++j) {
            x[j] = fitDesign.row(r + j);
            isCase[j] = fitDesign.isCase[r + j - 1] != 0;
        }
        addRowBatch(sums.logLikelihood, sums.score, sums.information, p, beta, x, isCase, k);
    }
}

// Records first..last with their rows built here, block by block, into block (rows
// 1..designBlockRows); a model of single variables reads them straight from the records.
void addBuiltRange(CycleSums& sums, const FitProblem& problem, const FitWork& work, int p, const Real* beta,
                   int first, int last, DesignRow* block, RowGather& g, const DirectColumns* direct)
{
    g.pending = 0;
    if (direct != nullptr) {
        for (int from = first; from <= last; from += designBlockRows) {
            if (cycleStopAsked(sums)) return;
            int to = std::min(from + designBlockRows - 1, last);
            for (int r = from; r <= to; ++r)
                gatherDirectRow(g, sums, p, beta, problem.records.rows[r], problem.records.isCase(r), *direct,
                                work.centre);
        }
        flushGather(g, sums, p, beta);
        return;
    }
    for (int from = first; from <= last; from += designBlockRows) {
        if (cycleStopAsked(sums)) return;
        int to = std::min(from + designBlockRows - 1, last);
        buildModelRows(problem.model, problem.records, block, from, to);
        for (int r = from; r <= to; ++r)
            gatherRow(g, sums, p, beta, block[r - from + 1], problem.records.isCase(r), work.centre);
    }
    flushGather(g, sums, p, beta);
}

// A cycle above the threshold of work is cut into cycleParts parts of consecutive records,
// the same for any number of threads; each part sums into its own CycleSums, and the parts
// are added to the cycle's sums in part order.
constexpr int cycleParts = 64;

// Consecutive records of a part, a multiple of the batch: the last parts may be short
// or empty.
int recordsPerPart(int n)
{
    int perPart = (n + cycleParts - 1) / cycleParts;
    return (perPart + outerProductRows - 1) / outerProductRows * outerProductRows;
}

struct CycleJob {
    const FitProblem* problem;
    const FitWork* work;
    int p;
    const Real* beta;
    int recordsPerPart;
    bool kept;
    const DirectColumns* direct;      // the columns of a model of single variables, or nullptr
    CycleSums* parts;
    CycleSums* whole;                 // the cycle's sums, whose stopWanted the main thread asks
    mutable std::atomic<bool> stop;   // a part saw the stop: the others are skipped
};

void runCyclePart(int part, void* context)
{
    const CycleJob& job = *static_cast<const CycleJob*>(context);
    CycleSums& sums = job.parts[part];
    clearCycleSums(sums, job.p);
    if (job.stop.load(std::memory_order_relaxed)) return;
    if (onMainThread() && cycleStopAsked(*job.whole)) {
        job.stop.store(true, std::memory_order_relaxed);
        return;
    }
    const int first = part * job.recordsPerPart + 1;
    const int last = std::min(job.problem->records.count, first + job.recordsPerPart - 1);
    if (first > last) return;
    if (job.kept) {
        addKeptRange(sums, job.work->design, job.p, job.beta, first, last);
        return;
    }
    RowGather g;
    if (job.direct != nullptr) {
        addBuiltRange(sums, *job.problem, *job.work, job.p, job.beta, first, last, nullptr, g, job.direct);
        return;
    }
    DesignRow block[designBlockRows + 1];
    addBuiltRange(sums, *job.problem, *job.work, job.p, job.beta, first, last, block, g, nullptr);
}

CycleSums* partSums()
{
    static std::unique_ptr<CycleSums[]> parts(new (std::nothrow) CycleSums[cycleParts]);
    return parts.get();
}

// False when the part sums cannot be had; the cycle then runs on one thread.
bool addInParts(CycleSums& sums, const FitProblem& problem, const FitWork& work, int p, const Real* beta,
                bool kept, const DirectColumns* direct)
{
    CycleSums* parts = partSums();
    if (parts == nullptr) return false;
    CycleJob job{&problem, &work, p, beta, recordsPerPart(problem.records.count), kept, direct, parts, &sums, {false}};
    runParts(cycleParts, runCyclePart, &job);
    if (job.stop.load()) return true;
    // One pass on the caller: a second job for the threads costs more than it saves.
    for (int part = 0; part < cycleParts; ++part) addCycleSums(sums, parts[part], p);
    return true;
}

// The column sums of the design rows, part by part, for centres summed in part order.
struct CentreJob {
    const FitProblem* problem;
    const DirectColumns* direct;   // or nullptr
    int p;
    int recordsPerPart;
    Real (*sums)[maxFitParameters + 1];
};

void runCentrePart(int part, void* context)
{
    const CentreJob& job = *static_cast<const CentreJob*>(context);
    Real* sum = job.sums[part];
    for (int i = 0; i <= job.p; ++i) sum[i] = Real(0.0);
    const int first = part * job.recordsPerPart + 1;
    const int last = std::min(job.problem->records.count, first + job.recordsPerPart - 1);
    if (job.direct != nullptr) {
        for (int r = first; r <= last; ++r) {
            const Cell* cells = job.problem->records.rows[r];
            for (int i = 1; i < job.p; ++i) sum[i] += Real(cells[job.direct->variable[i]]);
        }
        return;
    }
    DesignRow block[designBlockRows + 1];
    for (int from = first; from <= last; from += designBlockRows) {
        int to = std::min(from + designBlockRows - 1, last);
        buildModelRows(job.problem->model, job.problem->records, block, from, to);
        for (int j = 1; j <= to - from + 1; ++j)
            for (int i = 1; i < job.p; ++i) sum[i] += Real(block[j][i]);
    }
}

void centresInParts(FitWork& work, const FitProblem& problem, int p, const DirectColumns* direct)
{
    static Real sums[cycleParts][maxFitParameters + 1];
    CentreJob job{&problem, direct, p, recordsPerPart(problem.records.count), sums};
    runParts(cycleParts, runCentrePart, &job);
    for (int part = 0; part < cycleParts; ++part)
        for (int i = 1; i < p; ++i) work.centre[i] += sums[part][i];
}
#endif

}  // namespace

double threadedCycleWork = 1e7;

bool cycleInParts(int n, int p)
{
    return !softBuild && double(n) * double(packedSize(p)) >= threadedCycleWork;
}

void addUnconditionalContributions(CycleSums& sums, const FitProblem& problem, const FitWork& work, int p,
                                   const Real* beta)
{
    const int n = problem.records.count;
    const bool kept = fitDesignServes(work, p, n);
#if !BRAXEL_SOFT
    DirectColumns columns;
    const DirectColumns* direct = !kept && directColumnsOf(problem.model, p, columns) ? &columns : nullptr;
#endif
#if BRAXEL_SOFT
    if (kept)
        addKeptRows(sums, problem, work, p, beta);
    else
        addBuiltRows(sums, problem, work, p, beta);
#else
    if (cycleInParts(n, p) && addInParts(sums, problem, work, p, beta, kept, direct)) return;
    if (kept) {
        addKeptRange(sums, work.design, p, beta, 1, n);
        return;
    }
    static DesignRow block[designBlockRows + 1];
    static RowGather g;
    addBuiltRange(sums, problem, work, p, beta, 1, n, block, g, direct);
#endif
}

void centreDesignColumns(FitWork& work, const FitProblem& problem, int p)
{
    const int n = problem.records.count;
    clearDesignCentres(work);
    if (n == 0) return;
#if !BRAXEL_SOFT
    if (cycleInParts(n, p)) {
        DirectColumns columns;
        centresInParts(work, problem, p, directColumnsOf(problem.model, p, columns) ? &columns : nullptr);
        for (int i = 1; i < p; ++i) work.centre[i] = work.centre[i] / Real(n);
        // braxel-large builds the rows in every cycle, part by part, rather than hold a
        // second copy of the data.
        if (!largeBuild) keepFitDesign(work, problem, p, true);
        return;
    }
#endif
    static DesignRow block[designBlockRows + 1];
    for (int first = 1; first <= n; first += designBlockRows) {
        int last = std::min(first + designBlockRows - 1, n);
        buildModelRows(problem.model, problem.records, block, first, last);
        for (int j = 1; j <= last - first + 1; ++j)
            for (int i = 1; i < p; ++i) work.centre[i] += Real(block[j][i]);
    }
    for (int i = 1; i < p; ++i) work.centre[i] = work.centre[i] / Real(n);
    keepFitDesign(work, problem, p, true);   // where memory allows; else rows are built in each cycle
}

void clearDesignCentres(FitWork& work)
{
    releaseFitDesign(work);
    for (int i = 0; i <= maxFitParameters; ++i) work.centre[i] = Real(0.0);
}

bool cycleStopAsked(CycleSums& sums)
{
    if (!sums.stopped && sums.stopWanted != nullptr && onMainThread() && sums.stopWanted()) sums.stopped = true;
    return sums.stopped;
}

void clearCycleSums(CycleSums& sums, int p)
{
    sums.stopped = false;
    sums.logLikelihood = Real(0.0);
    for (int i = 0; i <= p; ++i) sums.score[i] = Real(0.0);
    for (int k = 0; k <= packedSize(p); ++k) sums.information[k] = Real(0.0);
}

void addCycleSums(CycleSums& sums, const CycleSums& part, int p)
{
    sums.logLikelihood += part.logLikelihood;
    for (int i = 1; i <= p; ++i) sums.score[i] += part.score[i];
    Real* __restrict info = sums.information;
    for (int k = 1; k <= packedSize(p); ++k) info[k] += part.information[k];
}

namespace {

// The cases among many records are counted in parts side by side; a count is the same
// in any order.
constexpr int caseCountParts = 64;
constexpr int recordsCountedInParts = 1 << 18;

struct CaseCountJob {
    const FitRecords* records;
    int recordsPerPart;
    int counts[caseCountParts];
};

void countCasesOfPart(int part, void* context)
{
    CaseCountJob& job = *static_cast<CaseCountJob*>(context);
    const int first = part * job.recordsPerPart + 1;
    const int last = std::min(job.records->count, first + job.recordsPerPart - 1);
    int cases = 0;
    for (int r = first; r <= last; ++r)
        if (job.records->isCase(r)) ++cases;
    job.counts[part] = cases;
}

int countCases(const FitRecords& records)
{
    int cases = 0;
    if (softBuild || records.count < recordsCountedInParts) {
        for (int r = 1; r <= records.count; ++r)
            if (records.isCase(r)) ++cases;
        return cases;
    }
    CaseCountJob job{&records, (records.count + caseCountParts - 1) / caseCountParts, {}};
    runParts(caseCountParts, countCasesOfPart, &job);
    for (int part = 0; part < caseCountParts; ++part) cases += job.counts[part];
    return cases;
}

}  // namespace

FitDataProblem unconditionalDataProblem(const FitRecords& records, int& cases)
{
    cases = countCases(records);
    if (records.count == 0) return dataNoRecords;
    if (cases == 0) return dataNoCases;
    if (cases == records.count) return dataNoControls;
    return dataUsable;
}
