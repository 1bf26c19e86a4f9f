// The section of the additional statistics as written: its lines (figures from
// tests/estimation/reference/extended/figures.txt, the odds ratios their exponentials
// computed in R; the limits at the exact quantile of 95 %, qchisq(0.95, 1):
//   exp(c(1.4368683077, -0.2158137135, 2.5312089487)) = 4.207 0.806 12.569
//   exp(c(3.1808611611, 0.6993081642, 8.1367745386)) = 24.067 2.012 3417.876
//   exp(c(0.7672567865, -0.2659186371, 2.0930007619)) = 2.154 0.767 8.109),
// its pages on the screen and its place after the printed results.
#include <algorithm>

#include "building/building.h"
#include "estimation/extended_fixture.h"
#include "report/extended_report.h"
#include "report/report.h"
#include "support/files.h"
#include "support/keys.h"

namespace {

class ExtendedReportTest : public ExtendedFixture {
protected:
    static void loadSeparation()
    {
        load({"CASE", "EXPO", "AGE"}, "tests/estimation/reference/extended/separation.dat", 1, 0);
        setTerms({{2, 0}, {3, 0}});
    }

    // The report value, with the additional statistics, of the fit in the state.
    static const FitReport& reportOf(Real logLikelihood)
    {
        const bool extended = state.extendedReport;
        state.extendedReport = true;
        const FitReport& report = buildFitReport(false, 0, 0, logLikelihood, Real(0), 0);
        state.extendedReport = extended;
        return report;
    }

    static const FitReport& fitAndReport() { return reportOf(fit()); }

