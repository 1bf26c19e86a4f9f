// The section of odds ratios within levels and tests for trend, written after the
// results report: its printed layout for one fit, its absence without the additional
// statistics, the screen paging of a long table, and the rows of undetermined limits.
// The figures of the printed layout are R's (tests/estimation/reference/effects/
// figures.txt, BSR and BTI, the limits at the exact quantile qnorm(0.975)): smoking
// within each race in birthwt AGE SMOKE RACE SMOKE*RACE, and the trend of RACE with
// SMOKE*RACE taking the score too: the trend of RACE at SMOKE = 0, its departure on 2
// degrees of freedom, 1 from RACE's own term (3 categories less the trend) and 1 from
// SMOKE*RACE (2 parameters less SMOKE times the score). R's upper limit in race 1,
// 17.2885120, lies 1.2e-5 above the rounding half; the program's, 17.2884956, from its
// standard error 0.6057162 (R's 0.6057166; the program's covariance is the inverse
// information of its last cycle, before that cycle's step), below it: 17.288 is printed.
#include <algorithm>
#include <cstdlib>

#include "building/building.h"
#include "estimation/effects_fixture.h"
#include "support/files.h"

namespace {

class Section : public EffectsFixture {
protected:
    void TearDown() override
    {
        state.extendedReport = false;
        EffectsFixture::TearDown();
    }

    static inline const FitReport* lastReport = nullptr;   // the value of the last printedReport

    // The section alone, from the effect modification figures of the fit in the state.
    static void writeSection(Real logLikelihood)
    {
        static FitReport report;
        computeEffectModification(report, logLikelihood);
        writeEffectModificationSection(report);
    }

    // The file destination's text of writeResultsReport (printed layout only), page
    // headers masked.
    static std::string printedReport(Real logLikelihood)
    {
        passRunHeader();
        state.pageNumber = 6;   // past the run header
        std::string path = freshTestFile("effects-", "section");
        state.destinationName = path;
        openForReport();
        lastReport = &buildFitReport(false, 0, 0, logLikelihood, Real(0), 4);
        writeResultsReport(*lastReport, false);
        closeReport();
        std::string text = readWholeFile(path);
        std::remove(path.c_str());
        state.destinationName = "CON";
        return maskPageHeaders(text);
    }

    static Real fitBirthwt()
    {
        return fit(birthwt, {{4, {1.5, 2.5}, 1}}, {{2, 0}, {5, 0}, {4, 0}, {5, 4}});
    }
};

const char* const expectedSection[] = {
    "<FF><SI>",
    "braxel - MULTIPLE LOGISTIC REGRESSION BY UNCONDITIONAL AND CONDITIONAL METHODS  -   <DATE>   <TIME>   Page",
    "",
    "",
    "ODDS RATIOS WITHIN LEVELS",
    "-------------------------",
    "",
    "SMOKE*RACE: SMOKE PER UNIT WITHIN EACH LEVEL OF RACE",
    "              LEVEL      COEFF.        S.E.        O.R.       LOWER       UPPER",
    "              -----      ------        ----        ----       -----       -----",
    "            RACE(1)      1.6629      0.6057       5.274       1.609      17.288",
    "            RACE(2)      1.3263      0.8577       3.767       0.701      20.235",
    "            RACE(3)      0.2280      0.6509       1.256       0.351       4.498",
    "",
    "TEST FOR TREND",
    "--------------",
    "EACH FACTOR REPLACED BY ONE VARIABLE HOLDING 0, 1, 2, ... OVER ITS CATEGORIES",
    "",
    "    FACTOR     COEFF.       S.E.    P-VALUE        O.R.       LOWER       UPPER",
    "    ------     ------       ----    -------        ----       -----       -----",
    "      RACE     0.7602     0.2783     0.0063       2.139       1.240       3.690",
    "RACE: TREND AT SMOKE = 0; DEPARTURE D.F. 2 = 1 (RACE) + 1 (SMOKE*RACE)",
    "",
    "DEPARTURE FROM LINEAR TREND (LIKELIHOOD RATIO AGAINST THE DESIGN VARIABLES)",
    "    FACTOR   STATISTIC   D.F.    P-VALUE",
    "    ------   ---------   ----    -------",
    "      RACE      2.2446      2     0.3255",
};

TEST_F(Section, PrintedAfterTheResultsWhenAskedFor)
{
    Real ll = fitBirthwt();
    std::string classic = printedReport(ll);
    EXPECT_EQ(classic.find("ODDS RATIOS WITHIN LEVELS"), std::string::npos);

    state.extendedReport = true;
    std::string extended = printedReport(ll);
    // The results report itself is unchanged; the section ends the additional
    // statistics on a page of its own.
    ASSERT_EQ(extended.substr(0, classic.size()), classic);
    std::vector<std::string> lines = reportLines(extended.substr(classic.size()));
    // The forest plot of the fit comes first, on a page of its own.
    auto section = std::find(lines.begin(), lines.end(), "ODDS RATIOS WITHIN LEVELS");
    ASSERT_GE(section - lines.begin(), 4);
    lines.erase(lines.begin(), section - 4);
    for (std::string& l : lines) l = l.substr(0, l.find("   Page") == std::string::npos ? l.size() : l.find("   Page") + 7);
    ASSERT_GE(lines.size(), std::size(expectedSection));
    lines.erase(lines.begin(), lines.end() - std::ptrdiff_t(std::size(expectedSection)));
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expectedSection[i]) << "line " << i + 1;
    // The fit is the same after the refit of the trend.
    EXPECT_EQ(printedReport(ll), extended);

