// The Linux layer: each component of a file name found without regard to case; whole
// files written new, replaced or through a link, and a failed write leaving the old file
// and no temporary one; the report handed to the printer spooler on its input (never on
// a command line) and a busy spooler left running or ended; the memory figure kept within
// the address-space limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/platform.h"
#include "support/files.h"

namespace {

std::string readFile(const std::string& path) { return readWholeFile(path); }

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class TempFolder : public testing::Test {
protected:
    void SetUp() override
    {
        dir = freshTestFolder("platform").string();
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string dir;
};

using FileNames = TempFolder;

TEST_F(FileNames, ComponentsAreFoundWithoutRegardToCase)
{
    mkdir((dir + "/Data").c_str(), 0755);
    writeFile(dir + "/Data/lowbwt.dat", "1");
    writeFile(dir + "/Data/a.txt", "lower");
    writeFile(dir + "/Data/A.TXT", "upper");
    struct Case {
        std::string typed, resolved;
    } cases[] = {
        {"/DATA/LOWBWT.DAT", "/Data/lowbwt.dat"},
        {"/data/LowBwt.Dat", "/Data/lowbwt.dat"},
        {"/DATA/a.txt", "/Data/a.txt"},          // an exact match comes first
        {"/DATA/A.TXT", "/Data/A.TXT"},
        {"/DATA/NEW.TXT", "/Data/NEW.TXT"},      // a new file keeps the name as typed
        {"/NODIR/NEW.TXT", "/NODIR/NEW.TXT"},
        {"/DATA/./LOWBWT.DAT", "/Data/./lowbwt.dat"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolvePath(dir + c.typed), dir + c.resolved) << c.typed;

    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EQ(resolvePath("DATA/LOWBWT.DAT"), "Data/lowbwt.dat");
    EXPECT_EQ(resolvePath("data"), "Data");
    EXPECT_TRUE(isRegularFile("DATA/LOWBWT.DAT"));
    EXPECT_FALSE(isRegularFile("DATA"));          // a folder is no file
    EXPECT_FALSE(isRegularFile("DATA/NONE.DAT"));
    EXPECT_TRUE(removeFile("DATA/LOWBWT.DAT"));
    EXPECT_FALSE(isRegularFile("data/lowbwt.dat"));
    EXPECT_FALSE(removeFile("DATA/LOWBWT.DAT"));
    ASSERT_EQ(chdir(cwd), 0);
}

using WholeFiles = TempFolder;

// Names in the folder other than the ones expected: a temporary file left behind.
std::vector<std::string> namesIn(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(WholeFiles, ANewFileAReplacedFileAndALinkedFile)
{
    writeFile(dir + "/old.dic", "old contents");
    chmod((dir + "/old.dic").c_str(), 0640);
    mkdir((dir + "/sub").c_str(), 0755);
    writeFile(dir + "/sub/target.dic", "target before");
    symlink("sub/target.dic", (dir + "/link.dic").c_str());
    mode_t mask = umask(022);
    struct Case {
        const char* written;   // the name given
        const char* changed;   // the file that must hold the new bytes
        mode_t mode;
    } cases[] = {
        {"new.dic", "new.dic", 0644},
        {"old.dic", "old.dic", 0640},                 // permissions kept
        {"link.dic", "sub/target.dic", 0644},         // through the link
    };
    for (const Case& c : cases) {
        const std::string bytes = std::string("new bytes of ") + c.written;
        int error = -1;
        EXPECT_TRUE(writeFileAtomically(dir + "/" + c.written, bytes.data(), bytes.size(), &error)) << c.written;
        EXPECT_EQ(error, 0) << c.written;
        EXPECT_EQ(readFile(dir + "/" + c.changed), bytes) << c.written;
        struct stat st;
        ASSERT_EQ(stat((dir + "/" + c.changed).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode) << c.written;
    }
    umask(mask);
    struct stat st;
    ASSERT_EQ(lstat((dir + "/link.dic").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is still a link";
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"link.dic", "new.dic", "old.dic", "sub"}));
    EXPECT_EQ(namesIn(dir + "/sub"), (std::vector<std::string>{"target.dic"}));
}

TEST_F(WholeFiles, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    // A size limit makes the write fail part of the way (with SIGXFSZ ignored, as the
    // program ignores it), as a full disk would.
    writeFile(dir + "/old.dic", "old contents");
    EXPECT_EXIT(
        {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit;
            limit.rlim_cur = limit.rlim_max = 100;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::exit(3);
            const std::string bytes(5000, 'x');
            int error = 0;
            bool done = writeFileAtomically(dir + "/old.dic", bytes.data(), bytes.size(), &error);
            AtomicFile file;
            bool opened = openAtomicFile(file, dir + "/old.dic");
            bool aborted = opened && writeAtomicFile(file, "abc", 3);
            abortAtomicFile(file);
            std::exit(!done && error == EFBIG && aborted ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFile(dir + "/old.dic"), "old contents");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"old.dic"}));
    // A folder that does not exist: nothing to open, nothing left.
    EXPECT_FALSE(writeFileAtomically(dir + "/none/new.dic", "x", 1));
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"old.dic"}));

