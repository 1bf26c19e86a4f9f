// The terminal on signals: every signal whose default ends the process puts the terminal
// back first (the restore sequence and the modes saved when ncurses took it, a child on
// the terminal ended, the terminal taken back from it), then ends the process as the
// signal would have. A resize is only noted, for the key reader to redraw the screen.
// Everything a handler does here is async-signal-safe: no ncurses, no allocation.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/device.h"

namespace {

// What a handler writes to put the terminal back (built while opening).
char restoreSequence[256];
std::size_t restoreLength = 0;
struct termios savedTermios;
bool haveSavedTermios = false;
volatile sig_atomic_t restored = 0;   // the terminal has been put back for good

volatile sig_atomic_t resizePending = 0;
volatile sig_atomic_t terminalChild = 0;

// A child that has the terminal is asked to end (a hangup, then a terminate, since an
// interactive shell ignores SIGTERM) and given two seconds before it is killed;
// otherwise it would share the terminal with the user's own shell.
void endTerminalChild()
{
    pid_t child = pid_t(terminalChild);
    if (child <= 0) return;
    kill(child, SIGHUP);
    kill(child, SIGTERM);
    kill(child, SIGCONT);
    struct timespec pause = {0, 50 * 1000 * 1000};
    for (int i = 0; i < 40; ++i) {
        if (waitpid(child, nullptr, WNOHANG) != 0) {
            terminalChild = 0;
            return;
        }
        nanosleep(&pause, nullptr);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    terminalChild = 0;
}

// Puts the terminal back without ncurses. SIGTTOU is held off, since the program may
// stand in the background of its terminal (behind a child) just now.
void restoreFromSignal()
{
    if (restored || deviceMode() != DeviceMode::terminal) return;
    sigset_t hold, previous;
    sigemptyset(&hold);
    sigaddset(&hold, SIGTTOU);
    sigprocmask(SIG_BLOCK, &hold, &previous);
    endTerminalChild();
    if (tcgetpgrp(STDIN_FILENO) != getpgrp()) tcsetpgrp(STDIN_FILENO, getpgrp());
    writeFully(STDOUT_FILENO, restoreSequence, restoreLength);
    if (haveSavedTermios) tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void onTerminatingSignal(int sig)
{
    restoreFromSignal();
    restored = 1;
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Every signal whose default ends the process restores the terminal first.
const int terminatingSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGSEGV, SIGBUS, SIGFPE,
                                  SIGILL,  SIGABRT, SIGTRAP, SIGSYS,    SIGXCPU, SIGVTALRM,
                                  SIGPROF, SIGUSR1, SIGUSR2, SIGALRM,   SIGIO,   SIGPWR, SIGSTKFLT};

void onResize(int) { resizePending = 1; }

}  // namespace

void writeFully(int fd, const char* s, std::size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, s, n);
        if (w <= 0) {
            if (w < 0 && errno == EINTR) continue;
            return;
        }
        s += w;
        n -= std::size_t(w);
    }
}

void saveTerminalModes() { haveSavedTermios = tcgetattr(STDIN_FILENO, &savedTermios) == 0; }

void addToSignalRestore(const char* sequence)
{
    if (!sequence || sequence == reinterpret_cast<const char*>(-1)) return;
    std::size_t n = std::strlen(sequence);
    if (restoreLength + n >= sizeof restoreSequence) return;
    std::memcpy(restoreSequence + restoreLength, sequence, n);
    restoreLength += n;
}

void installSignalHandlers()
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onTerminatingSignal;
    for (int sig : terminatingSignals) sigaction(sig, &sa, nullptr);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaction(sig, &sa, nullptr);
    // No SA_RESTART: a resize interrupts the wait for a key so the screen is redrawn.
    sa.sa_handler = onResize;
    sigaction(SIGWINCH, &sa, nullptr);
    sa.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &sa, nullptr);
}

bool takeResizeSignal()
{
    if (!resizePending) return false;
    resizePending = 0;
    return true;
}

void setTerminalChild(pid_t child) { terminalChild = child; }
