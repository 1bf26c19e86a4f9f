// All-nines codes and choice 7 of the parameters menu, which declares them as missing
// values in one sweep.
#include <gtest/gtest.h>

#include "building/building.h"
#include "cases/records.h"
#include "support/keys.h"

namespace {

TEST(AllNinesCode, IntegerPartIsComparedWithTheSevenCodes)
{
    struct Case {
        double value;
        bool expected;
    };
    const Case cases[] = {
        {9, true},        {9.7, true},      {99, true},        {999.999, true},  {9999, true},
        {99999, true},    {999999, true},   {9999999, true},   {9999999.5, true}, {99999999, false},
        {8.999, false},   {10, false},      {19, false},       {98, false},      {0, false},
        {-9, false},      {-9.5, false},    {1e30, false},     {-1e30, false},   {0.9, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isAllNinesCode(Real(c.value)), c.expected) << c.value;
}

TEST(AllNinesCode, ChoiceSevenSetsTheLargestValueOfEveryOtherVariable)
{
    enum { OUT = 1, SET, X, Y, Z, F, W, G };
    resetAnalysisState(true);
    resetConsoleForTest();
    TestRecords data;
    data.open({"OUT", "SET", "X", "Y", "Z", "F", "W", "G"}, 4);
    state.outcomeVariable = OUT;
    state.matchedSetVariable = SET;
    const double rows[4][8] = {
        // OUT  SET  X    Y   Z     F   W    G
        {0, 99, 9.7, 10, -1, 1, 999, 9},
        {1, 2, 3, 9, -2, 99, 1, 1},
        {0, 9, 9.69, 3, -99, 2, 2, 2},
        {9, 1, 0, 99.5, -3, 1, 3, 3},   // the outcome value 9 only tests that it is skipped
    };
    for (int r = 1; r <= 4; ++r) TestRecords::set(r, std::vector<double>(rows[r - 1], rows[r - 1] + 8));
    // Factors whose top categories hold the code alone ({99} above 50, {9} above 5):
    // the sweep has nothing to ask.
    makeFactor(F, {50}, 1);
    makeFactor(G, {1, 5}, 1);
    state.missingValue[W] = 5.0;
    state.recordCount = 3;   // record 4 is out of sight, as after a selection

    typeKeys(" ");   // the list of the codes set waits for a key
    defineAllMissingValues();

    struct Expected {
        int variable;
        double missing;
        int categories;
    };
    const Expected expected[] = {
        {OUT, 0, 0},    // the outcome is never touched
        {SET, 0, 0},    // nor the matched-set variable
        {X, 9.7, 0},    // the value itself, not its integer part
        {Y, 0, 0},      // 10 is no code; 99.5 lies in a record beyond the active ones
        {Z, 0, 0},      // all negative: the largest value is 0
        {F, 99, 1},     // a factor of 2 categories is left with 1
        {W, 5, 0},      // a variable with a code keeps it
        {G, 9, 2},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(toDouble(state.missingValue[e.variable]), toDouble(Cell(e.missing))) << state.variableNames[e.variable];
        EXPECT_EQ(state.categoryCount[e.variable], e.categories) << state.variableNames[e.variable];
    }
    EXPECT_EQ(rowText(1).find("WAIT"), std::string::npos);
    EXPECT_EQ(rowText(2), "Missing values set:");
    EXPECT_EQ(rowText(3), "   X              9.700      F             99.000      G              9.000");
    EXPECT_EQ(rowText(4), "Press any key to continue...");

    // A second sweep finds every code in place and changes no category count.
    resetConsoleForTest();
    typeKeys(" ");
    defineAllMissingValues();
    EXPECT_EQ(state.categoryCount[F], 1);
    EXPECT_EQ(state.categoryCount[G], 2);
    EXPECT_EQ(rowText(2), "No all-nines codes found: no missing value was set.");
}

// A factor whose top category holds other values besides the code is asked about, with
// its name, as choice 7 of the main menu asks: N leaves it without a code and whole, Y
// sets the code and lowers its category count. Variables not asked about are swept on.
TEST(AllNinesCode, FactorWithOtherTopValuesIsAskedAboutFirst)
{
    enum { OUT = 1, X, Y, Z };
    resetAnalysisState(true);
    resetConsoleForTest();
    TestRecords data;
    data.open({"OUT", "X", "Y", "Z"}, 4);
    state.outcomeVariable = OUT;
    const double rows[4][4] = {
        // OUT X   Y  Z
        {0, 1, 0, 99},
        {1, 2, 1, 1},
        {0, 3, 1, 2},
        {1, 99, 9, 3},
    };
    for (int r = 1; r <= 4; ++r) TestRecords::set(r, std::vector<double>(rows[r - 1], rows[r - 1] + 4));
    makeFactor(X, {1.5, 2.5}, 1);   // 1/2/{3,99}: the 3 would join category 2
    makeFactor(Y, {0.5}, 1);        // {0}/{1,9}: the factor would lose its design variables
    typeKeys("NY Z");
    defineAllMissingValues();
    EXPECT_EQ(readKey(), 'Z');

    EXPECT_EQ(toDouble(state.missingValue[X]), 0.0);
    EXPECT_EQ(state.categoryCount[X], 3);
    EXPECT_EQ(toDouble(state.missingValue[Y]), 9.0);
    EXPECT_EQ(state.categoryCount[Y], 1);
    EXPECT_EQ(toDouble(state.missingValue[Z]), 99.0);   // no factor: nothing asked
    const std::vector<std::string> expected = {
        "WARNING: The top category of X holds other values as well.",
        "Its other values join category 2. Define it anyway? (Y/N) N",
        "WARNING: The top category of Y holds other values as well.",
        "The factor loses its design variables. Define it anyway? (Y/N) Y",
        "Missing values set:",
        "   Y              9.000      Z             99.000",
        "Press any key to continue...",
    };
    std::vector<std::string> shown;
    for (int row = 1; row <= 25; ++row)
        if (!rowText(row).empty() && rowText(row).find("WAIT") == std::string::npos) shown.push_back(rowText(row));
    EXPECT_EQ(shown, expected);
}

// More codes than a screen holds: a full screen waits under the MORE box, the list goes
// on below the title box of the next one.
TEST(AllNinesCode, LongListOfCodesPagesUnderTheMoreBox)
{
    resetAnalysisState(true);
    resetConsoleForTest();
    TestRecords data;
    std::vector<std::string> names = {"OUT"};
    for (int v = 2; v <= 100; ++v) names.push_back("V" + std::to_string(v));
    data.open(names, 1);
    state.outcomeVariable = 1;
    TestRecords::set(1, std::vector<double>(100, 99.0));
    gotoXY(1, 10);
    typeKeys("  Z");   // the MORE box and the last key
    defineAllMissingValues();
    EXPECT_EQ(readKey(), 'Z');
    // 99 codes, 3 a line: 33 lines. The first screen holds 13 of them on rows 12 to 24
    // (V2 to V40), the next one the other 20 on rows 4 to 23 (V41 to V100), then the
    // prompt on row 24.
    EXPECT_EQ(rowText(4).substr(0, 6), "   V41");
    EXPECT_EQ(rowText(23).substr(0, 6), "   V98");
    EXPECT_EQ(rowText(23).substr(52, 7), "   V100");
    EXPECT_EQ(rowText(24), "Press any key to continue...");
}

}  // namespace

namespace {

// The warning lines on the screen, in order.
std::string warningLines()
{
    std::string lines;
    for (int row = 1; row <= screen.rows; ++row)
        if (screenRowText(row).rfind("WARNING:", 0) == 0) lines += screenRowText(row) + "\n";
    return lines;
}

}  // namespace

// Before a fit: a model variable whose largest value is 99, 999, ... above its other
// values, with no missing code, gets a line; 9, a value held by every record, a code
// declared, a non-integer, the outcome and variables outside the model get none.
TEST(AllNinesCode, UndeclaredCodeOfAModelVariableIsWarnedAboutOnce)
{
    enum { OUT = 1, BP, AGE, N9, SAME, CODED, FRAC, OTHER };
    resetAnalysisState(true);
    resetConsoleForTest();
    TestRecords data;
    data.open({"OUT", "BP", "AGE", "N9", "SAME", "CODED", "FRAC", "OTHER"}, 4);
    state.outcomeVariable = OUT;
    const double rows[4][8] = {
        // OUT BP   AGE N9 SAME CODED FRAC   OTHER
        {0, 120, 34, 9, 99, 999, 99.5, 999},
        {1, 999, 99, 1, 99, 2, 3, 1},
        {0, 135, 99, 2, 99, 3, 2, 2},
        {1, 999, 41, 3, 99, 1, 1, 3},
    };
    for (int r = 1; r <= 4; ++r) TestRecords::set(r, std::vector<double>(rows[r - 1], rows[r - 1] + 8));
    state.recordCount = 4;
    state.missingValue[CODED] = 999.0;
    // BP twice (alone and in an interaction) is still one line.
    setTerms({{BP, 0}, {AGE, BP}, {N9, 0}, {SAME, 0}, {CODED, 0}, {FRAC, 0}, {OUT, 0}});
    EXPECT_TRUE(warnUndeclaredCodes());
    EXPECT_EQ(warningLines(),
              "WARNING: BP reaches 999 above its other values, an undeclared missing code?\n"
              "WARNING: AGE reaches 99 above its other values, an undeclared missing code?\n");

    resetConsoleForTest();
    setTerms({{N9, 0}, {SAME, 0}, {CODED, 0}, {FRAC, 0}});
    EXPECT_FALSE(warnUndeclaredCodes());
    EXPECT_EQ(warningLines(), "");
}
