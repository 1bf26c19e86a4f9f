// The screen layout of the results report: three screens of the virtual console, the
// first two closed by the MORE box. The figures are those of the golden report
// (results_printed_test.cpp), so each screen row is checked against the matching part
// of the expected printed line.
#include <algorithm>

#include "building/building.h"
#include "report/results_layout.h"
#include "results_fixture.h"

namespace {

std::string trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Lines 7 .. 15 of the expected printed report are the parameter rows.
std::vector<std::string> expectedPrintedRows()
{
    std::string text =
        readWholeFile(std::string(BRAXEL_SOURCE_DIR) + "/tests/report/expected_" + programFileName + ".txt");
    std::vector<std::string> lines = reportLines(text);
    return std::vector<std::string>(lines.begin() + 6, lines.begin() + 15);
}

// Writes the odds-ratio table of the fixture's fit on a clear screen and returns the
// degrees of freedom of its summary.
int showOddsRatioScreen(double logLikelihood, double scoreStatistic, int cycles)
{
    const FitReport& report = buildFitReport(false, 0, 0, Real(logLikelihood), Real(scoreStatistic), cycles);
    clearScreen();
    writeOddsRatioTable(report);
    return report.summary.degreesOfFreedom;
}

// The MORE label "     MORE    " starts at column 67.
const std::string moreRow = std::string(71, ' ') + "MORE";

TEST(ScreenResults, EstimatesScreenListsEveryParameterWithTheConstantLast)
{
    loadUnconditionalFixture();
    clearScreen();
    writeEstimatesTable(buildFitReport(false, 0, 0, Real(-100.724), Real(30.1234), 5));
    EXPECT_EQ(rowText(1), "braxel - MULTIPLE LOGISTIC REGRESSION BY UNCONDITIONAL AND CONDITIONAL METHODS");
    EXPECT_EQ(rowText(2), "");
    EXPECT_EQ(rowText(3), "");
    EXPECT_EQ(rowText(4), "    CUTPOINT              TERM      COEFF.        S.E.     Z-SCORE     P-VALUE");
    EXPECT_EQ(rowText(5), "    --------              ----      ------        ----     -------     -------");
    std::vector<std::string> printed = expectedPrintedRows();
    for (int p = 1; p <= 9; ++p) EXPECT_EQ(rowText(5 + p), trimmed(printed[p - 1].substr(0, 78))) << "parameter " << p;
    EXPECT_EQ(rowText(16), "");
    EXPECT_NE(rowText(14).find("CONSTANT"), std::string::npos);
}

TEST(ScreenResults, OddsRatioScreenLeavesOutTheUnconditionalConstant)
{
    loadUnconditionalFixture();
    EXPECT_EQ(showOddsRatioScreen(-100.724, 30.1234, 5), 8);
    EXPECT_EQ(rowText(3), "              TERM        O.R.       LOWER       UPPER     REF.CATEG.");
    EXPECT_EQ(rowText(4), "              ----        ----       -----       -----     ----------");
    std::vector<std::string> printed = expectedPrintedRows();
    for (int p = 1; p <= 8; ++p) {
        std::string label = std::string(18 - std::min<std::size_t>(18, state.parameterLabel[p].size()), ' ') +
                            state.parameterLabel[p];
        EXPECT_EQ(rowText(4 + p), trimmed(label + printed[p - 1].substr(78))) << "parameter " << p;
    }
    EXPECT_EQ(rowText(13), "");
    EXPECT_EQ(whereY(), 13);
    EXPECT_EQ(whereX(), 1);
}

TEST(ScreenResults, OddsRatioScreenOfTheConditionalMethodShowsEveryParameter)
{
    loadConditionalFixture();
    EXPECT_EQ(showOddsRatioScreen(-40.0, 18.5, 4), 4);
    // SMOKE: exp(0.8) = 2.22554, exp(0.8 -+ 1.96 * 0.2) = 1.50384, 3.29361.
    EXPECT_EQ(rowText(5), "             SMOKE       2.226       1.504       3.294");
    EXPECT_NE(rowText(8).find("CHOL*SMOKE"), std::string::npos);
    EXPECT_EQ(rowText(9), "");
}

TEST(ScreenResults, ThreeScreensWithMoreBoxesOnTheScreenDestination)
{
    loadUnconditionalFixture();
    state.destinationName = "CON";
    typeKeys("abcZ");   // one key for each MORE box; Z must be left over
    const FitReport& report = buildFitReport(true, 1000, 3500, Real(-100.724), Real(30.1234), 5);
    writeResultsReport(report, true);
    rememberReportedFit(report);
    EXPECT_EQ(readKey(), 'Z');

    // The third screen: the closing section below two empty lines, and its MORE box.
    const std::string rows[] = {
        moreRow,
        "",
        "LOG-LIKELIHOOD (CYCLE  1) =    -117.3360",
        "LOG-LIKELIHOOD (CYCLE  5) =    -100.7240",
        "",
        "-2*MAXIMIZED LOG-LIKELIHOOD=     201.4480",
        "",
        "",
        "       TEST             STATISTIC   D.F.    P-VALUE         VARIABLES",
        "       ----             ---------   ----    -------         ---------",
        "SCORE                     30.1234      8     0.0002",
        "LIKELIHOOD RATIO          33.2240      8     0.0001",
        "",
        "",
        "CRITERIA AND MODEL-BUILDING CHARACTERISTICS:",
        "-------------------------------------------",
        "ANALYSIS (LIKELIHOOD)........   UNCONDITIONAL",
        "TOLERANCE ...................    0.0000010000",
        "CONVERGENCE .................    0.0000100000",
        "ITERATIONS ..................              15",
        "CONFIDENCE LEVEL ............             95%",
        "RECORDS IN ANALYSIS .........             189",
        "ERROR OR WARNING MESSAGES ...            NONE",
        "TIME (SECONDS) ..............           2.500",
        "",
    };
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(rowText(r), rows[r - 1]) << "row " << r;
    EXPECT_EQ(toDouble(state.previousLikelihoodRatio), toDouble(Real(2) * (Real(-100.724) - Real(-117.336))));
}

TEST(ScreenResults, FileDestinationShowsTheClosingScreenAndWaitsBeforePrinting)
{
    loadUnconditionalFixture();
    typeKeys("abcZ");   // the closing screen waits like the other two
    std::string text = printedReport(true, 1000, 3500, -100.724, 30.1234, 5);
    EXPECT_EQ(readKey(), 'Z');
    EXPECT_EQ(rowText(1), moreRow);
    EXPECT_EQ(rowText(3), "LOG-LIKELIHOOD (CYCLE  1) =    -117.3360");
    EXPECT_EQ(rowText(12), "LIKELIHOOD RATIO          33.2240      8     0.0001");
    EXPECT_NE(text.find("CRITERIA AND MODEL-BUILDING CHARACTERISTICS:"), std::string::npos);
}

// An unconditional fit of 29 terms and the constant on a screen of rows rows: P1..P29
// with coefficient p / 10 and variance 0.01, then CONSTANT.
void loadLargeFit(int rows)
{
    loadUnconditionalFixture();
    resetConsoleForTest(rows);
    std::vector<FixtureParameter> parameters;
    static std::string labels[30];
    for (int p = 1; p <= 29; ++p) {
        labels[p] = "P" + std::to_string(p);
        parameters.push_back({"SINGLE", labels[p].c_str(), 0, p / 10.0, 0.01});
    }
    parameters.push_back({"", "CONSTANT", 0, -0.5, 0.04});
    setParameters(parameters);
}

// A table page holds screen rows - 5 parameters below the repeated headings, none of
// them on row 1 under the MORE box and none scrolled away: on 25 rows the estimates of
// 30 parameters take pages of 20 and 10, the odds ratios of 29 pages of 20 and 9.
TEST(ScreenResults, TablesLongerThanTheScreenArePagedWithTheirHeadings)
{
    loadLargeFit(25);
    state.destinationName = "CON";
    typeKeys("12345Z");   // two estimates pages, two odds-ratio pages, the closing screen
    writeResultsReport(buildFitReport(true, 0, 0, Real(-90.0), Real(20.0), 4), true);
    EXPECT_EQ(readKey(), 'Z');

    clearScreen();
    const FitReport& report = buildFitReport(false, 0, 0, Real(-90.0), Real(20.0), 4);
    writeEstimatesTable(report, 1, 20);
    EXPECT_EQ(rowText(1), "braxel - MULTIPLE LOGISTIC REGRESSION BY UNCONDITIONAL AND CONDITIONAL METHODS");
    EXPECT_EQ(rowText(6).substr(0, 30), formatText("SINGLE", 12) + formatText("P1", 18));
    EXPECT_EQ(rowText(25).substr(0, 30), formatText("SINGLE", 12) + formatText("P20", 18));
    clearScreen();
    writeEstimatesTable(report, 21, 30);
    EXPECT_EQ(rowText(4), "    CUTPOINT              TERM      COEFF.        S.E.     Z-SCORE     P-VALUE");
    EXPECT_EQ(rowText(6).substr(0, 30), formatText("SINGLE", 12) + formatText("P21", 18));
    EXPECT_EQ(rowText(15).substr(12, 18), formatText("CONSTANT", 18));
    clearScreen();
    writeOddsRatioTable(report, 1, 20);
    EXPECT_EQ(rowText(1), "");
    EXPECT_EQ(rowText(3), "              TERM        O.R.       LOWER       UPPER     REF.CATEG.");
    EXPECT_EQ(rowText(24).substr(0, 18), formatText("P20", 18));
    EXPECT_EQ(whereY(), 25);

    // In 43 rows a page holds 38 parameters: one page of each table.
    loadLargeFit(43);
    state.destinationName = "CON";
    typeKeys("123Z");
    writeResultsReport(buildFitReport(true, 0, 0, Real(-90.0), Real(20.0), 4), true);
    EXPECT_EQ(readKey(), 'Z');
}

}  // namespace
