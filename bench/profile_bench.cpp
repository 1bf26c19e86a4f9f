// Profile-likelihood limits at the largest scale, in units of one fit: maxRecords
// records with 20 single terms and the constant (unconditional), and 1:3 sets filling
// maxRecords with 20 terms (conditional). Each iteration times, back to back, the fit
// from zero and then the lower and upper limits of every parameter from that fit's
// maximum (its continuation included, as the report computes it); the counter "fits" is
// the time of the limits over the time of the fit, averaged over the iterations, so
// that the median over repetitions compares paired runs.
#include <benchmark/benchmark.h>

#include <chrono>

#include "building/building.h"
#include "bench_dataset.h"
#include "core/state.h"
#include "estimation/estimation.h"
#include "estimation/extended.h"

namespace {

constexpr int terms = 20;

double secondsSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void limitsInFits(benchmark::State& bench, int setSize, int casesPerSet)
{
    Dataset data(maxRecords / 4 * 4, terms, setSize, casesPerSet);
    double ratios = 0.0, limitSeconds = 0.0;
    int runs = 0;
    for (auto _ : bench) {
        auto start = std::chrono::steady_clock::now();
        state.parameterCount = terms;
        FitResult out = fitSessionModel();
        double fitSeconds = secondsSince(start);

        start = std::chrono::steady_clock::now();
        const int p = state.parameterCount;
        Real beta[maxFitParameters + 1], range[maxFitParameters + 1];
        for (int i = 1; i <= p; ++i) beta[i] = Real(state.coefficients[i]);
        const FitProblem problem = sessionProblem();
        designRanges(problem, p, range);
        bool none[maxFitParameters + 1] = {};
        ConstrainedOutcome top = fitConstrained(problem, p, none, beta, false, 25);
        Real maximum = top.converged ? top.objective : out.logLikelihood;
        for (int j = 1; j <= p; ++j) {
            Real se = realSqrt(state.covariance[packedIndex(j, j)]);
            ProfileLimits l = profileLimits(problem, p, j, beta, maximum, se, range[j], state.confidenceZ, false, state.covariance);
            benchmark::DoNotOptimize(l.lower.value);
        }
        double seconds = secondsSince(start);
        limitSeconds += seconds;
        ratios += seconds / fitSeconds;
        ++runs;
    }
    bench.counters["fits"] = ratios / runs;
    bench.counters["limits_ms"] = 1000.0 * limitSeconds / runs;
}

void unconditionalLimits(benchmark::State& bench) { limitsInFits(bench, 0, 0); }
void conditionalLimits(benchmark::State& bench) { limitsInFits(bench, 4, 1); }

}  // namespace

BENCHMARK(unconditionalLimits)->Unit(benchmark::kMillisecond);
BENCHMARK(conditionalLimits)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
