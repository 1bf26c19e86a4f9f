// The printed layout of the results report, written to a file destination.
//
// Hand calculation of the golden fixture (loadUnconditionalFixture), z = 1.96; P is
// 2 * (1 - Phi(|Z|)), odds ratios and limits are exp(b), exp(b -+ 1.96 SE):
//
//   term         b        var     SE      Z        P        O.R.        LOWER        UPPER
//   AGE          0.05     0.0004  0.02    2.5      0.01242  1.05127     1.01086      1.09330
//   RACE(2)     -1.2      0.25    0.5    -2.4      0.01640  0.30119     0.11304      0.80252
//   RACE(3)      3.0      16      4       0.75     0.45325  20.08554    0.00791      51021.378
//   AGE*RACE(2)  0.3      0.09    0.3     1.0      0.31731  1.34986     (INTER.)     (INTER.)
//   SMOKE       20.0      0.01    0.1   200        0        4.85165e8   3.98812e8    5.90217e8
//   LWT         -9.0      0.01    0.1   -90        0        1.23410e-4  1.01444e-4   1.50131e-4
//   PTL(2)       2.0      1e6     1000    0.002    0.99840  7.38906     exp(-1958)=0 exp(1962): ND
//   HT           0.7      0       undefined                 2.01375     undefined    undefined
//   CONSTANT    -0.8473   0.04    0.2    -4.2365   0.0000227
//
//   -2 LL = 201.448; LR = 2 (-100.724 + 117.336) = 33.224 on 8 df (9 parameters less the
//   constant). For even df the chi-square tail is exp(-x/2) * sum_{i<df/2} (x/2)^i / i!:
//   Q(33.224; 8) = 0.0000561 -> 0.0001, Q(30.1234; 8) = 0.000201 -> 0.0002.
//   Time (3500 - 1000) / 1000 = 2.500 s.
//
// Scientific figures fill 12 columns: 4 significant digits and a 4-digit exponent in
// braxel87, 6 digits and a 2-digit exponent in braxel-soft (two expected files).
#include <cmath>

#include "cases/cases.h"
#include "results_fixture.h"

namespace {

// Masks the date and time of the page header and shows the form feed and shift-in.
std::string maskedReport(const std::string& text)
{
    std::string out;
    for (const std::string& line : reportLines(text)) out += line + "\n";
    return maskPageHeaders(out);
}

TEST(PrintedResults, GoldenUnconditionalReport)
{
    loadUnconditionalFixture();
    std::string text = printedReport(false, 1000, 3500, -100.724, 30.1234, 5);

    // Every line ends with CR LF.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at byte " << i;
    }

    std::string expected =
        readWholeFile(std::string(BRAXEL_SOURCE_DIR) + "/tests/report/expected_" + programFileName + ".txt");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(maskedReport(text), expected);

    // Nothing went to the screen, and the statistic is kept for the next addition test.
    EXPECT_EQ(rowText(1), "");
    EXPECT_NEAR(toDouble(state.previousLikelihoodRatio), 33.224, 1e-9);
    EXPECT_EQ(state.pageNumber, 7);
}

// Conditional fit extended by AGEGRP and CHOL*SMOKE (loadConditionalFixture):
//   LR = 2 (-40 + 50) = 20 on 4 df: Q = exp(-10) (1 + 10) = 0.000499 -> 0.0005;
//   score 18.5 on 4 df: exp(-9.25) (1 + 9.25) = 0.000985 -> 0.0010;
//   addition LR 20 - 5 = 15 on 4 - 1 = 3 df: Q(15; 3) = erfc(sqrt(7.5)) +
//   sqrt(30 / pi) exp(-7.5) = 0.001817 -> 0.0018.
//   SMOKE: b 0.8, SE 0.2, Z 4, P 2 (1 - Phi(4)) = 0.0000633 -> 0.0001,
//   O.R. exp(0.8) = 2.22554, limits exp(0.408) = 1.50384, exp(1.192) = 3.29361.
TEST(PrintedResults, ConditionalAdditionAndNoConvergence)
{
    loadConditionalFixture();
    state.maxIterations = 15;
    std::vector<std::string> lines = reportLines(printedReport(false, 0, 120, -40.0, 18.5, 15));

    // All four rows carry odds-ratio columns: no constant in the conditional method.
    EXPECT_TRUE(hasLine(lines, "      SINGLE             SMOKE      0.8000      0.2000      4.0000      0.0001"
                               "       2.226       1.504       3.294"));
    int rows = 0;
    for (const std::string& l : lines) {
        std::string level = l.substr(0, 12);
        if (level == "      SINGLE" || level == "        1.00" || level == "        2.00") {
            ++rows;
            EXPECT_GE(l.size(), 114u) << l;
        }
    }
    EXPECT_EQ(rows, 4);

    EXPECT_TRUE(hasLine(lines, "SCORE                     18.5000      4     0.0010"));
    EXPECT_TRUE(hasLine(lines, "LIKELIHOOD RATIO          20.0000      4     0.0005"));
    // The added terms in 9-column slots, the interaction as first*second.
    EXPECT_TRUE(hasLine(lines, "LIKELIHOOD RATIO          15.0000      3     0.0018   AGEGRP     CHOL*SMOKE"));
    EXPECT_TRUE(hasLine(lines, "ANALYSIS (LIKELIHOOD)........     CONDITIONAL"));
    EXPECT_TRUE(hasLine(lines, "RECORDS IN ANALYSIS .........             400"));
    EXPECT_TRUE(hasLine(lines, "ERROR OR WARNING MESSAGES ...  NO CONVERGENCE"));
    EXPECT_TRUE(hasLine(lines, "TIME (SECONDS) ..............           0.120"));

    // The addition line is followed by exactly one empty line.
    for (std::size_t i = 0; i + 2 < lines.size(); ++i)
        if (lines[i].find("CHOL*SMOKE") != std::string::npos && lines[i].find("LIKELIHOOD") == 0) {
            EXPECT_EQ(lines[i + 1], "");
            EXPECT_EQ(lines[i + 2], "CRITERIA AND MODEL-BUILDING CHARACTERISTICS:");
        }
    EXPECT_NEAR(toDouble(state.previousLikelihoodRatio), 20.0, 1e-9);
}

