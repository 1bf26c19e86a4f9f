// exactInference: the exact estimate, limits and tests of one parameter from the
// conditional distribution of its sufficient statistic T (exact_distribution.cpp).
//
// Under coefficient b, P(T = t | b) = c(t) e^(b t) / sum_u c(u) e^(b u).
//   estimate  the conditional maximum likelihood estimate, E(T | b) = t_obs, when t_obs
//             lies inside the range; at an end, where that has no finite solution, the
//             median unbiased estimate: P(T >= t_obs | b) = 1/2 at the top,
//             P(T <= t_obs | b) = 1/2 at the bottom;
//   limits    lower P(T >= t_obs | b) = (1 - level) / 2, upper P(T <= t_obs | b) =
//             (1 - level) / 2; at the bottom the lower limit is -infinity, at the top the
//             upper one +infinity;
//   tests     at b = 0, two-sided: the probability test sums P(t) over the values with
//             P(t) <= P(t_obs); the scores test sums P(t) over the values with
//             (t - mean)^2 >= (t_obs - mean)^2 (the score (t - mean)^2 / variance); the
//             mid-P is the probability test less P(t_obs) / 2.
// Equal probabilities and scores are compared with a relative margin of 1e-7, so that
// values tied in exact arithmetic count as tied after rounding.
//
// Each equation is monotone in b and is solved by bisection to the resolution of a
// double on a bracket that doubles outwards from 0.
#include <algorithm>
#include <cmath>

#include "estimation/exact.h"

namespace {

constexpr double tieMargin = 1e-7;

// log sum exp over the values i of logCounts[i] + b (values[i] - centre), for the
// values with lowest <= values[i] <= highest.
struct Weights {
    const ExactDistribution* d;
    double centre;
    double logSum(double b, double lowest, double highest) const
    {
        double top = -INFINITY;
        const std::size_t n = d->values.size();
        for (std::size_t i = 0; i < n; ++i)
            if (d->values[i] >= lowest && d->values[i] <= highest)
                top = std::max(top, d->logCounts[i] + b * (d->values[i] - centre));
        if (top == -INFINITY) return top;
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            if (d->values[i] >= lowest && d->values[i] <= highest)
                sum += std::exp(d->logCounts[i] + b * (d->values[i] - centre) - top);
        return top + std::log(sum);
    }
    double all(double b) const { return logSum(b, -INFINITY, INFINITY); }
    double upperTail(double b) const { return std::exp(logSum(b, centre, INFINITY) - all(b)); }
    double lowerTail(double b) const { return std::exp(logSum(b, -INFINITY, centre) - all(b)); }
    double meanLessCentre(double b) const
    {
        const double total = all(b);
        double m = 0.0;
        for (std::size_t i = 0; i < d->values.size(); ++i)
            m += (d->values[i] - centre) * std::exp(d->logCounts[i] + b * (d->values[i] - centre) - total);
        return m;
    }
};

// The b where the increasing function f(b) - target changes sign.
template <class F>
double solveIncreasing(F f, double target, double step)
{
    double lo = 0.0, hi = 0.0;
    if (f(0.0) < target) {
        hi = step;
        for (int i = 0; i < 200 && f(hi) < target; ++i) {
            lo = hi;
            hi *= 2.0;
        }
    } else {
        lo = -step;
        for (int i = 0; i < 200 && f(lo) >= target; ++i) {
            hi = lo;
            lo *= 2.0;
        }
    }
    for (int i = 0; i < 400; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (mid <= lo || mid >= hi) break;
        (f(mid) < target ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

}  // namespace

ExactFigures exactInference(const ExactDistribution& d, double level)
{
    ExactFigures x;
    x.status = d.status;
    x.observed = d.observed;
    if (d.status != exactDone || d.values.empty()) return x;
    const std::size_t n = d.values.size();
    x.lowest = d.values.front();
    x.highest = d.values.back();
    x.valueCount = int(n);
    if (n < 2) return x;   // one value: nothing is estimable and every test gives 1

    const Weights w{&d, d.observed};
    const double step = 1.0 / (x.highest - x.lowest);
    const double tail = (1.0 - level) / 2.0;
    const bool atBottom = d.observed <= x.lowest;
    const bool atTop = d.observed >= x.highest;
    auto upper = [&](double b) { return w.upperTail(b); };
    auto lowerNegated = [&](double b) { return -w.lowerTail(b); };
    if (atBottom || atTop) {
        x.kind = exactMue;
        x.estimate = atTop ? solveIncreasing(upper, 0.5, step) : solveIncreasing(lowerNegated, -0.5, step);
    } else {
        x.kind = exactCmle;
        x.estimate = solveIncreasing([&](double b) { return w.meanLessCentre(b); }, 0.0, step);
    }
    x.lowerInfinite = atBottom;
    if (!atBottom) x.lower = solveIncreasing(upper, tail, step);
    x.upperInfinite = atTop;
    if (!atTop) x.upper = solveIncreasing(lowerNegated, -tail, step);

    // The tests at b = 0.
    const double total = w.all(0.0);
    double observedP = 0.0, mean = 0.0;
    std::vector<double> p(n);
    for (std::size_t i = 0; i < n; ++i) {
        p[i] = std::exp(d.logCounts[i] - total);
        mean += p[i] * d.values[i];
        if (d.values[i] == d.observed) observedP = p[i];
    }
    const double observedScore = (d.observed - mean) * (d.observed - mean);
    double probability = 0.0, score = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] <= observedP * (1.0 + tieMargin)) probability += p[i];
        const double s = (d.values[i] - mean) * (d.values[i] - mean);
        if (s >= observedScore * (1.0 - tieMargin)) score += p[i];
    }
    x.pProbability = std::min(1.0, probability);
    x.pScore = std::min(1.0, score);
    x.pMid = std::min(1.0, probability - 0.5 * observedP);
    return x;
}
