// The preparation of matched sets before a conditional fit, against one plain pass over
// the same records: records in set order (cases first within a set) in sets of 1 case and
// 4 controls, 10 terms, at a quarter, a half and all of the largest size (1,000,000
// records in braxel-large, the capacity in the classic programs), so that the time per
// record shows whether the preparation is linear in the records.
//   preparation  prepareMatchedSets(): the check of the set order and the count of the
//                sets and their cases (in parts on the threads where the records are many;
//                BRAXEL_THREADS sets how many);
//   onePass      one pass on one thread that reads the set and the outcome of every
//                record and adds them up: the least any preparation must do.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/state.h"
#include "dataset/dataset.h"
#include "bench_dataset.h"

namespace {

constexpr int largestRecords = largeBuild ? 1000000 : maxRecords - maxRecords % 5;

// A dataset of the size asked for, with set tables as long as the records: a preparation
// may count as many sets as there are records.
struct Sets {
    Dataset data;
    std::vector<RecordCount> sizes;
    std::vector<SetCaseCount> cases;
    explicit Sets(int records)
        : data(records, 10, 5, 1), sizes(std::size_t(records) + 1), cases(std::size_t(records) + 1)
    {
        state.setSizes = sizes.data();
        state.setCases = cases.data();
    }
};

void preparation(benchmark::State& bench)
{
    Sets sets(int(bench.range(0)));
    for (auto _ : bench) {
        prepareMatchedSets();
        benchmark::DoNotOptimize(state.setCount);
    }
    if (state.setCount != RecordCount(bench.range(0) / 5)) bench.SkipWithError("the sets were not counted");
    bench.counters["per_record"] =
        benchmark::Counter(double(bench.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void onePass(benchmark::State& bench)
{
    Sets sets(int(bench.range(0)));
    const int n = state.recordCount;
    Cell* const* rows = state.rows;
    for (auto _ : bench) {
        double sum = 0;
        for (int r = 1; r <= n; ++r) sum += toDouble(rows[r][1]) + toDouble(rows[r][2]);
        benchmark::DoNotOptimize(sum);
    }
    bench.counters["per_record"] =
        benchmark::Counter(double(bench.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int records : {largestRecords / 20 * 5, largestRecords / 10 * 5, largestRecords}) b->Arg(records);
}

}  // namespace

BENCHMARK(preparation)->Apply(sizes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(onePass)->Apply(sizes)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
