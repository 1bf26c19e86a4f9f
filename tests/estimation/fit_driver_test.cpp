// The fit driver on the screen and in the report: the cycle list, the error reports of a
// fit that cannot be completed, and the hand-over to the results report.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "building/building.h"
#include "estimation/fit_fixture.h"
#include "support/files.h"
#include "report/report.h"

namespace {

class FitDriver : public FitFixture {
protected:
    // CASE X Y: eight cases below nine controls in X, so the estimates never settle.
    void makeSeparated()
    {
        std::vector<std::vector<double>> recs;
        for (int r = 1; r <= 17; ++r) recs.push_back({r <= 8 ? 1.0 : 0.0, double(r), double(r % 3)});
        makeDataset({"CASE", "X", "Y"}, recs);
        state.outcomeVariable = 1;
        state.analysisMethod = methodUnconditional;
    }

    static std::string fileText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string tempFile(const char* name)
    {
        std::string path = testFolder() + "/" + name;
        std::remove(path.c_str());
        return path;
    }
};

// The terms and the heading, then one line per cycle; past row 24 the list starts again
// below a fresh heading.
TEST_F(FitDriver, CycleListRestartsBelowAFreshHeading)
{
    makeSeparated();
    setTerms({{2, 0}, {2, 3}});
    state.maxIterations = 30;
    FitResult out = iterateFitShowingCycles();
    ASSERT_EQ(out.cycles, 30);
    EXPECT_EQ(rowText(5), "X X*Y");
    EXPECT_EQ(rowText(6), "CYCLE    LOG-LIKELIHOOD");
    EXPECT_EQ(rowText(7).substr(0, 4), "  19");
    EXPECT_EQ(rowText(18).substr(0, 4), "  30");
    EXPECT_EQ(rowText(18).size(), 24u);   // I(4) and F(20,10)
    EXPECT_EQ(rowText(19), "");
}

TEST_F(FitDriver, FirstCyclesOnTheScreen)
{
    makeDataset({"CASE", "X"}, {{1, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}});
    state.outcomeVariable = 1;
    setTerms({});
    iterateFitShowingCycles();
    // 3 ln 0.3 + 7 ln 0.7 = -6.108643020549: I(4), F(20,10); the tenth decimal is
    // beyond the working precision of braxel-soft's sums.
    EXPECT_EQ(rowText(7).substr(0, 22), "   1       -6.10864302");
    EXPECT_EQ(rowText(7).size(), 24u);
    if (!softBuild) {
        EXPECT_EQ(rowText(7), "   1       -6.1086430205");
    }
    EXPECT_EQ(rowText(8), "");
}

// Identical columns: on the console the error follows the cycles, with a beep and a key;
// previousParameterCount keeps the value of the last reported fit.
TEST_F(FitDriver, SingularMatrixReportOnTheConsole)
{
    makeSeparated();
    for (int r = 1; r <= 17; ++r) cellAt(r, 3) = cellAt(r, 2);
    setTerms({{2, 0}, {3, 0}});
    state.previousParameterCount = 7;
    typeKeys("x");
    fitModel(true);
    EXPECT_EQ(rowText(7).substr(0, 4), "   1");
    EXPECT_EQ(rowText(10), "X Y");
    EXPECT_EQ(rowText(11), "ERROR: SINGULAR MATRIX.");
    EXPECT_EQ(rowText(12), "PARAMETER Y IS A LINEAR COMBINATION OF THE PARAMETERS BEFORE IT.");
    EXPECT_EQ(state.previousParameterCount, 7);
}

// No records, no cases or no controls: no cycle runs and the reason is given in the same
// form.
TEST_F(FitDriver, UnconditionalFitNeedsCasesAndControls)
{
    struct Case { std::vector<std::vector<double>> records; const char* message; } cases[] = {
        {{}, "ERROR: NO RECORDS IN ANALYSIS."},
        {{{0, 1}, {0, 2}, {0, 3}}, "ERROR: NO CASES IN ANALYSIS."},
        {{{1, 1}, {1, 2}}, "ERROR: NO CONTROLS IN ANALYSIS."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        resetConsoleForTest();
        makeDataset({"CASE", "X"}, c.records);
        state.outcomeVariable = 1;
        setTerms({{2, 0}});
        typeKeys("x");
        fitModel(true);
        EXPECT_EQ(rowText(7), "");
        EXPECT_EQ(rowText(8), "");
        EXPECT_EQ(rowText(9), "X");
        EXPECT_EQ(rowText(10), c.message);
        EXPECT_EQ(int(state.parameterCount), 1);   // no constant was appended
    }
}

// With a file destination the error report follows a page header in the file.
TEST_F(FitDriver, SingularMatrixReportInAFile)
{
    makeSeparated();
    for (int r = 1; r <= 17; ++r) cellAt(r, 3) = cellAt(r, 2);
    setTerms({{2, 0}, {3, 0}});
    std::string path = tempFile("singular.txt");
    state.destinationName = path;
    openForReport();
    fitModel(true);
    closeReport();
    std::string text = fileText(path);
    EXPECT_NE(text.find("Page"), std::string::npos);
    EXPECT_NE(text.find("\r\n\r\n\r\nX Y \r\nERROR: SINGULAR MATRIX. \r\n"), std::string::npos) << text;
}

// A completed fit reaches the results report and becomes the previous model.
TEST_F(FitDriver, CompletedFitIsReported)
{
    makeDataset({"CASE", "X"}, {{1, 1}, {0, 2}, {1, 3}, {0, 2}, {0, 5}, {1, 1}, {0, 4}, {1, 6}, {0, 3}, {0, 2}});
    state.outcomeVariable = 1;
    setTerms({{2, 0}});
    std::string path = tempFile("fit.txt");
    state.destinationName = path;
    openForReport();
    fitModel(false);
    closeReport();
    EXPECT_EQ(state.previousParameterCount, 2);
    std::string text = fileText(path);
    EXPECT_NE(text.find("CONSTANT"), std::string::npos);
    EXPECT_NE(text.find("LOG-LIKELIHOOD (CYCLE  1) ="), std::string::npos);
}

// The bounded exponential: e^x inside its bounds, 0 below the lower one, the overflow
// value 1e30 above the upper one (also at 800, beyond the range of a double, where the
// working real is a double); the odds-ratio limits are e^(b -+ z se).
TEST(BoundedExp, BoundsAndLimits)
{
    resetAnalysisState(true);
    const double upper = expUpperBound, lower = expLowerBound;
    struct Case { double x, expected, relTol; } cases[] = {
        {0.0, 1.0, 0},
        {1.0, 2.718281828459045, 1e-11},
        {-2.5, 0.0820849986238988, 1e-11},
        {lower - 1, 0.0, 0},
        {upper + 1, 1.0e30, 1e-11},
        {80.0, 5.540622384393510e34, 1e-11},   // inside the range of both builds
    };
    for (const Case& c : cases) {
        double got = toDouble(boundedExp(Real(c.x)));
        EXPECT_NEAR(got, c.expected, c.relTol * c.expected) << c.x;
    }
    // Beyond the double range but inside the bounds of braxel87: the overflow value.
    if (!softBuild) {
        EXPECT_EQ(toDouble(boundedExp(Real(800.0))), 1.0e30);
    }
    // Limits at z = 1.96: e^(0.5 + 0.196) and e^(0.5 - 0.196).
    EXPECT_NEAR(toDouble(upperOddsLimit(Real(0.5), Real(0.1), Real(1.96))), 2.0057137852037, 1e-9);
    EXPECT_NEAR(toDouble(lowerOddsLimit(Real(0.5), Real(0.1), Real(1.96))), 1.3552690560897, 1e-9);
}

}  // namespace
