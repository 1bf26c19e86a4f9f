// Unconditional contributions: ordinary logistic regression with a constant term.
//
// addUnconditionalContributions(sums, p) adds, for the current coefficients beta and
// every record r = 1..recordCount with design row x (p values, the constant last) and
// outcome y,
//     log-likelihood  y ln(pi) + (1 - y) ln(1 - pi),   pi = 1 / (1 + e^-eta), eta = beta.x
//     score           (y - pi) x
//     information     pi (1 - pi) x x'  (packed lower triangle)
// to sums. The design rows are built designBlockRows records at a time into designBlock;
// the constant column p is set to 1 here. Sums are not cleared. During a fit the rows
// are built once (centreDesignColumns keeps them in fitDesign) and read from there.
//
// Centred columns. x is the design row less designCentre (the column means, set by the
// fit), so the sums are those of the model with centred columns, whose constant is the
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
#include <cmath>

#include "estimation/contributions.h"
#include "estimation/fit_design.h"
#include "estimation/outer_products.h"
#include "model/model.h"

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

// The rows the fit kept, already centred: the same sums as the per-cycle path, term for
// term, without building or copying a row.
void addKeptRows(CycleSums& sums, int p, const Real* beta)
{
    const int n = state.recordCount;
    Real* __restrict info = sums.information;
    Real* __restrict score = sums.score;
#if BRAXEL_SOFT
    static OuterProductBatch batch;
    batch.pending = 0;
#else
    const double* x[outerProductRows];
    double w[outerProductRows];
    int pending = 0;
#endif
    for (int r = 1; r <= n; ++r) {
        const Real* xr = fitDesign.row(r);
        Real eta = Real(0.0);
        for (int i = 1; i <= p; ++i) eta += beta[i] * xr[i];
        Probability f = probabilityOf(eta);
        bool isCase = fitDesign.isCase[r - 1] != 0;
        Real residual = (isCase ? Real(1.0) : Real(0.0)) - f.pi;
        for (int i = 1; i <= p; ++i) score[i] += residual * xr[i];
        sums.logLikelihood += isCase ? f.logPi : f.logQ;
#if BRAXEL_SOFT
        Real* to = nextBatchRow(batch);
        for (int i = 1; i <= p; ++i) to[i] = xr[i];
        addBatchRow(info, p, batch, f.pi * f.q);
#else
        x[pending] = xr;
        w[pending] = f.pi * f.q;
        if (++pending == outerProductRows) {
            accumulateOuterProducts(info, p, x, w, pending);
            pending = 0;
        }
#endif
    }
#if BRAXEL_SOFT
    flushOuterProducts(info, p, batch);
#else
    if (pending > 0) accumulateOuterProducts(info, p, x, w, pending);
#endif
}

}  // namespace

void addUnconditionalContributions(CycleSums& sums, int p)
{
    const int n = state.recordCount;
    Real beta[maxFitParameters + 1];
    for (int i = 1; i <= p; ++i) beta[i] = Real(state.coefficients[i]);
    if (fitDesignServes(p)) {
        addKeptRows(sums, p, beta);
        return;
    }

    // Rows are gathered in batches for the information matrix.
    static OuterProductBatch batch;
    batch.pending = 0;
    Real* __restrict info = sums.information;
    Real* __restrict score = sums.score;
    for (int first = 1; first <= n; first += designBlockRows) {
        int last = std::min(first + designBlockRows - 1, n);
        buildDesignRows(first, last);
        for (int j = 1; j <= last - first + 1; ++j) state.designBlock[j][p] = Cell(1.0);

        for (int j = 1; j <= last - first + 1; ++j) {
            const Cell* row = state.designBlock[j];
            Real* xr = nextBatchRow(batch);
            Real eta = Real(0.0);
            for (int i = 1; i <= p; ++i) {
                xr[i] = Real(row[i]) - designCentre[i];
                eta += beta[i] * xr[i];
            }
            Probability f = probabilityOf(eta);
            bool isCase = toDouble(cellAt(first + j - 1, state.outcomeVariable)) == 1.0;

            Real residual = (isCase ? Real(1.0) : Real(0.0)) - f.pi;
            for (int i = 1; i <= p; ++i) score[i] += residual * xr[i];
            sums.logLikelihood += isCase ? f.logPi : f.logQ;
            addBatchRow(info, p, batch, f.pi * f.q);
        }
    }
    flushOuterProducts(info, p, batch);
}

Real designCentre[maxFitParameters + 1];

void centreDesignColumns(int p)
{
    const int n = state.recordCount;
    clearDesignCentres();
    if (n == 0) return;
    for (int first = 1; first <= n; first += designBlockRows) {
        int last = std::min(first + designBlockRows - 1, n);
        buildDesignRows(first, last);
        for (int j = 1; j <= last - first + 1; ++j)
            for (int i = 1; i < p; ++i) designCentre[i] += Real(state.designBlock[j][i]);
    }
    for (int i = 1; i < p; ++i) designCentre[i] = designCentre[i] / Real(n);
    keepFitDesign(p, true);   // where memory allows; else rows are built in each cycle
}

void clearDesignCentres()
{
    releaseFitDesign();
    for (int i = 0; i <= maxFitParameters; ++i) designCentre[i] = Real(0.0);
}

void clearCycleSums(CycleSums& sums, int p)
{
    sums.logLikelihood = Real(0.0);
    for (int i = 0; i <= p; ++i) sums.score[i] = Real(0.0);
    for (int k = 0; k <= packedSize(p); ++k) sums.information[k] = Real(0.0);
}

FitDataProblem unconditionalDataProblem(int& cases)
{
    cases = 0;
    for (int r = 1; r <= state.recordCount; ++r)
        if (toDouble(cellAt(r, state.outcomeVariable)) == 1.0) ++cases;
    if (state.recordCount == 0) return dataNoRecords;
    if (cases == 0) return dataNoCases;
    if (cases == state.recordCount) return dataNoControls;
    return dataUsable;
}
