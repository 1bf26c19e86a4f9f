// The temporary exit without a terminal: environment look-up, status messages, progress
// texts, and real children started by execCommand and dosShell.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "shell/shell.h"
#include "support/files.h"
#include "support/keys.h"

namespace fs = std::filesystem;

namespace {

// Shared by the callback and the test bodies; SetUp empties it, so each fixture test sees only the
// phases of its own calls, in the order they arrived.
std::vector<int> phases;
std::uint64_t phase1Kilobytes = 0;

void recordProgress(int phase, std::uint64_t kilobytes)
{
    phases.push_back(phase);
    // Phase 1 alone has its figure kept. Without a phase 1 the value stays 0, which
    // expectNearAvailable rejects.
    if (phase == 1) phase1Kilobytes = kilobytes;
}

// The figure shown is the memory available in kilobytes; it moves a little meanwhile.
void expectNearAvailable(std::uint64_t kilobytes)
{
    // Both sides are in units of 1024 bytes. With 8000000 available now, a figure from 7200000 to
    // 8800000 passes.
    double now = double(availableMemory() / 1024);
    EXPECT_GT(kilobytes, 0u);
    EXPECT_NEAR(double(kilobytes), now, now * 0.1);
}

// A scratch folder and a saved environment for each test.
class Shell : public testing::Test {
protected:
    void SetUp() override
    {
        dir = freshTestFolder("shell");
        save("COMSPEC", comspec);
        save("SHELL", shell);
        phases.clear();
        phase1Kilobytes = 0;
    }
    void TearDown() override
    {
        // Runs even when a failed ASSERT leaves the test body early, so one test's COMSPEC or
        // SHELL can't reach the next.
        restore("COMSPEC", comspec);
        restore("SHELL", shell);
        fs::remove_all(dir);
    }
    // An executable shell script in the scratch folder.
    std::string script(const std::string& name, const std::string& body)
    {
        fs::path p = dir / name;
        // The unnamed stream closes at the end of this statement. A script still open for writing
        // could be refused by exec as a busy file.
        std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(p, fs::perms::owner_all);
        return p.string();
    }
    std::string path(const std::string& name) { return (dir / name).string(); }