    static bool contains(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    static const std::string* lineStarting(const std::vector<std::string>& lines, const std::string& start)
    {
        for (const std::string& line : lines)
            if (line.rfind(start, 0) == 0) return &line;
        return nullptr;
    }
};

TEST_F(ExtendedReportTest, SeparationSectionShowsInfiniteLimitsAndTheFirthFit)
{
    loadSeparation();
    std::vector<std::string> lines = extendedLines(fitAndReport());
    for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
    const char* expected[] = {
        "ADDITIONAL STATISTICS",
        "NO FACTOR, NOR INTERACTION WITH MORE THAN ONE PARAMETER, IN THE MODEL.",
        "PROFILE-LIKELIHOOD CONFIDENCE LIMITS (95%):",
        "                EXPO     1.4369         ND       4.207          ND    INFINITE",
        "                 AGE    -0.2158     2.5312       0.806      12.569",
        "ND: NOT DETERMINED. INFINITE: THE LIKELIHOOD DOES NOT FALL TO THE LIMIT ON THAT",
        "ESTIMATES DIVERGE IN: EXPO",
        "PENALISED LIKELIHOOD (FIRTH) FIT:",
        "                EXPO      24.067       2.012    3417.876",
        "                 AGE       2.154       0.767       8.109",
        "PENALISED LOG-LIKELIHOOD ....         -7.6784",
        "C-STATISTIC (ROC AREA) ......          0.9000",
    };
    for (const char* line : expected) EXPECT_TRUE(contains(lines, line)) << line;
    // The Firth rows after the ordinary coefficient, which is where the fit stopped.
    const char* firth[][2] = {
        {"                EXPO", "     3.1809     1.6976     0.6993     8.1368"},
        {"                 AGE", "     0.7673     0.5854    -0.2659     2.0930"},
        {"            CONSTANT", "    -2.6784     1.5032    -6.3552    -0.1883"},
    };
    for (auto& row : firth) {
        // The second row starting so is the Firth table's (the first is the profile's).
        const std::string* line = nullptr;
        int seen = 0;
        for (const std::string& l : lines)
            if (l.rfind(row[0], 0) == 0 && ++seen == 2) line = &l;
        ASSERT_NE(line, nullptr) << row[0];
        EXPECT_EQ(line->substr(31), row[1]) << row[0];
    }
}

// A search that stops without its limit says which and why in one line under the legend,
// within the width, and the rest of the section follows as ever.
TEST_F(ExtendedReportTest, LimitNotFoundIsNamedWithItsReason)
{
    loadSeparation();
    const FitReport& x = fitAndReport();
    struct Case {
        LimitFailure failure;
        double at;
        const char* line;
    } cases[] = {
        {failedInversion, 3.1, "UPPER LIMIT OF AGE NOT FOUND: SINGULAR FIT AT 3.1000."},
        {failedReach, -250.0, "UPPER LIMIT OF AGE NOT FOUND: NOT REACHED BY -250.0000."},
        {failedTrials, 12.34567, "UPPER LIMIT OF AGE NOT FOUND: NO ROOT IN THE TRIALS (AT 12.3457)."},
    };
    for (const Case& c : cases) {
        static FitReport y;
        y = x;
        y.extendedFigures.limits[2].upper = ProfileLimit{limitNotFound, Real(0.0), c.failure, Real(c.at)};
        std::vector<std::string> lines = extendedLines(y);
        EXPECT_TRUE(contains(lines, "                 AGE    -0.2158         ND       0.806          ND   NOT FOUND"));
        EXPECT_TRUE(contains(lines, c.line)) << c.line;
        EXPECT_TRUE(contains(lines, "PENALISED LOG-LIKELIHOOD ....         -7.6784"));
        for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
    }
}

TEST_F(ExtendedReportTest, ConditionalSectionCountsTheSetsAndHasNoDiscrimination)
{
    loadSample(1);
    setTerms({{4, 0}, {6, 0}, {7, 0}});
    std::vector<std::string> lines = extendedLines(fitAndReport());
    const char* expected[] = {
        "MATCHED SETS:",
        "SETS IN ANALYSIS ............             100",
        "INFORMATIVE SETS ............             100",
        "  THEIR CASES ...............             108",
        "  THEIR CONTROLS ............             292",
        "UNINFORMATIVE SETS DROPPED ..               0",
        "LARGEST SET (RECORDS) .......               4",
        "              EXPYRS     2        0.1671    0.9198        0.1677    0.9196",
        "NONE: THE ESTIMATES CONVERGE TO A FINITE MAXIMUM.",
    };
    for (const char* line : expected) EXPECT_TRUE(contains(lines, line)) << line;
    EXPECT_EQ(lineStarting(lines, "PENALISED"), nullptr);
    EXPECT_EQ(lineStarting(lines, "C-STATISTIC"), nullptr);
    EXPECT_EQ(lineStarting(lines, "ND: NOT DETERMINED"), nullptr);
}

// On a 25-row screen the section is written in pages of 23 lines, each closed by the
// MORE box; the sentinel key after them is still unread.
TEST_F(ExtendedReportTest, ScreenPagesWaitForAKeyEach)
{
    loadSample(0);
    setTerms({{4, 0}, {3, 0}, {6, 0}, {7, 0}, {4, 7}});
    Real ll = fit();
    state.destinationName = "CON";
    const FitReport& x = reportOf(ll);
    const int count = int(extendedLines(x).size());
    const int pages = (count + 22) / 23;
    ASSERT_GE(pages, 2);
    typeKeys(std::string(std::size_t(pages), ' ') + "Z");
    writeExtendedSection(x, true);
    EXPECT_EQ(readKey(), 'Z');
    EXPECT_EQ(rowText(1).find("ADDITIONAL"), std::string::npos);
    bool last = false;
    for (int r = 1; r <= 25; ++r) last = last || rowText(r).rfind("  N, RECORDS ..", 0) == 0;
    EXPECT_TRUE(last) << "the last page shows the end of the section";
}

// With a file destination the section follows the printed results in the file, and
// the screen's last results page waits for a key before the section's pages replace
// it, each page closed by the MORE box.
TEST_F(ExtendedReportTest, FileDestinationGetsTheSectionAfterThePrintedResults)
{
    loadSample(0);
    setTerms({{4, 0}, {3, 0}, {6, 0}, {7, 0}, {4, 7}});
    std::string path = freshTestFile("extended", "report");
    state.destinationName = path;
    state.extendedReport = true;
    passRunHeader();
    FitResult out = fitSessionModel();
    ASSERT_FALSE(out.singular);
    const FitReport& x = buildFitReport(false, 0, 0, out.logLikelihood, out.scoreStatistic, out.cycles);
    const int pages = (int(extendedLines(x).size()) + 22) / 23;
    // Two results screens, then one key before the section and one for each page.
    typeKeys(std::string(std::size_t(3 + pages), ' ') + "Z");
    openForReport();
    writeResultsReport(x, true);
    closeReport();
    state.extendedReport = false;
    EXPECT_EQ(readKey(), 'Z');
    std::vector<std::string> lines = reportLines(readWholeFile(path));
    std::remove(path.c_str());
    auto time = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("TIME (SECONDS)", 0) == 0; });
    ASSERT_NE(time, lines.end());
    ASSERT_GE(lines.end() - time, 4);
    EXPECT_EQ(*(time + 1), "");
    EXPECT_EQ(*(time + 2), "ADDITIONAL STATISTICS");
    // The section ends with a blank line, before the odds ratios within levels that
    // follow on a page of their own.
    auto levels = std::find(time, lines.end(), "ODDS RATIOS WITHIN LEVELS");
    auto end = std::find_if(time, levels, [](const std::string& l) { return !l.empty() && l[0] == '\f'; });
    ASSERT_NE(end, time);
    EXPECT_EQ(*(end - 1), "");
    EXPECT_TRUE(contains(lines, "HOSMER-LEMESHOW STATISTIC ...         11.0984"));
}

