// A pool of waiting threads for runParts. One job is out at a time: the caller publishes
// it under the lock, wakes the workers, takes parts itself from the shared counter and then
// waits until every part taken has finished. Workers sleep on a condition variable between
// jobs, so an idle pool costs nothing.
//
// A job takes as many workers as workerThreads() gives at its start, less the caller: the
// others sleep through it. The count follows the cores that other programs leave free
// (threadcount.h), read again at most every followMilliseconds, so that a loaded machine
// gets fewer threads and an idle one all of them; workers once started stay for later
// jobs that want them.
//
// The workers are started with pthread_create and a stack of 256 KiB instead of the 8 MiB
// the system gives a thread by default, and their stacks together take at most an eighth
// of the memory that is free when the first one starts: under an address-space limit the
// default stacks of a many-core machine would take the memory the data and the fits are
// counted on. A thread that cannot be started (that eighth used up, the limit reached, or
// the system's count of threads) ends the starting for good: the pool works on the
// threads it has, down to the caller alone.
#include "platform/parallel.h"

#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/threadcount.h"

namespace {

const int mostThreads = 64;
// The largest thing a part keeps on its stack is a block of design rows, far below this.
constexpr std::size_t workerStackBytes = std::size_t(256) << 10;
constexpr std::uint64_t stackShare = 8;   // the stacks take at most 1/stackShare of the free memory

// The value of BRAXEL_THREADS, when it is a count of 1 to mostThreads; 0 when it is unset
// or empty; -1 for anything else.
int threadSetting()
{
    const char* v = std::getenv("BRAXEL_THREADS");
    if (v == nullptr || *v == '\0') return 0;
    long n = 0;
    for (const char* c = v; *c; ++c) {
        if (*c < '0' || *c > '9') return -1;
        n = n * 10 + (*c - '0');
        if (n > mostThreads) return -1;
    }
    return n >= 1 ? int(n) : -1;
}

// The running tasks are read again when the last reading is this old: cheap against a
// fit's cycle, and soon enough to follow programs that start and end around it.
constexpr long long followMilliseconds = 50;

// Workers of the pool that are not asleep between jobs; the running count of the machine
// includes them, and they are this process's own.
std::atomic<int> awakeWorkers{0};

long long coarseMilliseconds()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

struct ThreadChoice {
    bool decided = false;
    bool follows = false;              // no setting and more than one processor: the load decides
    int setting = 0;
    int maskCpus = 1;
    int onlineCpus = 1;
    long long readAt = 0;              // coarseMilliseconds() of the last reading
    std::atomic<int> count{1};
};

ThreadChoice choice;

// The threads for the next job from the tasks running now, the reader and the pool's
// awake workers not counted as others.
int followFreeCores()
{
    choice.readAt = coarseMilliseconds();
    int running = runningTasks();
    int others = running < 0 ? 0 : running - 1 - awakeWorkers.load();
    return threadsForFreeCores(choice.maskCpus, choice.onlineCpus, others, 0, mostThreads);
}

void decideThreads()
{
    choice.decided = true;
    choice.setting = threadSetting();
    if (choice.setting > 0) {
        choice.count.store(threadsForFreeCores(1, 1, 0, choice.setting, mostThreads));
        return;
    }
    cpu_set_t set;
    int n = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
    if (n < 1) n = static_cast<int>(std::thread::hardware_concurrency());
    if (n < 1) n = 1;
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    choice.maskCpus = n;
    choice.onlineCpus = online > n ? int(online) : n;
    choice.follows = n > 1;
    choice.count.store(choice.follows ? followFreeCores() : 1);
}

struct Pool {
    std::mutex lock;
    std::condition_variable wake;      // workers: a new job or the end
    std::condition_variable finished;  // caller: the job's parts are done, its workers gone
    pthread_t threads[mostThreads];
    int started = 0;                   // threads[0..started-1] run workerLoop
    bool startFailed = false;          // no more are tried
    unsigned long job = 0;             // counts jobs published
    bool open = false;                 // the job may still be joined
    bool ending = false;
    void (*work)(int, void*) = nullptr;
    void* context = nullptr;
    int parts = 0;
    std::atomic<int> nextPart{0};
    int partsDone = 0;                 // under lock
    int joined = 0;                    // workers inside the job, under lock
    int seats = 0;                     // workers the job takes, under lock
    int seated = 0;                    // workers that have joined it, under lock
    pid_t owner = 0;                   // the process that started the workers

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
            awakeWorkers.fetch_sub(1);
            wake.wait(hold, [&] { return ending || (open && job != seen && seated < seats); });
            awakeWorkers.fetch_add(1);
            if (ending) return;
            seen = job;
            ++seated;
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

