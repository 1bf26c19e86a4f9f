// The dictionary display: the listing on the screen and, for the printer or a file, a
// second time there with the page header; page breaks by the line count.
#include "aux_fixture.h"

namespace {

// Eight variables, seven active records of ten read (a case selection kept seven).
//   1 ID single, 2 CASE outcome, 3 AGE factor (baseline, cutpoints 40 and 60),
//   4 SMOKE single, 5 SET matched sets, 6 RACE factor (preceding, cutpoints 1.5 and 2.5,
//   missing value 9, which lowered its categories from 3 to 2), 7 LWT single with the
//   missing value 999, 8 FTV factor (baseline, cutpoints -1.25, 0.75, 10.25).
void loadDictionary()
{
    freshState();
    const char* names[] = {"ID", "CASE", "AGE", "SMOKE", "SET", "RACE", "LWT", "FTV"};
    state.variableCount = 8;
    for (int v = 1; v <= 8; ++v) state.variableNames[v] = names[v - 1];
    state.recordCount = 7;
    state.outcomeVariable = 2;
    state.matchedSetVariable = 5;
    state.categoryCount[3] = 3;
    state.codingScheme[3] = 1;
    state.cutpoints[1][3] = Cell(40.0);
    state.cutpoints[2][3] = Cell(60.0);
    state.categoryCount[6] = 2;
    state.codingScheme[6] = 2;
    state.cutpoints[1][6] = Cell(1.5);
    state.cutpoints[2][6] = Cell(2.5);
    state.missingValue[6] = Cell(9.0);
    state.missingValue[7] = Cell(999.0);
    state.categoryCount[8] = 4;
    state.codingScheme[8] = 1;
    state.cutpoints[1][8] = Cell(-1.25);
    state.cutpoints[2][8] = Cell(0.75);
    state.cutpoints[3][8] = Cell(10.25);
}

const char* const listingRows[] = {
    "7 records in file.",
    "",
    "VARIABLES AVAILABLE FOR ANALYSIS:",
    " No  Variable   Type  Contrast Miss'g  Cutpoints",
    "---- --------  ------ -------- ------  ---------",
    "   1       ID  single",
    "   2     CASE outcome",
    "   3      AGE  factor   baslin        40.0, 60.0",
    "   4    SMOKE  single",
    "   5      SET  matset",
    "   6     RACE  factor   preced   9.00  1.5",
    "   7      LWT  single          999.00",
    "   8      FTV  factor   baslin        -1.3,  0.8, 10.3",
};

void expectListingOnScreen()
{
    for (int r = 1; r <= 13; ++r) {
        std::string row = rowText(r);
        if (r == 1) {
            // The last MORE box stands on the first row, beside the record count.
            ASSERT_GE(row.size(), 75u);
            EXPECT_EQ(row.substr(71), "MORE");
            row = row.substr(0, 18);
        }
        EXPECT_EQ(row, listingRows[r - 1]) << "row " << r;
    }
    EXPECT_EQ(rowText(14), "");
}

// On the screen: a MORE box before the listing and one after it, nothing else.
TEST(DictionaryDisplay, ScreenListingBetweenTwoMoreBoxes)
{
    loadDictionary();
    state.destinationName = "CON";
    typeMoreKeys(2);
    displayDictionary();
    EXPECT_EQ(readKey(), 'Z');
    expectListingOnScreen();
    EXPECT_EQ(state.pageNumber, 6);
    EXPECT_EQ(state.destinationName, "CON");
}

TEST(DictionaryDisplay, GoldenFileListingAfterTheScreen)
{
    loadDictionary();
    typeMoreKeys(2);   // the screen listing; the file has no MORE box
    std::string text = fileReport(displayDictionary, true);
    EXPECT_EQ(readKey(), 'Z');
    expectListingOnScreen();
    EXPECT_TRUE(crlfOnly(text));
    EXPECT_EQ(maskedReport(text), expectedFile("dictionary.txt"));
    EXPECT_EQ(state.pageNumber, 7);
}

TEST(DictionaryDisplay, PrinterGetsThePageHeaderAndTheListing)
{
    loadDictionary();
    typeMoreKeys(2);
    std::string text = printerReport(displayDictionary, true);
    EXPECT_EQ(readKey(), 'Z');
    EXPECT_EQ(maskedReport(text), expectedFile("dictionary.txt"));
    EXPECT_EQ(state.destinationName, "PRN");
}

// Sixty single variables V1..V60. In a file the header leaves the count at 9 and each
// row adds 1, so after V51 the count is 60 and V52 passes it: a new page header and
// the headings again, then V53..V60 (the row of V52 ends the first page).
TEST(DictionaryDisplay, FilePagesBreakPastSixtyLines)
{
    freshState();
    state.variableCount = 60;
    for (int v = 1; v <= 60; ++v) state.variableNames[v] = "V" + std::to_string(v);
    state.recordCount = 12;
    // Screen of 25 rows: a page takes the headings on rows 1 to 5 and 19 rows on rows 6
    // to 24, the last row kept free so that nothing scrolls away: a MORE box before the
    // first page, one before each of the pages from V20, V39 and V58, and the last one.
    typeMoreKeys(5);
    std::vector<std::string> lines = reportLines(fileReport(displayDictionary, true));
    EXPECT_EQ(readKey(), 'Z');
    EXPECT_EQ(countLines(lines, "12 records in file."), 2);
    ASSERT_EQ(lines.size(), 3u + 5u + 52u + 3u + 5u + 8u);
    EXPECT_EQ(lines[8 + 51], "  52      V52  single");
    EXPECT_EQ(lines[8 + 52], "\f\x0f");
    EXPECT_EQ(lines[8 + 52 + 3], "12 records in file.");
    EXPECT_EQ(lines.back(), "  60      V60  single");
    EXPECT_EQ(state.pageNumber, 8);

    // The last screen page: headings on rows 1 to 5, V58..V60 on rows 6 to 8.
    EXPECT_EQ(rowText(4), " No  Variable   Type  Contrast Miss'g  Cutpoints");
    EXPECT_EQ(rowText(6), "  58      V58  single");
    EXPECT_EQ(rowText(8), "  60      V60  single");
    EXPECT_EQ(rowText(9), "");
}

// In 43 rows a screen page holds 37 rows below the headings: V38..V40 go to a second page.
TEST(DictionaryDisplay, ScreenPageLengthFollowsTheScreenRows)
{
    freshState(43);
    state.variableCount = 40;
    for (int v = 1; v <= 40; ++v) state.variableNames[v] = "V" + std::to_string(v);
    state.destinationName = "CON";
    typeMoreKeys(3);
    displayDictionary();
    EXPECT_EQ(readKey(), 'Z');
    EXPECT_EQ(rowText(6), "  38      V38  single");
    EXPECT_EQ(rowText(8), "  40      V40  single");
    EXPECT_EQ(rowText(9), "");
}

}  // namespace
