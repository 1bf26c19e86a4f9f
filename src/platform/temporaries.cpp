// The table of temporary files removed on SIGINT, SIGTERM and SIGHUP, the holding of
// those signals around steps that belong together, and a kill -9 of the process itself.
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "platform/temporaries.h"

namespace {

constexpr int maxTemporaries = 8;
constexpr std::size_t maxPathBytes = 4096;

// A slot is in use while its first byte is not 0. The handler reads the table, the
// program writes it with the signals held, so a handler never sees half a path.
char temporaries[maxTemporaries][maxPathBytes];

const int cleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

void removeAll()
{
    for (char* path : temporaries)
        if (path[0] != 0) {
            unlink(path);
            path[0] = 0;
        }
}

void onSignal(int sig)
{
    removeAll();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

sigset_t cleanedSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : cleanedSignals) sigaddset(&set, sig);
    return set;
}

// Writes to the table run with the signals held, and leave them as they were.
struct Held {
    sigset_t previous;
    Held()
    {
        sigset_t set = cleanedSet();
        sigprocmask(SIG_BLOCK, &set, &previous);
    }
    ~Held() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
};

}  // namespace

void installTemporaryCleanup()
{
    for (int sig : cleanedSignals) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sigemptyset(&sa.sa_mask);
        for (int other : cleanedSignals) sigaddset(&sa.sa_mask, other);
        sa.sa_handler = onSignal;
        sigaction(sig, &sa, nullptr);
    }
}

bool registerTemporary(const std::string& path)
{
    if (path.empty() || path.size() >= maxPathBytes) return false;
    Held held;
    for (char* slot : temporaries)
        if (slot[0] == 0) {
            std::memcpy(slot, path.c_str(), path.size() + 1);
            return true;
        }
    return false;
}

void forgetTemporary(const std::string& path)
{
    Held held;
    for (char* slot : temporaries)
        if (slot[0] != 0 && path == slot) slot[0] = 0;
}

void removeTemporaries()
{
    Held held;
    removeAll();
}

void holdTerminatingSignals()
{
    sigset_t set = cleanedSet();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void releaseTerminatingSignals()
{
    sigset_t set = cleanedSet();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void killThisProcess()
{
    for (;;) kill(getpid(), SIGKILL);
}