    fs::path dir;

private:
    struct Saved {
        // Tells an unset variable from an empty one, so that restore removes the first and sets
        // the second to "".
        bool set = false;
        std::string value;
    } comspec, shell;
    static void save(const char* name, Saved& s)
    {
        const char* v = std::getenv(name);
        s.set = v != nullptr;
        // Copied, because a later setenv or unsetenv may invalidate the pointer that getenv
        // returned.
        s.value = v ? v : "";
    }
    static void restore(const char* name, const Saved& s)
    {
        if (s.set) setenv(name, s.value.c_str(), 1);
        else unsetenv(name);
    }
};

TEST(ShellEnvironment, NameInAnyCaseFindsTheVariableAsStored)
{
    setenv("BRAXEL_SHELL_TEST", "C:\\COMMAND.COM", 1);
    setenv("braxel_lower_test", "lower", 1);
    // An inherited upper-case entry would be found by the lower-case query below, which has to
    // come back empty.
    unsetenv("BRAXEL_LOWER_TEST");
    unsetenv("BRAXEL_ABSENT_TEST");
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"BRAXEL_SHELL_TEST", "C:\\COMMAND.COM"},
        {"braxel_shell_test", "C:\\COMMAND.COM"},
        {"Braxel_Shell_Test=", "C:\\COMMAND.COM"},
        {"braxel_lower_test", ""},   // upper-cased, so the lower-case entry is not it
        {"BRAXEL_ABSENT_TEST", ""},
        {"", ""},
        {"=", ""},
        {"BRAXEL_SHELL_TEST=X", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(getEnvironment(c.name), c.expected) << "name " << c.name;
    unsetenv("BRAXEL_SHELL_TEST");
    unsetenv("braxel_lower_test");
}

TEST(ShellMessages, OneTextPerStatus)
{
    EXPECT_EQ(shellStatusMessage(-1), "Insufficient memory to store free list.");
    EXPECT_EQ(shellStatusMessage(-2), "DOS setblock error before EXEC call.");
    EXPECT_EQ(shellStatusMessage(-3), "DOS setblock error after EXEC call  -- critical error!");
    EXPECT_EQ(shellStatusMessage(-4), "Insufficient memory to run DOS command.");
    EXPECT_EQ(shellStatusMessage(2), "DOS error code #2");
    EXPECT_EQ(shellStatusMessage(13), "DOS error code #13");
}

TEST(ShellProgressTexts, KilobytesLineThenWaitForAKey)
{
    resetConsoleForTest();
    // Leaves the cursor at the end of row 1, so the checks below also show that the kilobytes line
    // starts on a row of its own.
    writeText("Do you want to exit only temporarily? (Y/N) Y");
    shellProgress(0, 0);
    shellProgress(1, 523776);
    shellProgress(3, 0);
    EXPECT_EQ(rowText(1), "Do you want to exit only temporarily? (Y/N) Y");
    EXPECT_EQ(rowText(2), "approximately 523776 kbytes available.");
    EXPECT_EQ(rowText(3), "Type exit to return to program...");
    EXPECT_EQ(rowText(4), "");
    typeKeys("xy");
    shellProgress(2, 0);
    EXPECT_EQ(rowText(4), "Press any key to continue...");
    // The text has 28 characters and the blank is the 29th, so the cursor is in column 30, counted
    // from 1.
    EXPECT_EQ(whereX(), 30);   // the cursor stands after the trailing blank
    EXPECT_EQ(readKey(), 'y');   // phase 2 took exactly one key
}

TEST_F(Shell, ProgramAndWordsAfterTheFirstBlank)
{
    // Two blanks stand between the paths: the run must separate the arguments just as a single
    // blank does.
    std::int16_t status = execCommand("touch " + path("a") + "  " + path("b"), false, recordProgress);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(dir / "a"));
    EXPECT_TRUE(fs::exists(dir / "b"));
    // A command that isn't empty gets phase 2, the wait for a key, in place of phase 1. The
    // recorder only notes it, so no key needs to be queued.
    EXPECT_EQ(phases, (std::vector<int>{0, 2, 3}));
}

TEST_F(Shell, ProgramThatCannotStartIsAPositiveCode)
{
    EXPECT_EQ(execCommand(path("missing") + " x", false, recordProgress), 2);   // ENOENT
    EXPECT_EQ(phases, (std::vector<int>{0, 2, 3}));
    std::string notExecutable = path("plain");
    // A newly created file has no execute permission, so it is found but can't be started.
    std::ofstream(notExecutable) << "text\n";
    EXPECT_EQ(execCommand(notExecutable, false, nullptr), 13);   // EACCES
    EXPECT_EQ(execCommand(" leading blank", false, nullptr), 2);  // empty program name
}

TEST_F(Shell, EmptyCommandRunsComspecInteractively)
{
    // The child's own exit status is not the program's business.
    setenv("COMSPEC", script("comspec", "echo \"$#\" > '" + path("ran") + "'\nexit 3").c_str(), 1);
    // If SHELL were preferred to COMSPEC, this missing program would make the call return 2
    // instead of 0.
    setenv("SHELL", path("not-this").c_str(), 1);
    EXPECT_EQ(execCommand("", false, recordProgress), 0);
    std::ifstream ran(dir / "ran");
    std::string argumentCount;
    ran >> argumentCount;
    EXPECT_EQ(argumentCount, "0");
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 3}));
    expectNearAvailable(phase1Kilobytes);
}

