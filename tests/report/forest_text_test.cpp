// The text forest plot: its rows for a fixture of every kind of row, the figures beside
// them as the results table prints them, and the paging of long models on the screen
// and on a printed destination.
//
// The fixture (confidenceZ 1.96), figures worked out by hand:
//   SMOKE       b 0.9,     se 0.2:   OR e^0.9 = 2.460, limits e^(0.9 -+ 0.392) = 1.662, 3.640
//   AGEGRP(2)   b -0.7,    se 0.3:   OR 0.497, limits e^(-0.7 -+ 0.588) = 0.276, 0.894
//   SMOKE*AGEGR(2) (a design variable of an interaction): OR e^0.2 = 1.221, no limits
//   DOSE        b 2,       se 1000:  OR 7.389, lower e^-1958 = 0 (below the bound),
//                                    upper e^1962 beyond it: "ND"
//   HT          b 0.7,     variance 0: OR 2.014, limits undefined
//   NEAR1       b -0.0004, se 0.01:  OR 0.9996, printed 1.000; limits 0.980, 1.019
// The axis holds 0.276 .. 7.389: from 0.2 to 10 (log10 50 = 1.69897). The widest label
// has 14 characters and the widest figure 11 (0.000E+0000), so the figures take 13
// columns and the bar 79 - 14 - 3 x 13 - 2 = 24 cells; the cell of v is
// round(23 log10(v / 0.2) / 1.69897): 1 -> 9.46 (9), 0.5 -> 5.39, 2 -> 13.54, 5 -> 18.93,
// 10 -> 23; 1.662 -> 12.45, 2.460 -> 14.76, 3.640 -> 17.06, 0.276 -> 1.89, 0.497 -> 5.35,
// 0.894 -> 8.80 (9, the cell of 1: kept left of it, 8), 0.980 -> 9.34 (8 likewise),
// 1.019 -> 9.57, 7.389 -> 21.22, 1.221 -> 10.64, 2.014 -> 13.58.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "building/building.h"
#include "report/forest.h"
#include "report/results_layout.h"
#include "report/results_fixture.h"

