// One Newton-Raphson cycle at the largest scale, against a bare loop of the same
// multiply-adds (N records times P(P+1)/2 entries of the packed information matrix):
//   unconditional: maxRecords records, 59 terms and the constant;
//   conditional:   1:3 sets filling maxRecords (4000 sets in braxel87), 20 terms;
//                  200 sets of 20 members with 5 cases each, 20 terms.
// The bare loop reads its rows from a ready table of working reals, so the difference is
// the cost of the design rows, the probabilities and the set recursion.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "control/state.h"
#include "estimation/contributions.h"
#include "estimation/estimation.h"
#include "model/model.h"
#include "bench_dataset.h"

namespace {

CycleSums sums;

void unconditionalCycle(benchmark::State& bench)
{
    Dataset data(maxRecords, 59, 0, 0);
    const int p = 60;
    for (auto _ : bench) {
        clearCycleSums(sums, p);
        addUnconditionalContributions(sums, p);
        benchmark::DoNotOptimize(sums.information[1]);
    }
    bench.SetItemsProcessed(bench.iterations() * maxRecords);
}

void conditionalCycle(benchmark::State& bench, int setSize, int casesPerSet, int sets)
{
    int records = sets * setSize;
    Dataset data(records, 20, setSize, casesPerSet);
    for (auto _ : bench) {
        clearCycleSums(sums, 20);
        addConditionalContributions(sums, 20);
        benchmark::DoNotOptimize(sums.information[1]);
    }
    bench.SetItemsProcessed(bench.iterations() * records);
}

void conditionalOneToThree(benchmark::State& bench) { conditionalCycle(bench, 4, 1, maxRecords / 4); }
void conditionalFiveOfTwenty(benchmark::State& bench) { conditionalCycle(bench, 20, 5, 200); }

// N rows of P working reals summed into a packed triangle: N P(P+1)/2 multiply-adds.
void bareLoop(benchmark::State& bench, int n, int p)
{
    std::vector<Real> x(std::size_t(n) * std::size_t(p + 1));
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = Real(double(i % 13) * 0.25 - 1.5);
    for (auto _ : bench) {
        clearCycleSums(sums, p);
        for (int r = 0; r < n; ++r) {
            const Real* row = &x[std::size_t(r) * std::size_t(p + 1)];
            Real w = Real(0.21);
            for (int i = 1; i <= p; ++i) {
                Real wx = w * row[i];
                Real* to = sums.information + packedIndex(i, 1);
                for (int l = 1; l <= i; ++l) to[l - 1] += wx * row[l];
            }
        }
        benchmark::DoNotOptimize(sums.information[1]);
    }
    bench.SetItemsProcessed(bench.iterations() * n);
}

void bareLoopUnconditional(benchmark::State& bench) { bareLoop(bench, maxRecords, 60); }
void bareLoopOneToThree(benchmark::State& bench) { bareLoop(bench, maxRecords / 4 * 4, 20); }
void bareLoopFiveOfTwenty(benchmark::State& bench) { bareLoop(bench, 4000, 20); }

// A whole fit without the screen: every cycle to convergence.
void unconditionalFit(benchmark::State& bench)
{
    Dataset data(maxRecords, 59, 0, 0);
    for (auto _ : bench) {
        state.parameterCount = 59;
        CycleOutcome out = iterateFit(false);
        benchmark::DoNotOptimize(out.logLikelihood);
        bench.counters["cycles"] = out.cycles;
    }
}

}  // namespace

BENCHMARK(unconditionalCycle)->Unit(benchmark::kMillisecond);
BENCHMARK(bareLoopUnconditional)->Unit(benchmark::kMillisecond);
BENCHMARK(conditionalOneToThree)->Unit(benchmark::kMillisecond);
BENCHMARK(bareLoopOneToThree)->Unit(benchmark::kMillisecond);
BENCHMARK(conditionalFiveOfTwenty)->Unit(benchmark::kMillisecond);
BENCHMARK(bareLoopFiveOfTwenty)->Unit(benchmark::kMillisecond);
BENCHMARK(unconditionalFit)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
