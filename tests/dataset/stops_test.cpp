// Every stop on bad data: its message on the screen (left on standard error once the
// terminal is restored) and exit status 1.
#include "dataset/fixture.h"

using namespace datasettest;

namespace {

using DatasetStopsDeathTest = DatasetTest;

struct BadValueCase {
    // Becomes the suffix of the test's name, so it must be unique and hold no blanks.
    const char* name;
    std::string text;
    const char* message;   // a POSIX extended regular expression over the screen's text
};

class BadValueDeathTest : public DatasetTest, public testing::WithParamInterface<BadValueCase> {};

// The first two rows of the report, as a regular expression; the test that uses it adds the row of
// record and variable.
const char notNumber[] = "Error detected in reading file\\.\nOnly numeric data\\.\n";

TEST_P(BadValueDeathTest, StopsWithReadErrorReport)
{
    const BadValueCase& c = GetParam();
    makeRows(3, 10);
    writeFile(dir / "data.txt", c.text);
    state.dataFileName = (dir / "data.txt").string();
    gotoXY(1, 10);
    // The load runs in a child process, which may exit without ending the test program. The
    // expression may match anywhere in its standard error, so the cases give only the end of the
    // report.
    EXPECT_EXIT(loadRecords(), testing::ExitedWithCode(1), c.message) << c.name;
}

// Two commas in a row, or a blank and then a comma, enclose an empty value that is counted: in "1
// ,2 3" the blank ends value 1 and the comma closes value 2. A tab separates nothing, so "1\t2"
// fails as variable 1. The byte order mark literals are split because a hex escape would take the
// digit after it as its own.
INSTANTIATE_TEST_SUITE_P(
    Stops, BadValueDeathTest,
    testing::Values(
        BadValueCase{"EmptyValueBetweenCommas", "1,,2\n", "Only numeric data\\.\nRecord # 1  Variable # 2"},
        BadValueCase{"BlankBeforeComma", "1 ,2 3\n", "Only numeric data\\.\nRecord # 1  Variable # 2"},
        BadValueCase{"SignBeforePoint", "1 -.5 2\n", "Only numeric data\\.\nRecord # 1  Variable # 2"},
        BadValueCase{"TabInsideValue", "1\t2 3 4\n", "Only numeric data\\.\nRecord # 1  Variable # 1"},
        BadValueCase{"LetterInSecondRecord", "1 2 3\n4 x 6\n", "Only numeric data\\.\nRecord # 2  Variable # 2"},
        BadValueCase{"ExponentWithoutDigits", "1 2 3e\n", "Only numeric data\\.\nRecord # 1  Variable # 3"},
        BadValueCase{"TwoPoints", "1..2 2 3\n", "Only numeric data\\.\nRecord # 1  Variable # 1"},
        BadValueCase{"ByteOrderMarkAfterTheStart", "1 \xEF\xBB\xBF" "2 3\n", "Only numeric data\\.\nRecord # 1  Variable # 2"},
        BadValueCase{"HalfAByteOrderMark", "\xEF\xBB" "1 2 3\n", "Only numeric data\\.\nRecord # 1  Variable # 1"},
        BadValueCase{"BeyondCellRange", largeBuild ? "1 1e309 3\n" : "1 1e39 3\n",
                     "Value beyond the range of the program\\.\nRecord # 1  Variable # 2"},
        BadValueCase{"TokenOf256Digits", std::string(256, '1') + " 2 3\n",
                     "Only numeric data\\.\nRecord # 1  Variable # 1"}),
    [](const testing::TestParamInfo<BadValueCase>& info) { return std::string(info.param.name); });

TEST_F(DatasetStopsDeathTest, ReadErrorReportStartsBelowLoadingRow)
{
    makeRows(3, 10);
    writeFile(dir / "data.txt", "1 2 3\n4 5 x\n");
    state.dataFileName = (dir / "data.txt").string();
    gotoXY(1, 10);
    // Row 10 is left blank, the report takes rows 11 to 13.
    EXPECT_EXIT(loadRecords(), testing::ExitedWithCode(1),
                std::string("\n\n") + notNumber + "Record # 2  Variable # 3\n");
}

TEST_F(DatasetStopsDeathTest, MoreRecordsThanCapacity)
{
    makeRows(3, 2);
    // There is room for two records, so the third, complete one is what stops the program.
    writeFile(dir / "data.txt", "1 2 3\n4 5 6\n7 8 9\n");
    state.dataFileName = (dir / "data.txt").string();
    gotoXY(1, 10);
    EXPECT_EXIT(loadRecords(), testing::ExitedWithCode(1), "\nPROGRAM ABORTED - ADDITIONAL MEMORY REQUIRED\\.\n");
}

TEST_F(DatasetStopsDeathTest, ExactlyCapacityRecordsIsFine)
{
    makeRows(3, 2);
    // The third record has two of its three values: it is not counted and needs no room, so the
    // load returns.
    writeFile(dir / "data.txt", "1 2 3\n4 5 6\n7 8\n");
    state.dataFileName = (dir / "data.txt").string();
    loadRecords();
    EXPECT_EQ(state.recordCount, 2);
}

// The checks run under the WAIT box, so their message goes to row 2 of the screen
// before: the rest of that row is blanked, and the record number stands alone.
void showWaitOverEarlierScreen()
{
    drawTitleBox();
    // "Error in Record number 12" ends in column 25; without blanking, the "234" left from column
    // 26 on would make the record read 12234.
    writeAt("Name for variable    2? 1234", 1, 2);
    showWait(true);
}

TEST_F(DatasetStopsDeathTest, OutcomeOtherThanZeroOrOne)
{
    std::vector<std::vector<double>> records(15, {1, 0, 0, 0});
    // Index 11 is record 12 and index 1 is variable 2. Record 14 is bad too, but the check stops
    // at the first.
    records[11][1] = 0.5;
    records[13][1] = 2;
    setRecords(records);
    state.outcomeVariable = 2;
    showWaitOverEarlierScreen();
    EXPECT_EXIT(validateOutcomes(), testing::ExitedWithCode(1),
                "WAIT *\n+Error in Record number 12\n   Outcome value is different than zero or one\\.\n");
}

TEST_F(DatasetStopsDeathTest, OutcomesOfZeroAndOnePass)
{
    // Negative zero compares equal to zero, so it passes as an outcome.
    setRecords({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, -0.0, 0, 0}});
    state.outcomeVariable = 2;
    // Called in the test process itself: returning at all is the result tested.
    validateOutcomes();
    SUCCEED();
}

}  // namespace
