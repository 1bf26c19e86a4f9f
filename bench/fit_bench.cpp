// One Newton-Raphson cycle at the largest scale, against bare kernels of the same
// multiply-adds (N records times P(P+1)/2 entries of the packed information matrix):
//   unconditional: maxRecords records, 59 terms and the constant (and a scaling table of
//                  1000, 4000 and maxRecords records by 10, 30 and 59 terms);
//   conditional:   1:3 sets filling maxRecords (4000 sets in braxel87), 20 terms;
//                  200 sets of 20 members with 5 cases each, 20 terms; both again in
//                  one pass and in parts (BRAXEL_THREADS threads), by number of sets;
//                  one set of 10,000 members with 3,000 cases, 2 terms; and one level
//                  update of the recursion, plain loops against AVX2
// (braxel-large, whose records are as many as memory holds, takes braxel87's 16000).
// The bare kernels read their rows from a ready table, so the difference is the cost of
// the design rows, the probabilities and the set recursion:
//   bareLoop*     one record at a time in the working real, as the compiler makes it;
//   bareAvx2*     doubles in blocks of eight records, AVX2 fused multiply-adds on four
//                 entries of a row at a time: the limit of this machine's vector units;
//   programKernel the program's own accumulation on the same table.
// Above threadedCycleWork the unconditional cycle runs in parts on several threads; its
// figures are then wall times (BRAXEL_THREADS sets the threads).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <immintrin.h>
#include <vector>

#include "building/building.h"
#include "core/state.h"
#include "estimation/conditional.h"
#include "estimation/conditional_levels.h"
#include "estimation/contributions.h"
#include "estimation/estimation.h"
#include "estimation/fit_work.h"
#include "estimation/outer_products.h"
#include "model/model.h"
#include "bench_dataset.h"

