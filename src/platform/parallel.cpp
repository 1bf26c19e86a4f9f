// A pool of waiting threads for runParts. One job is out at a time: the caller publishes
// it under the lock, wakes the workers, takes parts itself from the shared counter and then
// waits until every part taken has finished. Workers sleep on a condition variable between
// jobs, so an idle pool costs nothing.
#include "platform/parallel.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

const int mostThreads = 64;

int chooseThreads()
{
    if (const char* v = std::getenv("BRAXEL_THREADS")) {
        char* end = nullptr;
        long n = std::strtol(v, &end, 10);
        if (end != v && *end == '\0' && n >= 1 && n <= mostThreads) return static_cast<int>(n);
    }
    cpu_set_t set;
    int n = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
    if (n < 1) n = static_cast<int>(std::thread::hardware_concurrency());
    if (n < 1) n = 1;
    return n < mostThreads ? n : mostThreads;
}

struct Pool {
    std::mutex lock;
    std::condition_variable wake;      // workers: a new job or the end
    std::condition_variable finished;  // caller: the job's parts are done, its workers gone
    std::vector<std::thread> threads;
    unsigned long job = 0;             // counts jobs published
    bool open = false;                 // the job may still be joined
    bool ending = false;
    void (*work)(int, void*) = nullptr;
    void* context = nullptr;
    int parts = 0;
    std::atomic<int> nextPart{0};
    int partsDone = 0;                 // under lock
    int joined = 0;                    // workers inside the job, under lock

    // Takes parts until none is left; returns how many it ran.
    int runTaken(void (*w)(int, void*), void* c, int n)
    {
        int done = 0;
        for (int part; (part = nextPart.fetch_add(1)) < n;) {
            w(part, c);
            ++done;
        }
        return done;
    }

    void workerLoop()
    {
        unsigned long seen = 0;
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            wake.wait(hold, [&] { return ending || (open && job != seen); });
            if (ending) return;
            seen = job;
            ++joined;
            void (*w)(int, void*) = work;
            void* c = context;
            int n = parts;
            hold.unlock();
            int done = runTaken(w, c, n);
            hold.lock();
            partsDone += done;
            --joined;
            if (partsDone == parts && joined == 0) finished.notify_all();
        }
    }

    ~Pool()
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            ending = true;
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
    }
};

Pool& pool()
{
    static Pool p;
    return p;
}

}  // namespace

int workerThreads()
{
    static const int n = chooseThreads();
    return n;
}

void runParts(int parts, void (*work)(int part, void* context), void* context)
{
    if (parts <= 0) return;
    int threads = workerThreads();
    if (threads == 1 || parts == 1) {
        for (int part = 0; part < parts; ++part) work(part, context);
        return;
    }
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> hold(p.lock);
        while (static_cast<int>(p.threads.size()) < threads - 1)
            p.threads.emplace_back([&p] { p.workerLoop(); });
        p.work = work;
        p.context = context;
        p.parts = parts;
        p.partsDone = 0;
        p.nextPart.store(0);
        p.open = true;
        ++p.job;
    }
    p.wake.notify_all();
    int done = p.runTaken(work, context, parts);
    std::unique_lock<std::mutex> hold(p.lock);
    p.partsDone += done;
    p.finished.wait(hold, [&] { return p.partsDone == p.parts && p.joined == 0; });
    p.open = false;
}
