// The printer: a report's text goes to the print spooler on its standard input. The
// command is BRAXEL_PRINT (the user's own setting, run by /bin/sh -c), else lp, else
// lpr. The report text never appears on a command line.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

bool onPath(const char* program)
{
    std::string path = environmentValue("PATH");
    if (path.empty()) path = "/usr/bin:/bin";
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t colon = path.find(':', i);
        if (colon == std::string::npos) colon = path.size();
        std::string dir = path.substr(i, colon - i);
        std::string full = (dir.empty() ? "." : dir) + "/" + program;
        if (access(full.c_str(), X_OK) == 0) return true;
        i = colon + 1;
    }
    return false;
}

// Runs argv with text on its standard input; true when it ran and exited with 0.
bool pipeTo(const char* const argv[], const std::string& text)
{
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        close(fds[1]);
        // The spooler's own messages would land on the program's screen.
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            close(null);
        }
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    close(fds[0]);
    // A spooler that stops reading must not end the program by SIGPIPE.
    struct sigaction ignore, previous;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    bool written = true;
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t w = write(fds[1], p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            written = false;
            break;
        }
        p += w;
        left -= std::size_t(w);
    }
    close(fds[1]);
    sigaction(SIGPIPE, &previous, nullptr);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool sendToPrinter(const std::string& text)
{
    std::string command = environmentValue("BRAXEL_PRINT");
    if (!command.empty()) {
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        return pipeTo(argv, text);
    }
    if (onPath("lp")) {
        const char* argv[] = {"lp", "-s", "-", nullptr};
        return pipeTo(argv, text);
    }
    if (onPath("lpr")) {
        const char* argv[] = {"lpr", nullptr};
        return pipeTo(argv, text);
    }
    return false;
}

std::string environmentValue(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}
