// runParts: every part runs exactly once per job, jobs follow each other without a part of
// one job running inside the next, and a job of one part or none needs no thread.
#include "platform/parallel.h"
#include "platform/threadcount.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

struct Tally {
    std::vector<std::atomic<int>>* counts;
    int job;
    std::atomic<int>* wrongJob;
    int* currentJob;
};

void countPart(int part, void* context)
{
    Tally* t = static_cast<Tally*>(context);
    if (*t->currentJob != t->job) t->wrongJob->fetch_add(1);
    (*t->counts)[part].fetch_add(1);
}

}  // namespace

TEST(Parallel, EveryPartOnceInManyJobsInTurn)
{
    int currentJob = 0;
    std::atomic<int> wrongJob{0};
    for (int parts : {0, 1, 2, 7, 64, 500}) {
        for (int job = 0; job < 200; ++job) {
            std::vector<std::atomic<int>> counts(parts);
            currentJob = job;
            Tally t{&counts, job, &wrongJob, &currentJob};
            runParts(parts, countPart, &t);
            for (int part = 0; part < parts; ++part) ASSERT_EQ(counts[part].load(), 1) << parts << " " << part;
        }
    }
    EXPECT_EQ(wrongJob.load(), 0);
    EXPECT_GE(workerThreads(), 1);
}

// Jobs far apart: between them the workers sleep, and the next job wakes them. Every part runs once, and parts that each take a while run on more than the caller.
namespace {

struct Spread {
    std::vector<std::atomic<int>>* counts;
    std::atomic<int>* others;   // parts run off the calling thread
};

void slowPart(int part, void* context)
{
    Spread* s = static_cast<Spread*>(context);
    struct timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    do clock_gettime(CLOCK_MONOTONIC, &now);
    while ((now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) < 200000);
    if (!onMainThread()) s->others->fetch_add(1);
    (*s->counts)[part].fetch_add(1);
}

}  // namespace

TEST(Parallel, JobsAfterAPauseWakeTheWorkers)
{
    const int parts = 32;
    std::atomic<int> others{0};
    bool wide = false;   // some job had workers to take part
    for (int job = 0; job < 10; ++job) {
        std::vector<std::atomic<int>> counts(parts);
        Spread s{&counts, &others};
        wide = wide || runningThreads() > 1;
        runParts(parts, slowPart, &s);
        for (int part = 0; part < parts; ++part) ASSERT_EQ(counts[part].load(), 1) << job << " " << part;
        struct timespec pause = {0, 2000000};   // the workers are asleep by then
        nanosleep(&pause, nullptr);
    }
    if (wide) {
        EXPECT_GT(others.load(), 0);
    }
}

// Threads that cannot be started: the jobs run all the same, on the threads that did
// start (down to the caller alone), and the program goes on. Each case runs in a fresh
// process of its own (the threads are the process's), wanting 64 threads under a limit
// that leaves room for a few: the address space, which the stacks take, or the count of
// threads the user may run.
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

std::uint64_t addressSpaceInUse()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    unsigned long long pages = 0;
    if (f == nullptr || std::fscanf(f, "%llu", &pages) != 1) std::exit(5);
    std::fclose(f);
    return pages * std::uint64_t(sysconf(_SC_PAGESIZE));
}

