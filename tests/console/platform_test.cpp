// The Linux layer's file names, printer spooler and memory figure.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // A spooler that stops reading has not printed the report, and it does not end the
    // program by SIGPIPE either.
    EXPECT_FALSE(sendToPrinter(std::string(1 << 20, 'x')));

    unsetenv("BRAXEL_PRINT");
    std::string path = environmentValue("PATH");
    setenv("PATH", dir.c_str(), 1);   // neither lp nor lpr here
    EXPECT_FALSE(sendToPrinter(report));
    setenv("PATH", path.c_str(), 1);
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
