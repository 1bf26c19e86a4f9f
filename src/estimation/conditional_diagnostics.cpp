// conditionalSetDiagnostics: the fitted values, Pearson residuals and leverages of the
// records of one matched set of a conditional fit.
//
// work      the coefficients b and V, the inverse of the information at b.
// problem   the records and the model; the set is records first..first+n-1, set s.
// x         their design rows, n x p, row-major.
// rows      gains one entry per record (the influence figures are added by the caller).
//
// A set of n records with m cases, linear predictors eta_j = x_j'b and e_j = e^eta_j.
// The fitted value of record j is the probability that it is a case given the set and
// its m cases, under the exact conditional likelihood:
//   pi_j = e_j E_{m-1}(set less j) / E_m(set),
// E_k the elementary symmetric polynomial of order k of the e's: for m = 1 the
// familiar pi_j = e_j / sum e, and in every set sum_j pi_j = m.
//
// Pearson residual and leverage (Pregibon 1984; Moolgavkar, Lustbader and Venzon 1985,
// for sets of one case, where the conditional likelihood is that of one multinomial
// trial with cell probabilities pi_j):
//   r_j = (y_j - pi_j) / sqrt(pi_j)
//   h_j = pi_j (x_j - xbar)' V (x_j - xbar),   xbar = sum_j pi_j x_j / m
// With one case per set V^-1 = sum_sets sum_j pi_j (x_j - xbar)(x_j - xbar)', so the h_j
// are the diagonal of a projection and add up to p. A set of several cases takes the
// same formulas with the probabilities above (its information is no longer of that
// form, and its leverages need not add up to its share of p). A set of cases only, or
// of controls only, carries no information: its records get their outcome as the
// probability and no residual.
//
// E_{m-1}(set less j) comes from the sums of the records before j and those after it,
// kept as polynomials of order up to m, each scaled to a largest coefficient of 1: the
// numerator and the denominator of pi_j are formed from the same two, so the scales
// cancel and nothing overflows. For m > n/2 the controls are counted instead (1 - pi_j
// with e^-eta and n - m), which keeps the polynomials of order min(m, n - m).
#include <algorithm>
#include <cmath>
#include <limits>

#include "estimation/diagnostics.h"

namespace {

constexpr double notAvailable = std::numeric_limits<double>::quiet_NaN();
constexpr double maxPolynomialCells = 1 << 25;   // 256 MiB of doubles

void scaleToOne(double* a, int k)
{
    double largest = 0.0;
    for (int r = 0; r <= k; ++r) largest = std::max(largest, a[r]);
    if (largest > 0.0)
        for (int r = 0; r <= k; ++r) a[r] /= largest;
}

// pi[j] = e[j] E_{k-1}(e less e[j]) / E_k(e) for j = 0..n-1, 1 <= k < n.
void marginalProbabilities(const std::vector<double>& e, int n, int k, std::vector<double>& pi)
{
    const std::size_t width = std::size_t(k) + 1;
    // after[j]: the polynomial of records j..n-1 (after[n] = 1).
    std::vector<double> after((std::size_t(n) + 1) * width, 0.0);
    after[std::size_t(n) * width] = 1.0;
    for (int j = n - 1; j >= 0; --j) {
        const double* next = &after[std::size_t(j + 1) * width];
        double* here = &after[std::size_t(j) * width];
        here[0] = next[0];
        for (int r = 1; r <= k; ++r) here[r] = next[r] + e[std::size_t(j)] * next[r - 1];
        scaleToOne(here, k);
    }
    std::vector<double> before(width, 0.0);   // the polynomial of records 0..j-1
    before[0] = 1.0;
    pi.assign(std::size_t(n), 0.0);
    for (int j = 0; j < n; ++j) {
        const double* later = &after[std::size_t(j + 1) * width];
        const double ej = e[std::size_t(j)];
        double with = 0.0;   // E_{k-1} of the others, times e_j: subsets holding j
        double all = 0.0;    // E_k of the set
        for (int a = 0; a <= k; ++a) {
            const double without = later[k - a];
            const double holding = k - a - 1 >= 0 ? ej * later[k - a - 1] : 0.0;
            with += before[std::size_t(a)] * holding;
            all += before[std::size_t(a)] * (without + holding);
        }
        pi[std::size_t(j)] = all > 0.0 ? with / all : 0.0;
        for (int r = k; r >= 1; --r) before[std::size_t(r)] += ej * before[std::size_t(r - 1)];
        scaleToOne(before.data(), k);
    }
}

}  // namespace

