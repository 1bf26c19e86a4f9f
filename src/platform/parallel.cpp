// A pool of waiting threads for runParts. One job is out at a time: the caller writes it,
// posts its number and wakes the workers, runs part 0 and takes further parts from the
// shared counter, and then waits until every worker that joined has left. Part 0 is kept
// for the caller because watching workers would otherwise take every part of a short job
// before it, and a part on the caller is what lets a long job (the exact enumeration)
// show its progress and ask the keyboard whether to stop. A worker joins without a lock, by
// taking a seat on the job's seat word (its number, whether it is closed, its seats and
// the seats taken): the sleepers woken at once then start at once, where a condition
// variable would hand its lock to them one after another, several microseconds each.
// Between the jobs of a fit (one or a few a cycle, a cycle's solve apart) a worker that has
// finished first watches for the next job for a short while, where the job it finished
// came soon after the one before, and the caller watches for its job's end, before they
// sleep on a futex: an idle pool costs nothing.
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
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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

// How long a worker watches for the next job, and the caller for its job's end, before it
// sleeps: longer than the solve between two cycles of a fit, short against what a
// spinning thread takes from other programs.
constexpr long long watchNanoseconds = 100000;

long long nowNanoseconds()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

void relaxProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Spins until done() holds or watchNanoseconds have passed; the clock is read every few
// dozen turns only, and the processor offered to any other thread that waits for it (more
// threads asked for than there are processors, or a busy machine). Returns done().
template <class Done>
bool watchFor(Done done)
{
    long long until = 0;
    for (int turn = 0; !done(); ++turn) {
        relaxProcessor();
        if ((turn & 63) != 63) continue;
        sched_yield();
        long long now = nowNanoseconds();
        if (until == 0) until = now + watchNanoseconds;
        else if (now >= until) return done();
    }
    return true;
}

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

// The seat word of a job: its number above, then the closed flag, the seats it has and the
// seats taken.
constexpr std::uint64_t closedSeats = std::uint64_t(1) << 31;
constexpr int seatBits = 16;
constexpr std::uint64_t seatMask = (std::uint64_t(1) << seatBits) - 1;

struct Pool {
    std::mutex lock;                   // the starting of workers and their count
    pthread_t threads[mostThreads];
    int started = 0;                   // threads[0..started-1] run workerLoop, under lock
    bool startFailed = false;          // no more are tried
    unsigned job = 0;                  // the last job's number, the caller's own
    std::atomic<unsigned> posted{0};   // the number workers wait on: the job's, or changed at the end
    std::atomic<bool> ending{false};
    std::atomic<std::uint64_t> seat{0};
    void (*work)(int, void*) = nullptr;  // written before the job is posted, read once seated
    void* context = nullptr;
    int parts = 0;
    std::atomic<int> nextPart{0};
    std::atomic<int> left{0};          // seated workers that have left the job
    long long lastEnd = 0;             // nowNanoseconds() at the end of the last job, the caller's
    std::atomic<bool> quick{false};    // this job followed the last within watchNanoseconds
    pid_t owner = 0;                   // the process that started the workers

    // Takes parts until none is left.
    void runTaken(void (*w)(int, void*), void* c, int n)
    {
        for (int part; (part = nextPart.fetch_add(1)) < n;) w(part, c);
    }

    // A seat in job j, unless it is another job, closed or full.
    bool takeSeat(unsigned j)
    {
        std::uint64_t s = seat.load(std::memory_order_acquire);
        for (;;) {
            if ((s >> 32) != j || (s & closedSeats) != 0) return false;
            if ((s & seatMask) >= ((s >> seatBits) & seatMask)) return false;
            if (seat.compare_exchange_weak(s, s + 1, std::memory_order_acquire)) return true;
        }
    }

    void workerLoop()
    {
        unsigned seen = 0;
        for (;;) {
            // Workers watch only while jobs come quickly (the cycles of a fit): after a
            // job that came late they sleep at once, and an idle spell costs no processor.
            if (!quick.load(std::memory_order_relaxed) ||
                !watchFor([&] { return posted.load(std::memory_order_acquire) != seen; })) {
                awakeWorkers.fetch_sub(1);
                while (posted.load(std::memory_order_acquire) == seen) posted.wait(seen);
                awakeWorkers.fetch_add(1);
            }
            if (ending.load()) return;
            seen = posted.load(std::memory_order_acquire);
            if (!takeSeat(seen)) continue;
            runTaken(work, context, parts);
            left.fetch_add(1, std::memory_order_release);
            left.notify_one();
        }
    }

    // Ends the workers and waits for them. A child made by fork() has none of them
    // (only the thread that forked goes on there), though it has a copy of the pool: it
    // leaves the pool alone, or it would wait for ever on its copy of the condition
    // variable's sleepers.
    void endWorkers()
    {
        if (getpid() != owner) return;
        ending.store(true);
        posted.fetch_add(1, std::memory_order_release);
        posted.notify_all();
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
    }
    // No worker is inside the last job (the caller saw every seated one leave), so the job
    // can be written; posting it publishes what was written.
    p.work = work;
    p.context = context;
    p.parts = parts;
    p.nextPart.store(1);   // part 0 is the caller's
    p.left.store(0);
    const long long postedAt = nowNanoseconds();
    p.quick.store(p.lastEnd != 0 && postedAt - p.lastEnd < watchNanoseconds, std::memory_order_relaxed);
    unsigned j = ++p.job;
    if (j == 0) j = ++p.job;   // 0 is what a new worker has seen
    p.seat.store((std::uint64_t(j) << 32) | (std::uint64_t(threads - 1) << seatBits),
                 std::memory_order_release);
    p.posted.store(j, std::memory_order_release);
    // Only as many workers as the job seats are woken, where fewer than all: the others
    // would wake only to sleep again.
    if (threads - 1 >= started) p.posted.notify_all();
    else
        for (int w = 0; w < threads - 1; ++w) p.posted.notify_one();
    work(0, context);
    p.runTaken(work, context, parts);
    // Every part is taken; close the job to latecomers and wait for those seated.
    int seated = int(p.seat.fetch_or(closedSeats, std::memory_order_acq_rel) & seatMask);
    if (!watchFor([&] { return p.left.load(std::memory_order_acquire) == seated; }))
        for (int l; (l = p.left.load(std::memory_order_acquire)) != seated;) p.left.wait(l);
    p.lastEnd = nowNanoseconds();
}