// Lines of the closing section that depend on the cycle limit, the clock and the
// degrees of freedom, one case per row.
struct ClosingCase {
    const char* name;
    int maxIterations;
    int cycles;
    std::int32_t startMillis, endMillis;
    int extraParameters;       // parameters added to the golden fixture (df > 30)
    double previousRatio;      // for the addition test
    bool emptyTerms;           // terms AGE RACE SMOKE*RACE with RACE a factor of one
                               // category: RACE and SMOKE*RACE give no parameter
    const char* wantedLine;    // the line, or its start
};

TEST(PrintedResults, ClosingSectionCases)
{
    const ClosingCase cases[] = {
        {"limit reached", 5, 5, 0, 0, 0, 0, false, "ERROR OR WARNING MESSAGES ...  NO CONVERGENCE"},
        {"limit 1, one cycle", 1, 1, 0, 0, 0, 0, false, "ERROR OR WARNING MESSAGES ...  NO CONVERGENCE"},
        {"limit 0, one cycle", 0, 1, 0, 0, 0, 0, false, "ERROR OR WARNING MESSAGES ...            NONE"},
        {"limit setting shown", 0, 1, 0, 0, 0, 0, false, "ITERATIONS ..................               0"},
        {"cycles in 2 columns", 15, 12, 0, 0, 0, 0, false, "LOG-LIKELIHOOD (CYCLE 12) =    -100.7240"},
        // 23:59:59.00 to 00:00:01.50 is 2.5 seconds, not a negative time.
        {"across midnight", 15, 5, 86399000, 1500, 0, 0, false, "TIME (SECONDS) ..............           2.500"},
        // 9 + 23 parameters, the constant not tested: 31 df.
        {"31 df, score", 15, 5, 0, 0, 23, 0, false, "SCORE                     30.1234     31 "},
        {"31 df, ratio", 15, 5, 0, 0, 23, 0, false, "LIKELIHOOD RATIO          33.2240     31 "},
        // An addition that lowered the statistic: the negative statistic's error value.
        {"negative addition", 15, 5, 0, 0, 0, 40.0, false, "LIKELIHOOD RATIO          -6.7760      9    -3.0000"},
        {"term without parameters", 15, 5, 0, 0, 0, 0, true,
         "ERROR OR WARNING MESSAGES ...  NO PARAMETERS: RACE SMOKE*RACE"},
        {"and no convergence", 5, 5, 0, 0, 0, 0, true,
         "ERROR OR WARNING MESSAGES ...  NO CONVERGENCE; NO PARAMETERS: RACE SMOKE*RACE"},
    };
    for (const ClosingCase& c : cases) {
        loadUnconditionalFixture();
        state.maxIterations = std::int16_t(c.maxIterations);
        // Extra parameters go before the constant, which stays last.
        int constant = state.parameterCount;
        for (int k = 0; k < c.extraParameters; ++k) {
            int p = constant + k;
            state.parameterLabel[p] = "X" + std::to_string(k);
            state.parameterCutpointLabel[p] = "SINGLE";
            state.coefficients[p] = Cell(0.0);
            state.covariance[packedIndex(p, p)] = Cell(1.0);
        }
        if (c.extraParameters > 0) {
            int last = constant + c.extraParameters;
            state.parameterCount = std::uint16_t(last);
            state.parameterLabel[last] = "CONSTANT";
            state.parameterCutpointLabel[last] = "";
            state.coefficients[last] = Cell(-0.8473);
            state.covariance[packedIndex(last, last)] = Cell(0.04);
        }
        if (c.emptyTerms) {
            // Only the terms: the fixture's parameters stay as they are.
            state.categoryCount[3] = 1;
            state.termCount = 3;
            const int first[] = {0, 2, 3, 4}, second[] = {0, 0, 0, 3};
            for (int t = 1; t <= 3; ++t) {
                state.termFirstVariable[t] = std::uint8_t(first[t]);
                state.termSecondVariable[t] = std::uint8_t(second[t]);
            }
            deriveTermKinds();
        }
        if (c.previousRatio != 0) {
            state.extendingModel = true;
            state.previousLikelihoodRatio = Real(c.previousRatio);
            state.previousTermCount = 0;
        }
        std::vector<std::string> lines =
            reportLines(printedReport(false, c.startMillis, c.endMillis, -100.724, 30.1234, c.cycles));
        EXPECT_TRUE(hasLineStarting(lines, c.wantedLine)) << c.name << ": no line \"" << c.wantedLine << "\"";
    }
}