void conditionalSetDiagnostics(const DiagnosticsWork& work, const FitProblem& problem, int s, int first, int n,
                               const std::vector<double>& x, std::vector<RecordDiagnostics>& rows)
{
    const int p = work.p;
    const FitRecords& records = problem.records;
    std::vector<double> eta(std::size_t(n), 0.0);
    int m = 0;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < p; ++i)
            eta[std::size_t(j)] += toDouble(work.beta[i + 1]) * x[std::size_t(j) * std::size_t(p) + std::size_t(i)];
        if (records.isCase(first + j)) ++m;
    }
    const std::size_t opened = rows.size();
    for (int j = 0; j < n; ++j) {
        RecordDiagnostics d{};
        d.row = first + j;
        d.record = records.recordNumber(first + j);
        d.set = s;
        d.isCase = records.isCase(first + j);
        d.linearPredictor = eta[std::size_t(j)];
        d.probability = d.isCase ? 1.0 : 0.0;
        d.pearson = d.deviance = d.leverage = notAvailable;
        rows.push_back(d);
    }
    if (m == 0 || m == n) return;

    // The probabilities, from the side of the smaller count.
    const bool controls = m > n - m;
    const int k = controls ? n - m : m;
    double top = -std::numeric_limits<double>::infinity();
    for (int j = 0; j < n; ++j) top = std::max(top, controls ? -eta[std::size_t(j)] : eta[std::size_t(j)]);
    std::vector<double> e(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) e[std::size_t(j)] = std::exp((controls ? -eta[std::size_t(j)] : eta[std::size_t(j)]) - top);
    // The polynomials take n (k + 1) reals: a set beyond maxPolynomialCells (a set of
    // tens of thousands of records with thousands of cases each way) keeps no figures
    // rather than ask for gigabytes.
    if (k > 1 && double(n) * double(k + 1) > maxPolynomialCells) {
        for (int j = 0; j < n; ++j) rows[opened + std::size_t(j)].probability = notAvailable;
        return;
    }
    std::vector<double> pi;
    if (k == 1) {
        double total = 0.0;
        for (double v : e) total += v;
        pi.resize(std::size_t(n));
        for (int j = 0; j < n; ++j) pi[std::size_t(j)] = e[std::size_t(j)] / total;
    } else {
        marginalProbabilities(e, n, k, pi);
    }
    if (controls)
        for (double& v : pi) v = 1.0 - v;

    std::vector<double> mean(std::size_t(p), 0.0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < p; ++i)
            mean[std::size_t(i)] += pi[std::size_t(j)] * x[std::size_t(j) * std::size_t(p) + std::size_t(i)] / m;
    std::vector<double> centred(static_cast<std::size_t>(p));
    for (int j = 0; j < n; ++j) {
        RecordDiagnostics& d = rows[opened + std::size_t(j)];
        const double pj = pi[std::size_t(j)];
        d.probability = pj;
        d.pearson = ((d.isCase ? 1.0 : 0.0) - pj) / std::sqrt(pj);
        for (int i = 0; i < p; ++i)
            centred[std::size_t(i)] = x[std::size_t(j) * std::size_t(p) + std::size_t(i)] - mean[std::size_t(i)];
        double form = 0.0;
        for (int a = 0; a < p; ++a) {
            double inner = 0.0;
            for (int b = 0; b < p; ++b)
                inner += work.covariance[std::size_t(a) * std::size_t(p) + std::size_t(b)] * centred[std::size_t(b)];
            form += centred[std::size_t(a)] * inner;
        }
        d.leverage = pj * form;
    }
}
