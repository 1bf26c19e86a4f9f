// The printer: a report's text goes to the print spooler on its standard input. The
// command is BRAXEL_PRINT (the user's own setting, run by /bin/sh -c), else lp, else
// lpr. The report text never appears on a command line.
//
// The text is first written to a temporary file (removed from its folder at once), and
// that file is the spooler's standard input: a spooler that reads slowly, or not at
// all, cannot hold the program up on a full pipe. The spooler runs in a process group
// of its own, so that ending it, when the user asks, ends all of its command. The
// file's read position, shared with the spooler, tells afterwards whether it read the
// whole report.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

struct Job {
    pid_t pid = 0;     // 0: the entry is free
    int fd = -1;       // the report's temporary file
    off_t size = 0;    // bytes of the report
};
Job jobs[8];
std::string failureReason;   // why the last print job failed, for the message

void failBecause(const std::string& why) { failureReason = why; }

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

void release(Job& job)
{
    if (job.fd >= 0) close(job.fd);
    job = Job();
}

// Spoolers left to run in the background: those that have ended are reaped.
void reapLeftJobs()
{
    for (Job& job : jobs)
        if (job.pid > 0 && job.fd < 0 && waitpid(job.pid, nullptr, WNOHANG) != 0) job = Job();
}

// The report in an unnamed temporary file, positioned at its start; -1 on failure.
int reportFile(const std::string& text)
{
    std::string folder = environmentValue("TMPDIR");
    if (folder.empty()) folder = "/tmp";
    std::string name = folder + "/braxel-print-XXXXXX";
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    unlink(name.c_str());
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t w = write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            close(fd);
            return -1;
        }
        p += w;
        left -= std::size_t(w);
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Starts argv with the file fd as its standard input; the process id, or 0.
pid_t startSpooler(const char* const argv[], int fd)
{
    pid_t child = fork();
    if (child != 0) return child < 0 ? 0 : child;
    setpgid(0, 0);
    dup2(fd, STDIN_FILENO);
    // The spooler's own messages would land on the program's screen.
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close(null);
    }
    struct sigaction deflt;
    std::memset(&deflt, 0, sizeof deflt);
    deflt.sa_handler = SIG_DFL;
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGXFSZ}) sigaction(sig, &deflt, nullptr);
    execvp(argv[0], const_cast<char* const*>(argv));
    _exit(127);
}

Job* jobOf(int handle) { return handle >= 1 && handle <= 8 && jobs[handle - 1].pid > 0 ? &jobs[handle - 1] : nullptr; }

}  // namespace

int startPrintJob(const std::string& text)
{
    reapLeftJobs();
    int slot = 0;
    while (slot < 8 && jobs[slot].pid != 0) ++slot;
    if (slot == 8) {
        failBecause("Eight print jobs are still running");
        return 0;
    }
    std::string command = environmentValue("BRAXEL_PRINT");
    const char* shell[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    const char* lp[] = {"lp", "-s", "-", nullptr};
    const char* lpr[] = {"lpr", nullptr};
    const char* const* argv = !command.empty() ? shell : onPath("lp") ? lp : onPath("lpr") ? lpr : nullptr;
    if (!argv) {
        failBecause("No spooler: set BRAXEL_PRINT or install lp");
        return 0;
    }
    int fd = reportFile(text);
    if (fd < 0) {
        failBecause("Its temporary file could not be written");
        return 0;
    }
    pid_t pid = startSpooler(argv, fd);
    if (pid == 0) {
        close(fd);
        failBecause("The print spooler could not be started");
        return 0;
    }
    jobs[slot].pid = pid;
    jobs[slot].fd = fd;
    jobs[slot].size = off_t(text.size());
    return slot + 1;
}

PrintState waitForPrintJob(int handle, int milliseconds)
{
    Job* job = jobOf(handle);
    if (!job) return PrintState::failed;
    struct timespec pause = {0, 20 * 1000 * 1000};
    for (int waited = 0;; waited += 20) {
        int status = 0;
        pid_t got = waitpid(job->pid, &status, WNOHANG);
        if (got < 0 && errno == EINTR) continue;
        if (got != 0) {
            // Printed: the command ended well and read the report to its end.
            bool ended = got == job->pid && WIFEXITED(status);
            bool printed = ended && WEXITSTATUS(status) == 0 && lseek(job->fd, 0, SEEK_CUR) == job->size;
            if (!ended)
                failBecause(got == job->pid && WIFSIGNALED(status)
                                ? "The print spooler was ended by signal " + std::to_string(WTERMSIG(status))
                                : "The print spooler was lost");
            else if (WEXITSTATUS(status) == 127)
                failBecause("The print command was not found (status 127)");
            else if (WEXITSTATUS(status) != 0)
                failBecause("The print spooler ended with status " + std::to_string(WEXITSTATUS(status)));
            else if (!printed)
                failBecause("The spooler did not read the whole report");
            release(*job);
            return printed ? PrintState::printed : PrintState::failed;
        }
        if (milliseconds >= 0 && waited >= milliseconds) return PrintState::running;
        nanosleep(&pause, nullptr);
    }
}

std::string printFailureReason() { return failureReason; }

void leavePrintJob(int handle)
{
    Job* job = jobOf(handle);
    if (!job) return;
    close(job->fd);
    job->fd = -1;
}

void endPrintJob(int handle)
{
    Job* job = jobOf(handle);
    if (!job) return;
    kill(-job->pid, SIGTERM);
    kill(-job->pid, SIGCONT);
    if (waitForPrintJob(handle, 2000) != PrintState::running) return;
    kill(-job->pid, SIGKILL);
    waitForPrintJob(handle, -1);
}

bool sendToPrinter(const std::string& text)
{
    int job = startPrintJob(text);
    return job != 0 && waitForPrintJob(job, -1) == PrintState::printed;
}
