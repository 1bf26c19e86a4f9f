// prepareRecordDiagnostics, nextRecordDiagnostics: the fitted values and diagnostics of
// every record of a fit, a block at a time.
//
// Unconditional fit, record i with design row x (the constant's 1 last), outcome y:
//   eta = x'b,  mu = 1 / (1 + e^-eta),  w = mu (1 - mu)
//   Pearson residual   r_P = (y - mu) / sqrt(w)
//   deviance residual  r_D = sign(y - mu) sqrt(-2 (y log mu + (1 - y) log(1 - mu)))
//   leverage           h = w x' V x, V the inverse of the information X'WX at b
//   Cook's distance    r_P^2 h / (p (1 - h)^2)
//   delta chi-square r_P^2 / (1 - h), delta deviance r_D^2 + r_P^2 h / (1 - h),
//   delta-beta r_P^2 h / (1 - h)^2 (Hosmer and Lemeshow; Pregibon's one-step change of b)
// which are the figures of a binomial glm of 0/1 records (hatvalues, residuals of type
// "pearson" and "deviance", cooks.distance). The conditional method's are in
// conditional_diagnostics.cpp.
//
// The information is summed again at the final coefficients and inverted: the fit's
// covariance belongs to the cycle before its last step.
#include <algorithm>
#include <cmath>
#include <limits>

#include "estimation/contributions.h"
#include "estimation/diagnostics.h"
#include "estimation/estimation.h"
#include "estimation/extended.h"
#include "model/model.h"

namespace {

constexpr double notAvailable = std::numeric_limits<double>::quiet_NaN();

// x' V x for the design row x (0-based, p entries).
double quadraticForm(const DiagnosticsWork& work, const double* x)
{
    const int p = work.p;
    double sum = 0.0;
    for (int i = 0; i < p; ++i) {
        const double* v = &work.covariance[std::size_t(i) * std::size_t(p)];
        double inner = 0.0;
        for (int j = 0; j < p; ++j) inner += v[j] * x[j];
        sum += x[i] * inner;
    }
    return sum;
}

// The figures that follow from the residuals and the leverage.
void influence(RecordDiagnostics& d, int p)
{
    const double h = d.leverage;
    const double rp2 = d.pearson * d.pearson;
    if (!(h < 1.0)) {
        d.cook = d.deltaChiSquare = d.deltaDeviance = d.deltaBeta = notAvailable;
        return;
    }
    d.deltaChiSquare = rp2 / (1.0 - h);
    d.deltaBeta = rp2 * h / ((1.0 - h) * (1.0 - h));
    d.cook = d.deltaBeta / p;
    d.deltaDeviance = std::isnan(d.deviance) ? notAvailable : d.deviance * d.deviance + rp2 * h / (1.0 - h);
}

void unconditionalBlock(const DiagnosticsWork& work, const FitProblem& problem, DiagnosticsCursor& cursor,
                        std::vector<RecordDiagnostics>& rows)
{
    static DesignRow block[designBlockRows + 1];
    const int p = work.p;
    const int first = cursor.row;
    const int last = std::min(first + designBlockRows - 1, problem.records.count);
    buildModelRows(problem.model, problem.records, block, first, last);
    double x[maxFitParameters + 1];
    for (int j = 1; j <= last - first + 1; ++j) {
        const int r = first + j - 1;
        block[j][p] = Cell(1.0);
        double eta = 0.0;
        for (int i = 1; i <= p; ++i) {
            x[i - 1] = toDouble(block[j][i]);
            eta += toDouble(work.beta[i]) * x[i - 1];
        }
        RecordDiagnostics d{};
        d.row = r;
        d.record = problem.records.recordNumber(r);
        d.isCase = problem.records.isCase(r);
        d.linearPredictor = eta;
        // Through e^-|eta|, which cannot overflow; 1 - mu is taken the same way.
        const double e = std::exp(-std::fabs(eta));
        const double mu = eta >= 0.0 ? 1.0 / (1.0 + e) : e / (1.0 + e);
        const double oneLess = eta >= 0.0 ? e / (1.0 + e) : 1.0 / (1.0 + e);
        const double w = mu * oneLess;
        const double y = d.isCase ? 1.0 : 0.0;
        d.probability = mu;
        d.pearson = (y - mu) / std::sqrt(w);
        // -log mu = log(1 + e^-eta), -log(1 - mu) = log(1 + e^eta), without cancelling.
        const double loss = d.isCase ? (eta >= 0.0 ? std::log1p(e) : -eta + std::log1p(e))
                                     : (eta >= 0.0 ? eta + std::log1p(e) : std::log1p(e));
        d.deviance = (d.isCase ? 1.0 : -1.0) * std::sqrt(2.0 * loss);
        d.leverage = w * quadraticForm(work, x);
        influence(d, p);
        rows.push_back(d);
    }
    cursor.row = last + 1;
}

void conditionalBlock(const DiagnosticsWork& work, const FitProblem& problem, DiagnosticsCursor& cursor,
                      std::vector<RecordDiagnostics>& rows)
{
    static DesignRow block[designBlockRows + 1];
    const FitRecords& records = problem.records;
    const int p = work.p;
    std::vector<double> x;
    // Whole sets until a block's worth of records is done.
    while (cursor.set <= records.setCount && rows.size() < std::size_t(designBlockRows)) {
        const int first = cursor.row;
        const int n = records.setSizes[cursor.set];
        x.assign(std::size_t(n) * std::size_t(p), 0.0);
        for (int a = first; a < first + n; a += designBlockRows) {
            const int b = std::min(a + designBlockRows - 1, first + n - 1);
            buildModelRows(problem.model, records, block, a, b);
            for (int j = 1; j <= b - a + 1; ++j)
                for (int i = 1; i <= p; ++i)
                    x[std::size_t(a - first + j - 1) * std::size_t(p) + std::size_t(i - 1)] = toDouble(block[j][i]);
        }
        conditionalSetDiagnostics(work, problem, cursor.set, first, n, x, rows);
        cursor.row += n;
        ++cursor.set;
    }
    for (RecordDiagnostics& d : rows) influence(d, p);
}

}  // namespace

