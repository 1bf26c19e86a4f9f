// The covariance matrix report: blocks of 10 columns printed, 5 on the screen, screen
// paging with MORE boxes, the printer's sheet start, no fit and a refused model.
//
// The fixture's entry (i, j) is (-1)^(i+j) (16 i + j) / 64, exact in both builds, so
// that each printed figure can be read off by hand: (1, 1) = 17/64 = 0.265625, written
// 0.26563 (the half rounded away from zero); (12, 12) = 204/64 = 3.18750.
#include "aux_fixture.h"
#include "building/building.h"
#include "estimation/estimation.h"
#include "model/model.h"
#include "support/dataset.h"

namespace {

// The report on the screen, answering exactly moreBoxes MORE boxes: the sentinel key
// after them must still be unread.
void showCovarianceOnScreen(int moreBoxes)
{
    state.destinationName = "CON";
    typeMoreKeys(moreBoxes);
    openForReport();
    printCovarianceMatrix();
    closeReport();
    EXPECT_EQ(readKey(), 'Z');
}

const char* const fixtureLabels[] = {"AGE", "RACE(2)", "RACE(3)", "SMOKE",         "LWT",     "PTL(2)",
                                     "PTL(3)", "HT",    "UI",      "FTV", "SMOKE*RACE(3)", "CONSTANT"};

// A fit of n parameters; the last is the constant when n is 12.
void loadFit(int n)
{
    freshState();
    state.parameterCount = std::uint16_t(n);
    for (int i = 1; i <= n; ++i) {
        state.parameterLabel[i] = i <= 12 ? fixtureLabels[i - 1] : "P" + std::to_string(i);
        for (int j = 1; j <= i; ++j)
            state.covariance[packedIndex(i, j)] = Real(((i + j) % 2 ? -1.0 : 1.0) * (16 * i + j) / 64.0);
    }
}

std::string screenRow(const std::string& label, const std::vector<std::string>& values)
{
    std::string row = formatText(label, 12);
    for (const std::string& v : values) row += formatText(v, 12);
    return row;
}

// An entry that F(12,5) would show as 0.00000 although it is not zero (a covariate on a
// large scale) is written in the scientific form of 11 columns after a blank: 3
// significant digits and a 4-digit exponent in braxel87, 5 and 2 in braxel-soft. Zero,
// also a negative zero, stays 0.00000; an entry that rounds to 0.00001 stays fixed-point.
TEST(CovarianceReport, EntriesTooSmallForFiveDecimalsAreScientific)
{
    const struct {
        double value;
        const char* as87;
        const char* asSoft;
    } cases[] = {
        {0.000004, "  4.00E-0006", "  4.0000E-06"},
        {-0.0000049, " -4.90E-0006", " -4.9000E-06"},
        {1.5e-12, "  1.50E-0012", "  1.5000E-12"},
        {-2.25e-20, " -2.25E-0020", " -2.2500E-20"},
        {0.000001234567, "  1.23E-0006", "  1.2346E-06"},
        {0.0000051, "     0.00001", "     0.00001"},
        {-0.0000051, "    -0.00001", "    -0.00001"},
        {0.0, "     0.00000", "     0.00000"},
        {-0.0, "     0.00000", "     0.00000"},
        {0.25, "     0.25000", "     0.25000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        loadFit(1);
        state.covariance[1] = Real(c.value);
        std::string text = fileReport(printCovarianceMatrix, false);
        EXPECT_NE(text.find("\r\n" + formatText("AGE", 12) + (softBuild ? c.asSoft : c.as87) + "\r\n"),
                  std::string::npos)
            << text;
    }
}

TEST(CovarianceReport, GoldenFileReportOfTwelveParametersInTwoBlocks)
{
    loadFit(12);
    std::string text = fileReport(printCovarianceMatrix, false);
    EXPECT_TRUE(crlfOnly(text));
    EXPECT_EQ(text.find('\f'), std::string::npos);   // no page header of its own
    EXPECT_EQ(maskedReport(text), expectedFile("covariance.txt"));
    EXPECT_EQ(state.pageNumber, 6);
    EXPECT_EQ(rowText(1), "");   // nothing on the screen
}

TEST(CovarianceReport, PrinterStartsASheetOnlyForMoreThanFiveParameters)
{
    loadFit(12);
    std::string twelve = printerReport(printCovarianceMatrix, false);
    EXPECT_EQ(twelve.substr(0, 4), "\f\x0f\r\n");
    // The rest is the report a file receives.
    loadFit(12);
    std::string filed = fileReport(printCovarianceMatrix, false);
    EXPECT_EQ(twelve.substr(4), filed);

    loadFit(5);
    std::string five = printerReport(printCovarianceMatrix, false);
    EXPECT_EQ(five.substr(0, 4), "\r\n\r\n");
    EXPECT_EQ(five.find('\f'), std::string::npos);
    EXPECT_EQ(state.pageNumber, 6);
}

TEST(CovarianceReport, ScreenOfThreeParametersAndTheConstant)
{
    loadFit(4);
    state.parameterLabel[4] = "CONSTANT";
    showCovarianceOnScreen(1);
    const std::string rows[] = {
        moreRow,
        "",
        "COVARIANCE MATRIX",
        "",
        "",
        "",
        screenRow("", {"AGE", "RACE(2)", "RACE(3)", "CONSTANT"}),
        "",
        screenRow("AGE", {"0.26563"}),
        screenRow("RACE(2)", {"-0.51563", "0.53125"}),
        screenRow("RACE(3)", {"0.76563", "-0.78125", "0.79688"}),
        screenRow("CONSTANT", {"-1.01563", "1.03125", "-1.04688", "1.06250"}),
        "",
    };
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(rowText(r), r <= 13 ? rows[r - 1] : "") << "row " << r;
}

// Seven parameters: a block of 5 columns, a MORE box and a cleared screen, then a block
// of 2 in which rows 1 to 5 show only their labels; a last MORE box ends the report.
TEST(CovarianceReport, ScreenBlocksOfFiveColumns)
{
    loadFit(7);
    showCovarianceOnScreen(2);
    EXPECT_EQ(rowText(1), moreRow);
    EXPECT_EQ(rowText(2), "");
    EXPECT_EQ(rowText(3), screenRow("", {"PTL(2)", "PTL(3)"}));
    EXPECT_EQ(rowText(4), "");
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(rowText(4 + i), formatText(fixtureLabels[i - 1], 12)) << i;
    EXPECT_EQ(rowText(10), screenRow("PTL(2)", {"1.59375"}));
    EXPECT_EQ(rowText(11), screenRow("PTL(3)", {"-1.84375", "1.85938"}));
    EXPECT_EQ(rowText(12), "");
}

// Thirty parameters on the screen, six blocks of 5 columns. Counting lines: the title
// counts 4 and a block header 4, so block 1 fills the screen to row 24 with parameter
// 16, and parameter 17 (line 25) passes 24: MORE, cleared screen, header again, and
// parameters 18..30 from row 5. Each later block starts on a cleared screen with the
// header (4 lines) and breaks after parameter 21 (line 25). MORE boxes: 2 per block for
// blocks 1..5 (inside and after), 1 inside block 6 and the last one: 12.
TEST(CovarianceReport, ScreenPagesWithinABlockPastTwentyFourLines)
{
    loadFit(30);
    showCovarianceOnScreen(12);
    EXPECT_EQ(rowText(3), screenRow("", {"P26", "P27", "P28", "P29", "P30"}));
    EXPECT_EQ(rowText(5), formatText("P22", 12));
    EXPECT_EQ(rowText(8), formatText("P25", 12));
    // (26, 26) = 442/64 = 6.90625; (30, 26) = 506/64 = 7.90625, (30, 30) = 510/64 = 7.96875.
    EXPECT_EQ(rowText(9), screenRow("P26", {"6.90625"}));
    EXPECT_EQ(rowText(13), screenRow("P30", {"7.90625", "-7.92188", "7.93750", "-7.95313", "7.96875"}));
    EXPECT_EQ(rowText(14), "");
}

TEST(CovarianceReport, NoFitWritesTheTitleAndAnEmptyBlockHeader)
{
    freshState();
    state.parameterCount = 0;
    std::string text = fileReport(printCovarianceMatrix, false);
    EXPECT_EQ(text, "\r\n\r\nCOVARIANCE MATRIX \r\n\r\n\r\n\r\n" + std::string(12, ' ') + "\r\n\r\n");

    showCovarianceOnScreen(1);
    EXPECT_EQ(rowText(3), "COVARIANCE MATRIX");
    EXPECT_EQ(rowText(1), moreRow);
}

// After a model was refused for more than 60 parameters, parameterCount is above what
// the label and covariance tables hold: the report says so and reads neither. A fit of
// 60 parameters and the constant (61) is still reported in full.
TEST(CovarianceReport, RefusedModelBeyondTheTablesIsNotPrinted)
{
    const std::string refused =
        "\r\n\r\nCOVARIANCE MATRIX \r\n\r\nNO COVARIANCE MATRIX: THE MODEL HAS MORE THAN 60 PARAMETERS.\r\n";
    for (int count : {61, 64, 200, 65535}) {
        freshState();
        state.parameterCount = std::uint16_t(count);
        state.parameterLabel[maxFitParameters] = "";   // 61 refused: no constant was appended
        state.parameterRole[maxFitParameters] = roleSingle;
        EXPECT_EQ(fileReport(printCovarianceMatrix, false), refused) << count;
    }
    // On the screen the message is followed by the MORE box.
    showCovarianceOnScreen(1);
    EXPECT_EQ(rowText(5), "NO COVARIANCE MATRIX: THE MODEL HAS MORE THAN 60 PARAMETERS.");

    loadFit(maxFitParameters);
    state.parameterLabel[maxFitParameters] = "CONSTANT";
    state.parameterRole[maxFitParameters] = roleConstant;
    std::vector<std::string> lines = reportLines(fileReport(printCovarianceMatrix, false));
    // 7 blocks: 6 of 10 columns and one of 1; the last row of the last block is (61, 61).
    EXPECT_EQ(countLines(lines, std::string(12, ' ') + formatText("CONSTANT", 12)), 1);
    // (61, 61) = 1037/64 = 16.203125.
    EXPECT_EQ(lines.back(), "    CONSTANT    16.20313");
}

// A fit that failed leaves no covariance of its model: after a singular matrix or a fit
// without records the report says so and writes no matrix, also when an earlier fit's
// matrix is still in store; the next completed fit is reported again.
TEST(CovarianceReport, NoMatrixAfterAFailedFit)
{
    const std::string failed =
        "\r\n\r\nCOVARIANCE MATRIX \r\n\r\nNO COVARIANCE MATRIX: THE LAST FIT FAILED.\r\n";
    // CASE X Y: X and Y identical, so X and Y together are singular.
    const std::vector<std::vector<double>> records = {
        {1, 1, 1}, {0, 2, 2}, {1, 3, 3}, {0, 1, 1}, {1, 2, 2}, {0, 3, 3}, {0, 2, 2}, {1, 1, 1},
    };
    struct {
        const char* what;
        std::vector<std::pair<int, int>> terms;
        int records;      // active records
        bool fails;
    } const fits[] = {
        {"X alone", {{2, 0}}, 8, false},
        {"X and its copy Y", {{2, 0}, {3, 0}}, 8, true},
        {"X again", {{2, 0}}, 8, false},
        {"no records", {{2, 0}}, 0, true},
    };
    freshState();
    setRecords(records);
    nameVariables({"CASE", "X", "Y"});
    state.outcomeVariable = 1;
    for (const auto& f : fits) {
        SCOPED_TRACE(f.what);
        setTerms(f.terms);
        state.recordCount = RecordCount(f.records);
        std::string path = testFilePath("fit");
        state.destinationName = path;
        openForReport();
        fitModel(false);
        closeReport();
        std::remove(path.c_str());
        std::string text = fileReport(printCovarianceMatrix, false);
        if (f.fails) {
            EXPECT_EQ(text, failed);
        } else {
            EXPECT_NE(text.find("    CONSTANT"), std::string::npos) << text;
            EXPECT_EQ(text.find("NO COVARIANCE"), std::string::npos) << text;
        }
    }
    showCovarianceOnScreen(1);
    EXPECT_EQ(rowText(5), "NO COVARIANCE MATRIX: THE LAST FIT FAILED.");
    freeRows();
}

}  // namespace
