// The exact conditional enumeration (estimation/exact_distribution.cpp) against the size
// of the problem: every parameter's distribution, the others conditioned out.
//   Sets1to4     63 matched sets of 1:4, two binary covariates;
//   Unmatched    N records, P terms (binary and halves from -2 to 2), the constant
//                conditioned out; the value range grows with N. The largest take tens
//                of seconds: --benchmark_filter picks the sizes wanted.
// Counters: peak states held by one parameter, the peak bytes of its tables, and the
// values of every parameter's distribution together (bench/exact_bench.R enumerates the
// same unmatched problems in R and prints them per parameter).
// BRAXEL_THREADS sets the threads (one part per parameter).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_dataset.h"
#include "building/building.h"
#include "estimation/exact.h"

namespace {

void run(benchmark::State& bench)
{
    std::vector<ExactDistribution> out(maxFitParameters + 1);
    const FitProblem problem = sessionProblem();
    for (auto _ : bench) {
        exactDistributions(problem, ExactOptions{}, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    double states = 0, bytes = 0, values = 0;
    for (int j = 1; j <= problem.model.parameterCount; ++j) {
        values += double(out[std::size_t(j)].values.size());
        states = std::max(states, out[std::size_t(j)].peakStates);
        bytes = std::max(bytes, out[std::size_t(j)].peakBytes);
        if (out[std::size_t(j)].status != exactDone) bench.SkipWithError("not enumerated");
    }
    bench.counters["states"] = states;
    bench.counters["bytes"] = bytes;
    bench.counters["values"] = values;
}

void Sets1to4(benchmark::State& bench)
{
    Dataset d(315, 2, 5, 1);
    for (int r = 1; r <= 315; ++r) d.rows[std::size_t(r)][4] = Cell(toDouble(d.rows[std::size_t(r)][4]) > 0.0 ? 1.0 : 0.0);
    run(bench);
}
BENCHMARK(Sets1to4)->Unit(benchmark::kMillisecond);

void Unmatched(benchmark::State& bench)
{
    Dataset d(int(bench.range(0)), int(bench.range(1)), 0, 0);
    state.analysisMethod = methodUnconditional;
    run(bench);
}
BENCHMARK(Unmatched)
    ->Args({100, 1})->Args({400, 1})->Args({1600, 1})
    ->Args({100, 2})->Args({200, 2})->Args({400, 2})->Args({800, 2})->Args({1200, 2})
    ->Args({50, 3})->Args({100, 3})->Args({200, 3})->Args({300, 3})
    ->Args({50, 4})->Args({100, 4})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
