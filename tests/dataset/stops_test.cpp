// Every stop on bad data: its message on the screen (left on standard error once the
// terminal is restored) and exit status 1.
#include "dataset/fixture.h"

using namespace datasettest;

namespace {

using DatasetStopsDeathTest = DatasetTest;

struct BadValueCase {
    const char* name;
    std::string text;
    const char* message;   // a POSIX extended regular expression over the screen's text
};

class BadValueDeathTest : public DatasetTest, public testing::WithParamInterface<BadValueCase> {};

const char notNumber[] = "Error detected in reading file\\.\nOnly numeric data\\.\n";

TEST_P(BadValueDeathTest, StopsWithReadErrorReport)
{
    const BadValueCase& c = GetParam();
    makeRows(3, 10);
    writeFile(dir / "data.txt", c.text);
    state.dataFileName = (dir / "data.txt").string();
    gotoXY(1, 10);
    EXPECT_EXIT(loadRecords(), testing::ExitedWithCode(1), c.message) << c.name;
}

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
        BadValueCase{"BeyondCellRange", "1 1e39 3\n",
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
    writeFile(dir / "data.txt", "1 2 3\n4 5 6\n7 8 9\n");
    state.dataFileName = (dir / "data.txt").string();
    gotoXY(1, 10);
    EXPECT_EXIT(loadRecords(), testing::ExitedWithCode(1), "\nPROGRAM ABORTED - ADDITIONAL MEMORY REQUIRED\\.\n");
}

TEST_F(DatasetStopsDeathTest, ExactlyCapacityRecordsIsFine)
{
    makeRows(3, 2);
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
    writeAt("Name for variable    2? 1234", 1, 2);
    showWait(true);
}

TEST_F(DatasetStopsDeathTest, OutcomeOtherThanZeroOrOne)
{
    std::vector<std::vector<double>> records(15, {1, 0, 0, 0});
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
    setRecords({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, -0.0, 0, 0}});
    state.outcomeVariable = 2;
    validateOutcomes();
    SUCCEED();
}

TEST_F(DatasetStopsDeathTest, NegativeMatchedSetKey)
{
    setRecords({{2.7, 1, 0, 0}, {-0.5, 0, 0, 0}, {-1.2, 0, 0, 0}, {-7, 0, 0, 0}});
    state.matchedSetVariable = 1;
    state.outcomeVariable = 2;
    drawTitleBox();
    showWait(true);
    EXPECT_EXIT(validateMatchedSets(), testing::ExitedWithCode(1),
                "WAIT *\n+Error in Record number 3\\.   Matset is negative\n");
}

TEST_F(DatasetStopsDeathTest, NotADictionaryFile)
{
    struct Bad {
        const char* name;
        std::string bytes;
    };
    std::string good = std::string("Dictionary file.") + char(26);
    std::string countOf3 = good + '\3' + '\0' + std::string(104 + 67 * 3 - 19, '\0');
    std::string tooMany = good + char((maxVariables + 1) & 0xFF) + char((maxVariables + 1) >> 8) +
                          std::string(104 + 67 * (maxVariables + 1), '\0');
    std::string tooShort = good + '\4' + '\0' + std::string(104 + 67 * 4 - 20, '\0');
    std::string badIndex = good + '\4' + '\0' + std::string(104 + 67 * 4 - 19, '\0');
    badIndex[21 + 9 * 4] = 5;   // the outcome variable: 5 of 4 variables
    std::string negativeIndex = badIndex;
    negativeIndex[21 + 9 * 4] = '\xFF';   // the outcome variable: -1
    negativeIndex[22 + 9 * 4] = '\xFF';
    std::string tenCategories = good + '\4' + '\0' + std::string(104 + 67 * 4 - 19, '\0');
    tenCategories[23 + 9 * 4 + 2] = 10;   // variable 2: one category beyond the cutpoint table
    for (const Bad& b : {Bad{"WrongMarker", "Dictionary fil!" + std::string(400, '\0')},
                         Bad{"ShorterThanMarker", "Diction"},
                         Bad{"Empty", ""},
                         Bad{"CountBelow4", countOf3},
                         Bad{"CountAboveLimit", tooMany},
                         Bad{"ShorterThanItsCount", tooShort},
                         Bad{"IndexOutsideVariables", badIndex},
                         Bad{"NegativeIndex", negativeIndex},
                         Bad{"CategoryCountAbove9", tenCategories}}) {
        writeFile(dir / "BAD.DIC", b.bytes);
        // Keys are queued inside the child, so that none is left over in this process.
        EXPECT_EXIT((typeKeys("bad.dic\r"), loadDictionary()), testing::ExitedWithCode(1),
                    "   That is not a dictionary file\\.")
            << b.name;
    }
}

}  // namespace
