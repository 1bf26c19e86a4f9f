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
    state.categoryCount[F] = 2;
    state.categoryCount[G] = 3;
    state.missingValue[W] = 5.0;
    state.recordCount = 3;   // record 4 is out of sight, as after a selection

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

    // A second sweep finds every code in place and changes no category count.
    defineAllMissingValues();
    EXPECT_EQ(state.categoryCount[F], 1);
    EXPECT_EQ(state.categoryCount[G], 2);
}

}  // namespace