namespace {

// The records of the largest tables: braxel-large, whose capacity is that of the memory,
// takes braxel87's.
constexpr int benchRecords = largeBuild ? 16000 : maxRecords;

CycleSums sums;
FitWork fitWork;   // the work space of the fit being timed: kept rows and centres

FitWork& work() { return fitWork; }

// Arguments: records, terms.
void unconditionalCycle(benchmark::State& bench)
{
    const int n = int(bench.range(0)), terms = int(bench.range(1));
    Dataset data(n, terms, 0, 0);
    const int p = terms + 1;
    const FitProblem problem = sessionProblem();
    centreDesignColumns(work(), problem, p);   // as the fit does: centres and the rows kept for every cycle
    for (auto _ : bench) {
        clearCycleSums(sums, p);
        addUnconditionalContributions(sums, problem, work(), p, state.coefficients);
        benchmark::DoNotOptimize(sums.information[1]);
    }
    clearDesignCentres(work());
    bench.SetItemsProcessed(bench.iterations() * n);
}

// Arguments: records, terms, and 1 for the cycle summed in parts on the threads of
// runParts (BRAXEL_THREADS) whatever its size, 0 for one sum in record order. Run at
// several BRAXEL_THREADS to see where the parts pay (bench/thread_scaling.sh).
void unconditionalCycleParts(benchmark::State& bench)
{
    const int n = int(bench.range(0)), terms = int(bench.range(1));
    const double threshold = threadedCycleWork;
    threadedCycleWork = bench.range(2) != 0 ? 0.0 : 1e300;
    Dataset data(n, terms, 0, 0);
    const int p = terms + 1;
    const FitProblem problem = sessionProblem();
    centreDesignColumns(work(), problem, p);
    for (auto _ : bench) {
        clearCycleSums(sums, p);
        addUnconditionalContributions(sums, problem, work(), p, state.coefficients);
        benchmark::DoNotOptimize(sums.information[1]);
    }
    clearDesignCentres(work());
    threadedCycleWork = threshold;
    bench.SetItemsProcessed(bench.iterations() * n);
}

void partsTable(benchmark::internal::Benchmark* b)
{
    for (int terms : {10, 30, 59})
        for (int n : {1000, 2000, 4000, 8000, 16000})
            for (int parts : {0, 1}) b->Args({n, terms, parts});
}

// One conditional cycle of `sets` sets of setSize members with casesPerSet cases each,
// over `terms` terms. partedWork: the work from which the sets are summed in parts over
// the threads (BRAXEL_THREADS of the process; the program's own threshold when negative).
void conditionalCycle(benchmark::State& bench, int setSize, int casesPerSet, int sets, int terms = 20,
                      double partedWork = -1.0)
{
    int records = sets * setSize;
    Dataset data(records, terms, setSize, casesPerSet);
    const FitProblem problem = sessionProblem();
    keepFitDesign(work(), problem, terms, false);   // as the fit does: the rows kept for every cycle
    const double programWork = conditionalPartedWork;
    if (partedWork >= 0.0) conditionalPartedWork = partedWork;
    for (auto _ : bench) {
        clearCycleSums(sums, terms);
        addConditionalContributions(sums, problem, work(), terms, state.coefficients);
        benchmark::DoNotOptimize(sums.information[1]);
    }
    conditionalPartedWork = programWork;
    releaseFitDesign(work());
    bench.counters["work"] = conditionalCycleWork(problem.records, terms);
    bench.SetItemsProcessed(bench.iterations() * records);
}

const double inOnePass = 1e300, inParts = 0.0;

void conditionalOneToThree(benchmark::State& bench) { conditionalCycle(bench, 4, 1, benchRecords / 4); }
void conditionalFiveOfTwenty(benchmark::State& bench) { conditionalCycle(bench, 20, 5, 200); }
// The same cycles in one pass and in parts, whatever their work: the threshold is where
// the parts start to pay.
void conditionalOneToThreeOnePass(benchmark::State& bench)
{
    conditionalCycle(bench, 4, 1, int(bench.range(0)), 20, inOnePass);
}
void conditionalOneToThreeParts(benchmark::State& bench) { conditionalCycle(bench, 4, 1, int(bench.range(0)), 20, inParts); }
void conditionalFiveOfTwentyOnePass(benchmark::State& bench)
{
    conditionalCycle(bench, 20, 5, int(bench.range(0)), 20, inOnePass);
}
void conditionalFiveOfTwentyParts(benchmark::State& bench)
{
    conditionalCycle(bench, 20, 5, int(bench.range(0)), 20, inParts);
}
void conditionalSetCounts(benchmark::internal::Benchmark* b)
{
    for (int sets : {25, 50, 100, 200}) b->Arg(sets);
}
// One set of 10,000 members with 3,000 cases, 2 terms: the recursion at depth 3,000.
void conditionalWideSet(benchmark::State& bench) { conditionalCycle(bench, 10000, 3000, 1, 2); }

#if !BRAXEL_SOFT
// One level update of 20 parameters (the inner step of the recursion), both paths.
void levelTerm(benchmark::State& bench, bool avx2)
{
    const int p = 20;
    constexpr int stride = levelStride(p);
    alignas(32) static double to[stride], from[stride];
    double x[levelRowLength] = {};
    for (int e = 0; e < stride; ++e) {
        to[e] = 0.5;
        from[e] = 0.25;
    }
    for (int i = 1; i <= p; ++i) x[i] = double(i % 13) * 0.25 - 1.5;
    if (avx2 && !levelTermsHaveAvx2()) {
        bench.SkipWithError("no AVX2");
        return;
    }
    for (auto _ : bench) {
        if (avx2)
            addLevelTermAvx2(to, from, x, 1e-3, p);
        else
            addLevelTermPortable(to, from, x, 1e-3, p);
        benchmark::DoNotOptimize(to);
    }
}
void levelTermPortable(benchmark::State& bench) { levelTerm(bench, false); }
void levelTermAvx2(benchmark::State& bench) { levelTerm(bench, true); }
#endif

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

void bareLoopUnconditional(benchmark::State& bench) { bareLoop(bench, benchRecords, 60); }
void bareLoopOneToThree(benchmark::State& bench) { bareLoop(bench, benchRecords / 4 * 4, 20); }
void bareLoopFiveOfTwenty(benchmark::State& bench) { bareLoop(bench, 4000, 20); }

// N rows of P doubles, eight at a time: for every row i of the triangle the eight
// coefficients w x[i] are broadcast, and four entries at a time take eight fused
// multiply-adds in two chains; the last one to three entries of a row are done one by one.
__attribute__((target("avx2,fma"))) void bareAvx2Block(double* info, int p, const double* x, std::size_t stride,
                                                        const double* w)
{
    for (int i = 1; i <= p; ++i) {
        __m256d c[8];
        double cs[8];
        for (int j = 0; j < 8; ++j) {
            cs[j] = w[j] * x[std::size_t(j) * stride + std::size_t(i)];
            c[j] = _mm256_set1_pd(cs[j]);
        }
        double* row = info + packedIndex(i, 1) - 1;
        int l = 1;
        for (; l + 3 <= i; l += 4) {
            __m256d s0 = _mm256_mul_pd(c[0], _mm256_loadu_pd(x + l));
            __m256d s1 = _mm256_mul_pd(c[1], _mm256_loadu_pd(x + stride + std::size_t(l)));
            for (int j = 2; j < 8; j += 2) {
                s0 = _mm256_fmadd_pd(c[j], _mm256_loadu_pd(x + std::size_t(j) * stride + std::size_t(l)), s0);
                s1 = _mm256_fmadd_pd(c[j + 1], _mm256_loadu_pd(x + std::size_t(j + 1) * stride + std::size_t(l)), s1);
            }
            _mm256_storeu_pd(row + l, _mm256_add_pd(_mm256_loadu_pd(row + l), _mm256_add_pd(s0, s1)));
        }
        for (; l <= i; ++l) {
            double s = 0.0;
            for (int j = 0; j < 8; ++j) s += cs[j] * x[std::size_t(j) * stride + std::size_t(l)];
            row[l] += s;
        }
    }
}

void bareAvx2(benchmark::State& bench, int n, int p)
{
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
        bench.SkipWithError("no AVX2 and FMA");
        return;
    }
    const std::size_t stride = std::size_t(p) + 1;
    std::vector<double> x(std::size_t(n) * stride), w(std::size_t(n), 0.21);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = double(i % 13) * 0.25 - 1.5;
    std::vector<double> info(std::size_t(packedSize(p)) + 1);
    for (auto _ : bench) {
        std::fill(info.begin(), info.end(), 0.0);
        for (int r = 0; r + 8 <= n; r += 8)
            bareAvx2Block(info.data(), p, &x[std::size_t(r) * stride], stride, &w[std::size_t(r)]);
        benchmark::DoNotOptimize(info[1]);
    }
    bench.SetItemsProcessed(bench.iterations() * n);
}