    // A file the user may not write is not replaced, although the folder would allow the
    // rename (root, who may write anything, tries as nobody).
    chmod((dir + "/old.dic").c_str(), 0444);
    chmod(dir.c_str(), 0777);
    EXPECT_EXIT(
        {
            if (getuid() == 0 && setuid(65534) != 0) std::exit(3);
            int error = 0;
            bool done = writeFileAtomically(dir + "/old.dic", "new", 3, &error);
            std::exit(!done && error == EACCES ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFile(dir + "/old.dic"), "old contents");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"old.dic"}));
}

using Printer = TempFolder;

TEST_F(Printer, TheReportGoesToTheSpoolersInputAndNeverOnACommandLine)
{
    const std::string out = dir + "/printed.txt";
    const std::string report = "PAGE 1\r\n$(touch " + dir + "/pwned) `touch " + dir + "/pwned2`; rm -rf /\r\n\f";
    setenv("BRAXEL_PRINT", ("cat > '" + out + "'").c_str(), 1);
    EXPECT_TRUE(sendToPrinter(report));
    EXPECT_EQ(readFile(out), report);
    EXPECT_NE(access((dir + "/pwned").c_str(), F_OK), 0);
    EXPECT_NE(access((dir + "/pwned2").c_str(), F_OK), 0);

    setenv("BRAXEL_PRINT", "cat > /dev/null; exit 3", 1);
    EXPECT_FALSE(sendToPrinter(report));   // a failing spooler is reported
    setenv("BRAXEL_PRINT", "exit 0", 1);
    // A spooler that does not read the whole report has not printed it.
    EXPECT_FALSE(sendToPrinter(std::string(1 << 20, 'x')));
    setenv("BRAXEL_PRINT", ("head -c 10 > '" + out + "'").c_str(), 1);
    EXPECT_FALSE(sendToPrinter(std::string(1 << 20, 'x')));

    unsetenv("BRAXEL_PRINT");
    std::string path = environmentValue("PATH");
    setenv("PATH", dir.c_str(), 1);   // neither lp nor lpr here
    EXPECT_FALSE(sendToPrinter(report));
    setenv("PATH", path.c_str(), 1);
}

TEST_F(Printer, ABusySpoolerRunsOnUntilEndedOrLeft)
{
    // Spoolers that never read and never end: still running after a while, ended with
    // their whole command when asked, or left to run on.
    const std::string pids = dir + "/pids";
    setenv("BRAXEL_PRINT", ("echo $$ >> '" + pids + "'; exec sleep 30").c_str(), 1);
    int ended = startPrintJob(std::string(1 << 20, 'x'));
    int left = startPrintJob("x");
    ASSERT_NE(ended, 0);
    ASSERT_NE(left, 0);
    EXPECT_EQ(waitForPrintJob(ended, 200), PrintState::running);
    EXPECT_EQ(waitForPrintJob(left, 0), PrintState::running);
    std::istringstream in(readFile(pids));
    pid_t first = 0, second = 0;
    in >> first >> second;
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    endPrintJob(ended);
    leavePrintJob(left);
    // The ended spooler is gone (and reaped); the one left alone still runs.
    bool firstRuns = kill(first, 0) == 0, secondRuns = kill(second, 0) == 0;
    EXPECT_NE(firstRuns, secondRuns) << "exactly one of the two still runs";
    kill(firstRuns ? first : second, SIGKILL);
    unsetenv("BRAXEL_PRINT");
}

TEST(Memory, FigureRespectsTheAddressSpaceLimit)
{
    EXPECT_GT(availableMemory(), 1u << 20);
    // In a child: with a limit 64 MiB above what is mapped now, the figure is at most that.
    EXPECT_EXIT(
        {
            std::FILE* f = std::fopen("/proc/self/statm", "r");
            unsigned long long pages = 0;
            if (!f || std::fscanf(f, "%llu", &pages) != 1) std::exit(3);
            std::fclose(f);
            const unsigned long long margin = 64ull << 20;
            struct rlimit limit;
            limit.rlim_cur = pages * std::uint64_t(sysconf(_SC_PAGESIZE)) + margin;
            getrlimit(RLIMIT_AS, &limit) == 0 ? void() : std::exit(4);
            limit.rlim_cur = pages * std::uint64_t(sysconf(_SC_PAGESIZE)) + margin;
            if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(5);
            std::uint64_t figure = availableMemory();
            std::exit(figure <= margin && figure > margin / 2 ? 0 : 6);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
