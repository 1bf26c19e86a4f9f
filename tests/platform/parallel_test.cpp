// runParts: every part runs exactly once per job, jobs follow each other without a part of
// one job running inside the next, and a job of one part or none needs no thread.
#include "platform/parallel.h"

#include <atomic>
#include <gtest/gtest.h>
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