// The program's own accumulation (the path chosen at run time) on the same ready table.
void programKernel(benchmark::State& bench, int n, int p)
{
    const std::size_t stride = std::size_t(p) + 1;
    std::vector<double> x(std::size_t(n) * stride), w(std::size_t(n), 0.21);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = double(i % 13) * 0.25 - 1.5;
    std::vector<double> info(std::size_t(packedSize(p)) + 1);
    for (auto _ : bench) {
        std::fill(info.begin(), info.end(), 0.0);
        for (int r = 0; r + 8 <= n; r += 8) {
            const double* rows[8];
            for (int j = 0; j < 8; ++j) rows[j] = &x[std::size_t(r + j) * stride];
            accumulateOuterProducts(info.data(), p, rows, &w[std::size_t(r)], 8);
        }
        benchmark::DoNotOptimize(info[1]);
    }
    bench.SetItemsProcessed(bench.iterations() * n);
}

void programKernelUnconditional(benchmark::State& bench) { programKernel(bench, benchRecords, 60); }

// Arguments: records, terms (the constant makes one parameter more).
void bareAvx2Unconditional(benchmark::State& bench) { bareAvx2(bench, int(bench.range(0)), int(bench.range(1)) + 1); }
void bareAvx2OneToThree(benchmark::State& bench) { bareAvx2(bench, benchRecords / 4 * 4, 20); }
void bareAvx2FiveOfTwenty(benchmark::State& bench) { bareAvx2(bench, 4000, 20); }

void scalingTable(benchmark::internal::Benchmark* b)
{
    for (int terms : {10, 30, 59})
        for (int n : {1000, 4000, benchRecords}) b->Args({n, terms});
}

