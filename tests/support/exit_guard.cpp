// A test that ends the whole program (the program's own exit paths call exit) would
// otherwise leave its test program with status 0, which ctest counts as a pass. While
// a test runs, an exit outside a death test's child process fails the test program.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

std::string runningTest;   // "Suite.Name" while a test runs, empty between tests

void failIfInsideATest()
{
    if (runningTest.empty() || testing::internal::InDeathTestChild()) return;
    std::fprintf(stderr, "\n%s ended the test program before it finished\n", runningTest.c_str());
    std::fflush(stderr);
    _exit(1);
}

class ExitGuard : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& info) override
    {
        runningTest = std::string(info.test_suite_name()) + "." + info.name();
    }
    void OnTestEnd(const testing::TestInfo&) override { runningTest.clear(); }
};

const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ExitGuard);
    std::atexit(failIfInsideATest);
    return true;
}();

}  // namespace