    // Ends the workers and waits for them. A child made by fork() has none of them
    // (only the thread that forked goes on there), though it has a copy of the pool: it
    // leaves the pool alone, or it would wait for ever on its copy of the condition
    // variable's sleepers.
    void endWorkers()
    {
        if (getpid() != owner) return;
        {
            std::lock_guard<std::mutex> hold(lock);
            ending = true;
        }
        wake.notify_all();
        for (int t = 0; t < started; ++t) pthread_join(threads[t], nullptr);
    }

    // Starts workers until wanted run, or one cannot be started; under the lock.
    void startWorkers(int wanted)
    {
        if (wanted > mostThreads) wanted = mostThreads;
        if (started >= wanted || startFailed) return;
        const std::size_t least = PTHREAD_STACK_MIN;
        const std::size_t stack = workerStackBytes < least ? least : workerStackBytes;
        std::uint64_t affordable = availableMemory() / stackShare / stack;
        if (affordable < std::uint64_t(wanted)) {
            wanted = int(affordable);
            startFailed = true;
        }
        pthread_attr_t attr;
        if (pthread_attr_init(&attr) != 0) {
            startFailed = true;
            return;
        }
        pthread_attr_setstacksize(&attr, stack);
        if (started == 0) owner = getpid();
        while (started < wanted) {
            if (pthread_create(&threads[started], &attr, runWorker, this) != 0) {
                startFailed = true;
                break;
            }
            ++started;
        }
        pthread_attr_destroy(&attr);
    }

    static void* runWorker(void* self)
    {
        awakeWorkers.fetch_add(1);
        static_cast<Pool*>(self)->workerLoop();
        return nullptr;
    }
};

void endPoolWorkers();

// Never destroyed (a destructor would run in forked children too); the workers are ended
// at exit instead.
Pool& pool()
{
    static Pool* p = [] {
        std::atexit(endPoolWorkers);
        return new Pool;
    }();
    return *p;
}

void endPoolWorkers() { pool().endWorkers(); }

}  // namespace

int workerThreads()
{
    // Decided and followed on the main thread, which starts every job; the workers only read.
    if (!onMainThread()) return choice.count.load();
    if (!choice.decided) decideThreads();
    else if (choice.follows && coarseMilliseconds() - choice.readAt >= followMilliseconds)
        choice.count.store(followFreeCores());
    return choice.count.load();
}

bool threadSettingValid() { return threadSetting() >= 0; }

int runningThreads()
{
    if (workerThreads() == 1) return 1;
    Pool& p = pool();
    std::lock_guard<std::mutex> hold(p.lock);
    int wanted = workerThreads();
    return p.started + 1 < wanted ? p.started + 1 : wanted;
}

namespace {

// Taken while the program starts, on its main thread.
const std::thread::id mainThread = std::this_thread::get_id();

}  // namespace

bool onMainThread() { return std::this_thread::get_id() == mainThread; }

void runParts(int parts, void (*work)(int part, void* context), void* context)
{
    if (parts <= 0) return;
    int threads = workerThreads();
    if (threads == 1 || parts == 1) {
        for (int part = 0; part < parts; ++part) work(part, context);
        return;
    }
    Pool& p = pool();
    int started;
    {
        std::lock_guard<std::mutex> hold(p.lock);
        p.startWorkers(threads - 1);
        started = p.started;
        p.work = work;
        p.context = context;
        p.parts = parts;
        p.partsDone = 0;
        p.nextPart.store(0);
        p.seats = threads - 1;
        p.seated = 0;
        p.open = true;
        ++p.job;
    }
    // Only as many workers as the job seats are woken, where fewer than all: the others
    // would take the lock only to sleep again.
    if (threads - 1 >= started) p.wake.notify_all();
    else
        for (int w = 0; w < threads - 1; ++w) p.wake.notify_one();
    int done = p.runTaken(work, context, parts);
    std::unique_lock<std::mutex> hold(p.lock);
    p.partsDone += done;
    p.finished.wait(hold, [&] { return p.partsDone == p.parts && p.joined == 0; });
    p.open = false;
}
