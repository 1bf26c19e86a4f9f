// A child program on the normal terminal: the command processor of the temporary exit.
// The terminal is handed back in its normal mode, the program's screen is shown as
// plain text above the child's own output, and the child starts with the default
// handling of the signals this program catches or ignores. Afterwards the terminal is
// taken back and the whole screen redrawn.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <term.h>
#include <unistd.h>
#include <vector>

#include "platform/device.h"
#include "platform/platform.h"

namespace {

// Signals whose handling the child must not inherit: the program's terminal-restoring
// handlers are reset by exec anyway, but SIG_IGN would survive it.
const int childDefaultSignals[] = {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGXFSZ};

// The text screen stays in view for the child: on a terminal with an alternate screen
// leaving the program's display would otherwise hide it.
void showScreenForChild()
{
    if (deviceMode() != DeviceMode::terminal) return;
    char* clear = tigetstr(const_cast<char*>("clear"));
    if (clear && clear != reinterpret_cast<char*>(-1)) std::fputs(clear, stdout);
    writeScreenText(stdout);
    std::fflush(stdout);
}

// Gives the terminal to the process group given, holding off the SIGTTOU that this
// raises while the program is not in the foreground.
void giveTerminalTo(pid_t group)
{
    if (!isatty(STDIN_FILENO) || tcgetpgrp(STDIN_FILENO) == group) return;
    sigset_t hold, previous;
    sigemptyset(&hold);
    sigaddset(&hold, SIGTTOU);
    sigprocmask(SIG_BLOCK, &hold, &previous);
    tcsetpgrp(STDIN_FILENO, group);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// A child that ended or stopped without giving the terminal back (killed, say) must
// not leave this program in the background, where reading a key would stop it.
void reclaimTerminal() { giveTerminalTo(getpgrp()); }

// A child that stopped (a shell's suspend, a SIGTSTP or SIGTTIN): the terminal comes
// back to this program, which stops as well, so that a shell with job control above it
// regains the terminal; its "fg" continues the program, which continues the child.
// Where no shell can take over (an orphaned process group, as under a terminal
// multiplexer's own command), the kernel discards the stop and the child is continued
// at once. Either way the program does not wait for ever on a child nobody can reach.
void continueStoppedChild(pid_t child)
{
    reclaimTerminal();
    struct sigaction deflt, previous;
    std::memset(&deflt, 0, sizeof deflt);
    deflt.sa_handler = SIG_DFL;
    sigaction(SIGTSTP, &deflt, &previous);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &previous, nullptr);
    pid_t group = getpgid(child);
    if (group > 0 && group != getpgrp()) {
        giveTerminalTo(group);
        kill(-group, SIGCONT);
    } else {
        kill(child, SIGCONT);
    }
}

// Starts the child and waits for it; 0 when it ran, else the errno of the failed start,
// reported back through a pipe that exec closes.
int startAndWait(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<const char*> argv;
    argv.push_back(program.c_str());
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    argv.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return errno;
    pid_t child = fork();
    if (child < 0) {
        int e = errno;
        close(report[0]);
        close(report[1]);
        return e;
    }
    if (child == 0) {
        close(report[0]);
        struct sigaction deflt;
        std::memset(&deflt, 0, sizeof deflt);
        deflt.sa_handler = SIG_DFL;
        for (int sig : childDefaultSignals) sigaction(sig, &deflt, nullptr);
        execvp(argv[0], const_cast<char* const*>(argv.data()));
        int e = errno;
        ssize_t ignored = write(report[1], &e, sizeof e);
        (void)ignored;
        _exit(127);
    }
    close(report[1]);
    int startError = 0;
    for (;;) {
        ssize_t got = read(report[0], &startError, sizeof startError);
        if (got < 0 && errno == EINTR) continue;
        if (got != ssize_t(sizeof startError)) startError = 0;
        break;
    }
    close(report[0]);
    setTerminalChild(child);
    for (;;) {
        int status = 0;
        pid_t got = waitpid(child, &status, WUNTRACED);
        if (got < 0 && errno == EINTR) continue;
        if (got == child && WIFSTOPPED(status)) {
            continueStoppedChild(child);
            continue;
        }
        break;
    }
    setTerminalChild(0);
    return startError;
}

}  // namespace

int runChildProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    if (program.empty()) return ENOENT;
    refreshTerminal();
    suspendTerminal();
    showScreenForChild();
    // A Ctrl-C or Ctrl-\ typed for the child reaches this program too: it must not end it.
    struct sigaction ignore, previousInt, previousQuit;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &previousInt);
    sigaction(SIGQUIT, &ignore, &previousQuit);
    std::fflush(nullptr);
    int result = startAndWait(program, arguments);
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGQUIT, &previousQuit, nullptr);
    reclaimTerminal();
    resumeTerminal();
    return result;
}