// Runs jobs of many parts under the limit and ends the process: 0 when every part ran
// once in every job and fewer threads than wanted took part, at least the caller.
[[noreturn]] void runJobsUnder(bool addressSpace)
{
    setenv("BRAXEL_THREADS", "64", 1);
    const int parts = 500;
    std::vector<std::atomic<int>> counts(parts);
    int currentJob = 0;
    std::atomic<int> wrongJob{0};
    struct rlimit limit;
    if (addressSpace) {
        limit.rlim_cur = limit.rlim_max = addressSpaceInUse() + (std::uint64_t(4) << 20);
        if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(3);
    } else {
        // root is not held to the count: the case runs as nobody.
        if (getuid() == 0 && setuid(65534) != 0) std::exit(3);
        limit.rlim_cur = limit.rlim_max = 4;
        if (setrlimit(RLIMIT_NPROC, &limit) != 0) std::exit(3);
    }
    for (int job = 0; job < 50; ++job) {
        for (std::atomic<int>& c : counts) c.store(0);
        currentJob = job;
        Tally t{&counts, job, &wrongJob, &currentJob};
        runParts(parts, countPart, &t);
        for (std::atomic<int>& c : counts)
            if (c.load() != 1) std::exit(6);
    }
    int running = runningThreads();
    if (wrongJob.load() != 0) std::exit(7);
    std::exit(running >= 1 && running < 64 ? 0 : 8);
}

}  // namespace

TEST(Parallel, ThreadsThatCannotStartLeaveTheWorkToTheOthers)
{
    if (addressSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runJobsUnder(true), testing::ExitedWithCode(0), "") << "an address-space limit";
    EXPECT_EXIT(runJobsUnder(false), testing::ExitedWithCode(0), "") << "a limit on the count of threads";
}

// BRAXEL_THREADS is a whole number from 1 to 64, or empty, or unset; nothing else.
TEST(Parallel, ThreadSettings)
{
    const struct {
        const char* value;   // nullptr: unset
        bool valid;
    } cases[] = {
        {nullptr, true}, {"", true}, {"1", true}, {"7", true}, {"64", true}, {"0", false}, {"-1", false},
        {"abc", false}, {"1e9", false}, {"65", false}, {" 4", false}, {"4 ", false}, {"+4", false},
        {"99999999999999999999", false}, {"0x10", false},
    };
    for (const auto& c : cases) {
        if (c.value) setenv("BRAXEL_THREADS", c.value, 1);
        else unsetenv("BRAXEL_THREADS");
        EXPECT_EQ(threadSettingValid(), c.valid) << (c.value ? c.value : "(unset)");
    }
    unsetenv("BRAXEL_THREADS");
}

// The count without a setting: the processors of the mask less the others running on
// them, never below half the mask and two (the mask when smaller) nor above the
// mask; a setting decides alone.
TEST(Parallel, ThreadsFollowTheFreeCores)
{
    const struct {
        int mask, online, others, setting, threads;
    } cases[] = {
        {15, 15, 0, 0, 15},   // idle machine: every processor
        {15, 15, 4, 0, 11},
        {15, 15, 7, 0, 8},
        {15, 15, 8, 0, 8},    // half the mask, rounded up
        {15, 15, 40, 0, 8},
        {16, 16, 16, 0, 8},
        {64, 64, 64, 0, 32},
        {15, 15, -3, 0, 15},  // never above the mask (a count that reads low)
        {1, 15, 30, 0, 1},    // one processor: one thread
        {2, 15, 30, 0, 2},    // taskset -c 0,1: two, whatever the load
        {3, 15, 30, 0, 2},
        {8, 16, 4, 0, 6},     // 4 others over 16 processors: 2 of them on these 8
        {100, 100, 0, 0, 64}, // at most the pool's threads
        {15, 15, 15, 4, 4},   // BRAXEL_THREADS decides, load or not
        {2, 15, 0, 8, 8},     // even above the mask
        {15, 15, 0, 64, 64},
    };
    for (const auto& c : cases)
        EXPECT_EQ(threadsForFreeCores(c.mask, c.online, c.others, c.setting, 64), c.threads)
            << "mask " << c.mask << " online " << c.online << " others " << c.others << " setting " << c.setting;
}

// The running count is read from the machine: this thread at least is running.
TEST(Parallel, RunningTasksCountsTheReader)
{
    EXPECT_GE(runningTasks(), 1);
    unsetenv("BRAXEL_THREADS");
    int threads = workerThreads();
    EXPECT_GE(threads, 1);
    EXPECT_LE(threads, 64);
}