// The constant alone, as automatic mode writes to a file (not shown on the screen): no
// key is read, the section goes to the file. One covariate pattern: every fitted
// probability ties, the c-statistic is 1/2 and Hosmer-Lemeshow has one group and no
// degree of freedom. The constant's limits, from R:
//   f <- glm(case ~ 1, binomial, control = glm.control(epsilon = 1e-14)); uniroot on
//   2 (logLik(f) - LL(b)) - qchisq(0.95, 1): -1.2193393523 -0.7773858067
TEST_F(ExtendedReportTest, ConstantAloneWrittenWithoutTheScreen)
{
    loadSample(0);
    setTerms({});
    Real ll = fit();
    std::string path = freshTestFile("extended", "constant");
    state.destinationName = path;
    passRunHeader();
    typeKeys("Z");
    openForReport();
    writeExtendedSection(reportOf(ll), false);
    closeReport();
    EXPECT_EQ(readKey(), 'Z');
    std::vector<std::string> lines = reportLines(readWholeFile(path));
    std::remove(path.c_str());
    const char* expected[] = {
        "ADDITIONAL STATISTICS",
        "            CONSTANT    -1.2193    -0.7774",
        "C-STATISTIC (ROC AREA) ......          0.5000",
        "  GROUPS ....................               1",
        "  D.F. ......................       UNDEFINED",
        "  P-VALUE ...................       UNDEFINED",
        "NOT INFORMATIVE: THE MODEL IS SATURATED (1 COVARIATE PATTERN, 1 PARAMETER),",
    };
    for (const char* line : expected) EXPECT_TRUE(contains(lines, line)) << line;
}

// Hosmer-Lemeshow of a saturated model (SMOKE AGEGRP SMOKE*AGEGRP, U3 of figures.txt: 0
// on 6 groups, 8 patterns for 8 parameters) has no P-value, and says why; a model with
// more patterns than parameters (SMOKE AGEGRP, U2: 1.7512 on 4 D.F., P 0.7814) keeps its
// P-value and has no note.
TEST_F(ExtendedReportTest, SaturatedModelHasNoHosmerLemeshowPValue)
{
    loadSample(0);
    setTerms({{4, 0}, {3, 0}, {4, 3}});
    std::vector<std::string> lines = extendedLines(fitAndReport());
    for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
    const char* expected[] = {
        "HOSMER-LEMESHOW STATISTIC ...          0.0000",
        "  GROUPS ....................               6",
        "  D.F. ......................               4",
        "  P-VALUE ................... NOT INFORMATIVE",
        "NOT INFORMATIVE: THE MODEL IS SATURATED (8 COVARIATE PATTERNS, 8 PARAMETERS),",
        "EVERY FITTED PROBABILITY IS THE OBSERVED PROPORTION OF CASES OF ITS PATTERN.",
    };
    for (const char* line : expected) EXPECT_TRUE(contains(lines, line)) << line;

    setTerms({{4, 0}, {3, 0}});
    lines = extendedLines(fitAndReport());
    EXPECT_TRUE(contains(lines, "  P-VALUE ...................          0.7814"));
    EXPECT_EQ(lineStarting(lines, "NOT INFORMATIVE"), nullptr);
}

}  // namespace