// Starts the run's first page on destination: the run header is written ahead of it
// unless the destination is the screen.
void startRun(const std::string& destination)
{
    state.pageNumber = 0;
    state.destinationName = destination;
    openForReport();
    startPage();
    closeReport();
    state.pageNumber = 6;
}

// A selection or missing code made after the run header was printed is written at the
// top of the next printed results report, once; before the run header (which shows the
// selection then in force) nothing is noted. A reload leaves no operand behind and is
// noted itself.
TEST(PrintedResults, ChangesAfterTheRunHeaderOpenTheNextReport)
{
    loadUnconditionalFixture();
    makeRows(7, 4);
    const double ages[] = {30, 45, 50, 20};
    for (int r = 1; r <= 4; ++r) cellAt(r, 2) = Cell(ages[r - 1]);
    auto select = [](const std::string& keys) {
        typeKeys(keys);
        selectCases();
    };

    startRun("CON");   // no run header yet
    state.recordCount = 4;
    select("AGE\r40\r3 ");
    setMissingValue(4, 9.0);
    clearMissingValue(4);
    state.recordCount = 189;
    std::vector<std::string> lines = reportLines(printedReport(false, 0, 0, -100.724, 30.1234, 5));
    EXPECT_FALSE(hasLine(lines, "CHANGES SINCE THE LAST PRINTED REPORT"));

    const std::string run = freshTestFile("", "run");
    startRun(run);
    std::remove(run.c_str());
    state.recordCount = 4;
    select("AGE\r40\r3 ");     // AGE >= 40: records of 45 and 50
    select("AGE\r50\r2 ");     // AGE <> 50: 45 left
    setMissingValue(4, 9.0);
    clearMissingValue(4);   // choice 7 answered N
    state.recordCount = 189;
    lines = reportLines(printedReport(false, 0, 0, -100.724, 30.1234, 5));
    ASSERT_GE(lines.size(), 12u);
    const std::vector<std::string> top(lines.begin() + 3, lines.begin() + 12);
    const std::vector<std::string> expected = {
        "CHANGES SINCE THE LAST PRINTED REPORT",
        "-------------------------------------",
        "SELECTION: AGE >= 40.00, 2 RECORDS LEFT",
        "SELECTION: AGE <> 50.00, 1 RECORDS LEFT",
        "MISSING VALUE: SMOKE = 9.000",
        "MISSING VALUE REMOVED: SMOKE",
        "",
        "",
        "    CUTPOINT              TERM      COEFF.        S.E.     Z-SCORE     P-VALUE        O.R.       LOWER"
        "       UPPER     REF.CATEG.",
    };
    EXPECT_EQ(top, expected);
    // Written once: the next report starts with its table again.
    lines = reportLines(printedReport(false, 0, 0, -100.724, 30.1234, 5));
    EXPECT_FALSE(hasLine(lines, "CHANGES SINCE THE LAST PRINTED REPORT"));

    // A reload clears the selection with its operand and is noted with its file.
    resetAnalysisState(false);
    EXPECT_EQ(state.relation, 0);
    state.dataFileName = "NEW.DAT";
    state.recordCount = 12;
    noteNewDataset();
    lines = reportLines(printedReport(false, 0, 0, -100.724, 30.1234, 5));
    EXPECT_TRUE(hasLine(lines, "NEW DATASET: NEW.DAT, 12 RECORDS READ"));
    freeRows();
}

}  // namespace
