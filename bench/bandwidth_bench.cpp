// The memory bandwidth a fit of many records can have at most: a plain read of 1 GiB of
// doubles, far beyond the caches, cut into equal shares on 1 thread and on as many as the
// processors the process may run on, 7 times each; it prints the median and the best of
// the bandwidth of them all.
//
//   build-bench/braxel-large-bench-bandwidth_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t values = std::size_t(1) << 27;

double readInShares(const double* a, int threads)
{
    std::vector<std::thread> running;
    std::vector<double> sums(static_cast<std::size_t>(threads));
    auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < threads; ++t)
        running.emplace_back([=, &sums] {
            double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
            const std::size_t last = values * std::size_t(t + 1) / std::size_t(threads);
            std::size_t j = values * std::size_t(t) / std::size_t(threads);
            for (; j + 4 <= last; j += 4) {
                s0 += a[j];
                s1 += a[j + 1];
                s2 += a[j + 2];
                s3 += a[j + 3];
            }
            for (; j < last; ++j) s0 += a[j];
            sums[std::size_t(t)] = s0 + s1 + s2 + s3;
        });
    for (std::thread& t : running) t.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double total = 0;
    for (double s : sums) total += s;
    if (total != double(values)) std::puts("the block was not read whole");
    return double(values * sizeof(double)) / seconds / 1e9;
}

}  // namespace

int main()
{
    double* a = static_cast<double*>(std::aligned_alloc(64, values * sizeof(double)));
    if (a == nullptr) return 1;
    cpu_set_t set;
    int processors = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    // The pages are touched on the threads that read them, as the loader's are.
    std::vector<std::thread> filling;
    for (int t = 0; t < processors; ++t)
        filling.emplace_back([=] {
            for (std::size_t j = values * std::size_t(t) / std::size_t(processors);
                 j < values * std::size_t(t + 1) / std::size_t(processors); ++j)
                a[j] = 1.0;
        });
    for (std::thread& t : filling) t.join();
    for (int threads : {1, processors}) {
        std::vector<double> rates;
        for (int i = 0; i < 7; ++i) rates.push_back(readInShares(a, threads));
        std::sort(rates.begin(), rates.end());
        std::printf("read of 1 GiB on %2d threads: median %.1f GB/s, best %.1f GB/s\n", threads, rates[3], rates[6]);
    }
    std::free(a);
}