bool prepareRecordDiagnostics(DiagnosticsWork& work, const FitProblem& problem, const FitResult& fit)
{
    const int p = fit.parameters;
    work.p = p;
    work.ready = false;
    for (int i = 1; i <= p; ++i) work.beta[i] = storedCoefficient(fit.coefficients[i]);
    static CycleSums sums;
    sumsAt(sums, problem, p, work.beta);
    static Real inverse[maxPacked + 1];
    for (int k = 1; k <= packedSize(p); ++k) inverse[k] = sums.information[k];
    int status = 0;
    invertPacked(inverse, p, problem.options.inversionTolerance, status);
    if (status != 0) return false;
    work.covariance.assign(std::size_t(p) * std::size_t(p), 0.0);
    for (int i = 1; i <= p; ++i)
        for (int j = 1; j <= i; ++j) {
            const double v = toDouble(inverse[packedIndex(i, j)]);
            work.covariance[std::size_t(i - 1) * std::size_t(p) + std::size_t(j - 1)] = v;
            work.covariance[std::size_t(j - 1) * std::size_t(p) + std::size_t(i - 1)] = v;
        }
    work.ready = true;
    return true;
}

void nextRecordDiagnostics(const DiagnosticsWork& work, const FitProblem& problem, DiagnosticsCursor& cursor,
                           std::vector<RecordDiagnostics>& rows)
{
    rows.clear();
    if (!work.ready || cursor.row > problem.records.count) return;
    if (problem.model.conditional())
        conditionalBlock(work, problem, cursor, rows);
    else
        unconditionalBlock(work, problem, cursor, rows);
}

InformationCriteria informationCriteria(Real logLikelihood, int k, int n)
{
    InformationCriteria c{};
    const double minus2 = -2.0 * toDouble(logLikelihood);
    c.n = n;
    c.aic = Real(minus2 + 2.0 * k);
    c.bic = Real(n > 0 ? minus2 + k * std::log(double(n)) : 0.0);   // no records: n is 0 and no BIC is shown
    return c;
}