    state.extendedReport = false;
    EXPECT_EQ(printedReport(ll), classic);
}

TEST_F(Section, NothingForAModelWithoutInteractionOrFactor)
{
    Real ll = fit(birthwt, {}, {{2, 0}, {5, 0}});
    std::string classic = printedReport(ll);
    state.extendedReport = true;
    std::string extended = printedReport(ll);
    EXPECT_EQ(extended.find("ODDS RATIOS WITHIN LEVELS"), std::string::npos);
    EXPECT_EQ(extended.find("TEST FOR TREND"), std::string::npos);
}

// A factor in two interactions: its trend is at the reference of both, the note names
// each term's share (AGEGRP 3 less 1, AGEGRP*SMOKE and AGEGRP*CHOL 3 less 1 each; 11
// parameters against 5) and continues on a second line, indented, within 79 columns.
// A factor alone has no note.
TEST_F(Section, TrendNoteOfAFactorInTwoInteractionsWraps)
{
    Real ll = fit(casectl, {{3, {1.5, 2.5, 3.5}, 1}}, {{3, 0}, {4, 0}, {6, 0}, {3, 4}, {3, 6}});
    state.extendedReport = true;
    std::vector<std::string> lines = reportLines(printedReport(ll));
    auto at = std::find(lines.begin(), lines.end(),
                        "AGEGRP: TREND AT SMOKE = 0, CHOL = 0; DEPARTURE D.F. 6 = 2 (AGEGRP) +");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(at[-1].substr(0, 10), "    AGEGRP");
    EXPECT_EQ(at[1], "  2 (AGEGRP*SMOKE) + 2 (AGEGRP*CHOL)");
    EXPECT_EQ(lastReport->trends.tests[1].departureDegrees, 6);

    ll = fit(casectl, {{3, {1.5, 2.5, 3.5}, 1}}, {{3, 0}, {4, 0}});
    lines = reportLines(printedReport(ll));
    auto row = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("    AGEGRP ", 0) == 0; });
    ASSERT_NE(row, lines.end());
    EXPECT_EQ(row[1], "");
}

// A refit stopped by the cycle limit is named below the trend table.
TEST_F(Section, TrendModelAtTheCycleLimitIsNamed)
{
    Real ll = fit(birthwt, {{4, {1.5, 2.5}, 1}}, {{2, 0}, {5, 0}, {4, 0}});
    state.extendedReport = true;
    std::vector<std::string> converged = reportLines(printedReport(ll));
    state.maxIterations = 2;
    std::vector<std::string> stopped = reportLines(printedReport(ll));
    const std::string note = "NO CONVERGENCE IN THE TREND MODEL OF RACE";
    EXPECT_EQ(std::count(converged.begin(), converged.end(), note), 0);
    auto at = std::find(stopped.begin(), stopped.end(), note);
    ASSERT_NE(at, stopped.end());
    EXPECT_EQ(at[-1].substr(0, 10), "      RACE");
}