// A whole fit without the screen: every cycle to convergence.
void unconditionalFit(benchmark::State& bench)
{
    Dataset data(benchRecords, 59, 0, 0);
    for (auto _ : bench) {
        state.parameterCount = 59;
        FitResult out = fitSessionModel();
        benchmark::DoNotOptimize(out.logLikelihood);
        bench.counters["cycles"] = out.cycles;
    }
}

// The peak of one core's fused multiply-adds: twelve independent chains of four doubles
// held in registers, 2^20 multiply-adds of four lanes per iteration. The limit the
// cycle's kernel is measured against (items are scalar multiply-adds).
__attribute__((target("avx2,fma"))) void peakFma(benchmark::State& bench)
{
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) {
        bench.SkipWithError("no AVX2 and FMA");
        return;
    }
    constexpr int chains = 12;
    constexpr long rounds = (1L << 20) / chains;
    const __m256d a = _mm256_set1_pd(0.999999), b = _mm256_set1_pd(1e-7);
    for (auto _ : bench) {
        __m256d s[chains];
        for (int c = 0; c < chains; ++c) s[c] = _mm256_set1_pd(double(c));
        for (long r = 0; r < rounds; ++r)
            for (int c = 0; c < chains; ++c) s[c] = _mm256_fmadd_pd(a, s[c], b);
        __m256d t = s[0];
        for (int c = 1; c < chains; ++c) t = _mm256_add_pd(t, s[c]);
        benchmark::DoNotOptimize(t);
    }
    bench.SetItemsProcessed(bench.iterations() * rounds * chains * 4);
}

#if BRAXEL_LARGE
// A whole fit of `records` records by `terms` terms (braxel-large's session at scale),
// as wall time: the centres, the design rows and every cycle.
void unconditionalFitAtScale(benchmark::State& bench)
{
    const int terms = int(bench.range(1));
    Dataset data(int(bench.range(0)), terms, 0, 0);
    for (auto _ : bench) {
        state.parameterCount = std::uint16_t(terms);
        FitResult out = fitSessionModel();
        benchmark::DoNotOptimize(out.logLikelihood);
        bench.counters["cycles"] = out.cycles;
    }
}
#endif

}  // namespace

BENCHMARK(peakFma)->Unit(benchmark::kMillisecond);
#if BRAXEL_LARGE
BENCHMARK(unconditionalFitAtScale)->Args({1000000, 20})->UseRealTime()->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(unconditionalCycle)->Apply(scalingTable)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(bareAvx2Unconditional)->Apply(scalingTable)->Unit(benchmark::kMillisecond);
BENCHMARK(unconditionalCycleParts)->Apply(partsTable)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(programKernelUnconditional)->Unit(benchmark::kMillisecond);
BENCHMARK(bareLoopUnconditional)->Unit(benchmark::kMillisecond);
BENCHMARK(conditionalOneToThree)->Unit(benchmark::kMillisecond);
BENCHMARK(bareAvx2OneToThree)->Unit(benchmark::kMillisecond);
BENCHMARK(bareLoopOneToThree)->Unit(benchmark::kMillisecond);
BENCHMARK(conditionalFiveOfTwenty)->Unit(benchmark::kMillisecond);
BENCHMARK(bareAvx2FiveOfTwenty)->Unit(benchmark::kMillisecond);
BENCHMARK(bareLoopFiveOfTwenty)->Unit(benchmark::kMillisecond);
BENCHMARK(unconditionalFit)->Unit(benchmark::kMillisecond);
BENCHMARK(conditionalOneToThreeOnePass)->Arg(benchRecords / 4)->Unit(benchmark::kMillisecond);
BENCHMARK(conditionalOneToThreeParts)->Arg(benchRecords / 4)->Unit(benchmark::kMillisecond);
BENCHMARK(conditionalFiveOfTwentyOnePass)->Apply(conditionalSetCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(conditionalFiveOfTwentyParts)->Apply(conditionalSetCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(conditionalWideSet)->Unit(benchmark::kMillisecond);
#if !BRAXEL_SOFT
BENCHMARK(levelTermPortable);
BENCHMARK(levelTermAvx2);
#endif
BENCHMARK_MAIN();