namespace {

const char vertical = char(0xB3), horizontal = char(0xC4), crossing = char(0xC5), lowerEnd = char(0xC3),
           upperEnd = char(0xB4), square = char(0xFE), arrowLeft = char(0x11), arrowRight = char(0x10),
           tick = char(0xC2);

// A bar of `cells` blanks with the given characters at the given cells; "-a-b" spans
// fill [a, b] with the horizontal line first.
std::string bar(int cells, std::pair<int, int> line, const std::map<int, char>& marks)
{
    std::string b(std::size_t(cells), ' ');
    for (int c = line.first; c <= line.second; ++c) b[std::size_t(c)] = horizontal;
    for (const auto& [cell, ch] : marks) b[std::size_t(cell)] = ch;
    return b;
}

constexpr int noLine = 1;   // an empty span: first > second

class ForestText : public testing::Test {
protected:
    void SetUp() override
    {
        resetAnalysisState(true);
        resetConsoleForTest();
        state.destinationName = "CON";
        state.analysisMethod = methodUnconditional;
        setParameters({
            {"SINGLE", "SMOKE", 0, 0.9, 0.04},
            {"      1.00", "AGEGRP(2)", 1, -0.7, 0.09},
            {"INTER.", "SMOKE*AGEGR(2)", 3, 0.2, 0.25},
            {"SINGLE", "DOSE", 0, 2.0, 1.0e6},
            {"SINGLE", "HT", 0, 0.7, 0.0},
            {"SINGLE", "NEAR1", 0, -0.0004, 0.0001},
            {"", "CONSTANT", 0, -0.8, 0.04},
        });
    }
    void TearDown() override { state.destinationName = "CON"; }
};

// The report value of the parameters as they stand in the state.
const FitReport& fixtureReport() { return buildFitReport(false, 0, 0, Real(-50.0), Real(10.0), 4); }

TEST_F(ForestText, RowsOfEveryKind)
{
    const FitReport& report = fixtureReport();
    const ForestPlot& plot = report.plot;
    ASSERT_EQ(plot.rowCount, 6);   // the constant has no odds ratio
    ForestTextLayout layout = forestTextLayout(plot);
    EXPECT_EQ(layout.labelWidth, 14);
    EXPECT_EQ(layout.numberWidth, 13);
    ASSERT_EQ(layout.axis.cells, 24);
    EXPECT_EQ(layout.axis.low, 0.2);
    EXPECT_EQ(layout.axis.high, 10.0);
    const std::size_t offset = 14 + 3 * 13 + 2;

    const std::string bars[] = {
        bar(24, {12, 17}, {{9, vertical}, {12, lowerEnd}, {15, square}, {17, upperEnd}}),
        bar(24, {2, 8}, {{2, lowerEnd}, {5, square}, {8, upperEnd}, {9, vertical}}),
        bar(24, {noLine, 0}, {{9, vertical}, {11, square}}),
        bar(24, {0, 23}, {{0, arrowLeft}, {9, crossing}, {21, square}, {23, arrowRight}}),
        bar(24, {noLine, 0}, {{9, vertical}, {14, square}}),
        bar(24, {8, 10}, {{8, lowerEnd}, {9, square}, {10, upperEnd}}),
    };
    for (int r = 1; r <= plot.rowCount; ++r) {
        std::string line = forestRowLine(layout, plot.rows[r]);
        SCOPED_TRACE("row " + std::to_string(r) + " " + plot.rows[r].label);
        EXPECT_EQ(line.size(), 79u);
        EXPECT_EQ(line.substr(0, 14), formatText(state.parameterLabel[r], 14));
        // The figures are the results table's, in their narrower columns.
        std::istringstream table(oddsRatioColumns(report, r)), plotted(line.substr(14, 39));
        for (int i = 0; i < 3; ++i) {
            std::string a, b;
            table >> a;
            plotted >> b;
            EXPECT_EQ(b, a) << "figure " << i;
        }
        EXPECT_EQ(line.substr(offset), bars[r - 1]);
    }

    EXPECT_EQ(forestHeadingLine(layout), "          TERM         O.R.        LOWER        UPPER");
    EXPECT_EQ(forestAxisLine(layout),
              std::string(offset, ' ') + bar(24, {0, 23}, {{0, tick}, {5, tick}, {9, crossing}, {14, tick},
                                                           {19, tick}, {23, tick}}));
    // Labels centred on their ticks, "10" kept on the axis.
    EXPECT_EQ(forestTickLine(layout), std::string(offset, ' ') + "0.2 0.5  1    2    5  10");
    EXPECT_EQ(forestTitleLine(plot), "ODDS RATIOS WITH 95% CONFIDENCE LIMITS ON A LOGARITHMIC SCALE");
}

// A conditional model of n parameters whose odds ratios run from below 1 to above it.
void manyParameters(int n)
{
    state.analysisMethod = methodConditional;
    std::vector<FixtureParameter> parameters;
    static std::string labels[maxFitParameters + 1];
    for (int p = 1; p <= n; ++p) {
        labels[p] = "V" + std::to_string(p);
        parameters.push_back({"SINGLE", labels[p].c_str(), 0, 0.05 * (p - n / 2), 0.01});
    }
    setParameters(parameters);
}

// 40 rows on a 25-row screen: 16 on the first page (below the title), 19 on the second,
// 5 on the last; every page has the heading and the axis, the MORE box in row 1.
TEST_F(ForestText, PagesOnTheScreen)
{
    manyParameters(40);
    typeKeys("   ");
    clearScreen();
    writeForestPlot(fixtureReport());
    EXPECT_EQ(rowText(1), std::string(71, ' ') + "MORE");
    EXPECT_EQ(rowText(2), "TERM   O.R.  LOWER  UPPER");
    EXPECT_EQ(rowText(4).substr(0, 4), " V36");
    EXPECT_EQ(rowText(8).substr(0, 4), " V40");
    EXPECT_EQ(rowText(10).find("1"), rowText(9).find(crossing));
    EXPECT_EQ(rowText(11), "");
}

// Printed, the plot starts after a page header and continues after the next one, in
// UTF-8 in a UTF-8 locale and in ASCII stand-ins elsewhere (this test's C locale).
TEST_F(ForestText, PrintedPagesInPlainCharacters)
{
    manyParameters(60);
    passRunHeader();
    state.pageNumber = 6;   // past the run header
    std::string path = chooseFileDestination("forest");
    openForReport();
    writeForestPlot(fixtureReport());
    closeReport();
    std::vector<std::string> lines = reportLines(readWholeFile(path));
    std::remove(path.c_str());
    int headers = 0, headings = 0, axes = 0, rows = 0;
    for (const std::string& l : lines) {
        std::string shown = l.substr(std::min(l.find_first_not_of(' '), l.size()));
        if (shown.find("braxel - MULTIPLE LOGISTIC REGRESSION") == 0) {
            ++headers;   // the page header, 130 columns of condensed print
            continue;
        }
        if (shown.find("TERM") == 0) ++headings;
        if (shown.find('+') != std::string::npos && shown.find_first_not_of("-+") == std::string::npos) ++axes;
        if (shown.size() > 1 && shown[0] == 'V' && std::isdigit(static_cast<unsigned char>(shown[1]))) {
            ++rows;
            EXPECT_NE(shown.find('#'), std::string::npos) << l;
        }
        for (unsigned char c : l) ASSERT_LT(c, 0x80) << l;
        EXPECT_LE(l.size(), 79u) << l;
    }
    EXPECT_EQ(headers, 2);
    EXPECT_EQ(headings, 2);
    EXPECT_EQ(axes, 2);
    EXPECT_EQ(rows, 60);
    // 60 lines a page: 3 of the page header, 3 of the title, 2 of heading, 50 rows and
    // the axis; then the header, the heading, 10 rows and the axis.
    EXPECT_EQ(lines[3 + 3 + 2 + 49], " V50" + lines[3 + 3 + 2 + 49].substr(4));
    EXPECT_EQ(lines[60 + 3 + 2], " V51" + lines[60 + 3 + 2].substr(4));
    EXPECT_EQ(lines.size(), std::size_t(60 + 3 + 2 + 10 + 2));
}

}  // namespace