// A table longer than the screen continues after the MORE box below its heading again.
TEST_F(Section, LongTableRepeatsItsHeadingOnTheNextScreen)
{
    nameVariables({"CASE", "A", "B"});
    state.outcomeVariable = 1;
    state.analysisMethod = methodUnconditional;
    makeFactor(2, {1, 2, 3, 4}, 1);      // 5 categories
    makeFactor(3, {1, 2, 3, 4, 5}, 1);   // 6 categories: 30 combinations
    setTerms({{2, 3}});
    for (int p = 1; p <= state.parameterCount; ++p) {
        state.coefficients[p] = Cell(0.01 * p);
        state.covariance[packedIndex(p, p)] = Real(0.04);
    }
    typeKeys("  ");   // the two MORE boxes
    clearScreen();
    writeSection(Real(0));
    EXPECT_EQ(rowText(1), std::string(71, ' ') + "MORE");
    EXPECT_EQ(rowText(2), "A*B: EACH COMBINATION AGAINST A(1) AND B(1)");
    EXPECT_EQ(rowText(3), "             LEVELS      COEFF.        S.E.        O.R.       LOWER       UPPER");
    EXPECT_EQ(rowText(4), "             ------      ------        ----        ----       -----       -----");
    // 24 lines on the first screen: 2 empty, 2 of heading, 1 empty, 3 of table heading
    // and 16 rows, A(1)B(1) to A(3)B(4); the other 14 follow the heading here.
    EXPECT_EQ(rowText(5), "           A(3)B(5)      0.0900      0.2000       1.094       0.739       1.619");
    EXPECT_EQ(rowText(18), "           A(5)B(6)      0.2000      0.2000       1.221       0.825       1.808");
    EXPECT_EQ(rowText(19), "");
}

// A title stays with its table. SMOKE RACE SMOKE*AGE, AGE in three groups without a term
// of its own (so no trend and no note for it): the departure block fills the last five
// rows of the first screen exactly (24 lines), title and heading with its row.
TEST_F(Section, TitlesStayWithTheirTables)
{
    Real ll = fit(birthwt, {{4, {1.5, 2.5}, 1}, {2, {19.5, 24.5}, 1}}, {{5, 0}, {4, 0}, {5, 2}});
    typeKeys(" ");
    clearScreen();
    writeSection(ll);
    EXPECT_EQ(rowText(1), std::string(71, ' ') + "MORE");
    EXPECT_EQ(rowText(3), "ODDS RATIOS WITHIN LEVELS");
    EXPECT_EQ(rowText(6), "SMOKE*AGE: SMOKE PER UNIT WITHIN EACH LEVEL OF AGE");
    EXPECT_EQ(rowText(21), "DEPARTURE FROM LINEAR TREND (LIKELIHOOD RATIO AGAINST THE DESIGN VARIABLES)");
    EXPECT_EQ(rowText(22), "    FACTOR   STATISTIC   D.F.    P-VALUE");
    EXPECT_EQ(rowText(24).substr(0, 10), "      RACE");

    // RACE in SMOKE*RACE: the note under the trend table is one line more, and the block
    // goes to the next screen, whole.
    ll = fitBirthwt();
    typeKeys("  ");
    clearScreen();
    writeSection(ll);
    EXPECT_EQ(rowText(3), "DEPARTURE FROM LINEAR TREND (LIKELIHOOD RATIO AGAINST THE DESIGN VARIABLES)");
    EXPECT_EQ(rowText(4), "    FACTOR   STATISTIC   D.F.    P-VALUE");
    EXPECT_EQ(rowText(6), "      RACE      2.2446      2     0.3255");
}

// A limit beyond the bounded exponential shows "ND"; a sum whose variance is not
// positive (here V11 + V22 + 2 V21 = 0) has no standard error or limits.
TEST_F(Section, UndeterminedLimits)
{
    nameVariables({"CASE", "X", "F"});
    state.outcomeVariable = 1;
    state.analysisMethod = methodUnconditional;
    makeFactor(3, {1}, 1);
    setTerms({{2, 0}, {2, 3}});
    state.coefficients[1] = Cell(expUpperBound - 0.5);
    state.coefficients[2] = Cell(-expUpperBound);
    state.covariance[packedIndex(1, 1)] = Real(1.0);
    state.covariance[packedIndex(2, 1)] = Real(-1.0);
    state.covariance[packedIndex(2, 2)] = Real(1.0);
    typeKeys(" ");
    clearScreen();
    writeSection(Real(0));
    std::string first = rowText(9), second = rowText(10);
    EXPECT_EQ(first.substr(0, 19), "               F(1)");
    EXPECT_EQ(first.substr(67), "          ND");
    EXPECT_EQ(second.substr(0, 31), "               F(2)     -0.5000");
    EXPECT_EQ(second.substr(31, 12), "   UNDEFINED");
    EXPECT_EQ(second.substr(43), "       0.607   UNDEFINED   UNDEFINED");
}

}  // namespace