TEST_F(Shell, ShellVariableWhenComspecIsUnsetOrEmpty)
{
    // The cast gives both list elements the type const char*; a bare nullptr beside "" would leave
    // the list without a common type.
    for (const char* comspec : {static_cast<const char*>(nullptr), ""}) {
        if (comspec) setenv("COMSPEC", comspec, 1);
        else unsetenv("COMSPEC");
        // Otherwise the file from the first round would let the second pass without its script
        // having run.
        fs::remove(dir / "ran");
        setenv("SHELL", script("login", "touch '" + path("ran") + "'").c_str(), 1);
        EXPECT_EQ(execCommand("", true, nullptr), 0);
        EXPECT_TRUE(fs::exists(dir / "ran")) << (comspec ? "empty COMSPEC" : "no COMSPEC");
    }
}

TEST_F(Shell, CommandThroughTheProcessorIsOneArgument)
{
    setenv("COMSPEC", "/bin/sh", 1);
    EXPECT_EQ(execCommand("echo one  two > '" + path("out") + "'", true, recordProgress), 0);
    std::ifstream out(dir / "out");
    std::string line;
    std::getline(out, line);
    // The shell splits the words and echo joins them with one blank. Had the command been split
    // before reaching the shell, the redirection would not have taken effect and the file would be
    // missing.
    EXPECT_EQ(line, "one two");
    EXPECT_EQ(phases, (std::vector<int>{0, 2, 3}));
}

TEST_F(Shell, ChildStartsWithSignalsAtTheirDefault)
{
    // The program ignores SIGPIPE; a child must not inherit that, or a pipeline in the
    // shell would never stop at a closed reader.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    // An ignored signal stays ignored across exec, unlike one with a handler, so this sets up the
    // state the child must not receive.
    sigaction(SIGPIPE, &ignore, &previous);
    setenv("COMSPEC", "/bin/sh", 1);
    // $$ is the shell's own process id: with the default action it dies before touch. The status
    // is still 0, since the child did start.
    EXPECT_EQ(execCommand("kill -PIPE $$; touch '" + path("survived") + "'", true, nullptr), 0);
    sigaction(SIGPIPE, &previous, nullptr);
    EXPECT_FALSE(fs::exists(dir / "survived"));
}

TEST_F(Shell, DosShellReturnsAtOnceAfterTheChild)
{
    resetConsoleForTest();
    setenv("COMSPEC", script("comspec", "touch '" + path("ran") + "'").c_str(), 1);
    typeKeys("k");
    dosShell();
    EXPECT_TRUE(fs::exists(dir / "ran"));
    std::string line = rowText(2);
    const std::string before = "approximately ", after = " kbytes available.";
    ASSERT_EQ(line.substr(0, before.size()), before);
    // Guarantees at least one character between the two texts and keeps the unsigned subtractions
    // below from wrapping. For 523776 the line has 38 characters, and 38 - 14 - 18 leaves the 6
    // digits.
    ASSERT_GT(line.size(), before.size() + after.size());
    EXPECT_EQ(line.substr(line.size() - after.size()), after);
    std::string number = line.substr(before.size(), line.size() - before.size() - after.size());
    EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << line;
    expectNearAvailable(std::stoull(number));
    EXPECT_EQ(rowText(3), "Type exit to return to program...");
    EXPECT_EQ(readKey(), 'k');   // no key was awaited
}

TEST_F(Shell, DosShellShowsAStartFailure)
{
    resetConsoleForTest();
    setenv("COMSPEC", path("missing").c_str(), 1);
    typeKeys("abz");
    dosShell();
    // An empty command normally skips this wait; the failed start brings it in after the phase 1
    // lines. It takes 'a', and the second wait, below the error text, takes 'b'.
    EXPECT_EQ(rowText(4), "Press any key to continue...");
    EXPECT_EQ(rowText(5), "DOS error code #2");
    EXPECT_EQ(rowText(6), "Press any key to continue ...");
    EXPECT_EQ(readKey(), 'z');   // two keys were awaited
}

}  // namespace
