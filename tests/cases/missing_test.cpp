// Missing values: the dialogue of choice 7 with its category count adjustment, and the
// exclusion of the records that hold a code in a variable of the model.
#include <gtest/gtest.h>

#include <algorithm>

#include "cases/cases.h"
#include "cases/records.h"
#include "support/keys.h"

namespace {

enum { ID = 1, OUT = 2, A = 3, B = 4, C = 5 };

class MissingValues : public testing::Test {
protected:
    TestRecords data;

    void SetUp() override
    {
        resetAnalysisState(true);
        resetConsoleForTest();
        data.open({"ID", "OUT", "A", "B", "C"}, 7);
        state.outcomeVariable = OUT;
        // Unsorted, with B's code 9 in records 1 and 4 and values close to it elsewhere.
        TestRecords::set(1, {1, 0, 1, 9, 0});
        TestRecords::set(2, {2, 1, 2, 9.5, 7});
        TestRecords::set(3, {3, 0, 9, 1, 0});
        TestRecords::set(4, {4, 1, 3, 9, 7});
        TestRecords::set(5, {5, 0, 4, 0, 0});
        TestRecords::set(6, {6, 1, 5, 8.999, 0});
        TestRecords::set(7, {7, 0, 6, 2, 0});
    }

    static void model(std::vector<std::pair<int, int>> terms)
    {
        state.termCount = std::uint16_t(terms.size());
        for (int t = 1; t <= int(terms.size()); ++t) {
            state.termFirstVariable[t] = std::uint8_t(terms[t - 1].first);
            state.termSecondVariable[t] = std::uint8_t(terms[t - 1].second);
        }
    }

    static std::vector<double> sortedIds(int first, int last)
    {
        std::vector<double> ids;
        for (int r = first; r <= last; ++r) ids.push_back(TestRecords::value(r, ID));
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    static int rowHolding(const std::string& text)
    {
        for (int row = 1; row <= 25; ++row)
            if (rowText(row).find(text) != std::string::npos) return row;
        return 0;
    }
};

TEST_F(MissingValues, ExactlyTheRecordsHoldingTheCodeOfAModelVariableGoBehind)
{
    state.missingValue[B] = 9.0;
    state.missingValue[C] = 7.0;   // not in the model: excludes nothing
    model({{A, 0}, {A, B}});       // B only as the second variable of an interaction
    ASSERT_TRUE(modelUsesMissingValues());

    EXPECT_EQ(excludeIncompleteRecords(), 5);
    EXPECT_EQ(state.recordCount, 7) << "the caller lowers the count, not the exclusion";
    EXPECT_EQ(sortedIds(1, 5), (std::vector<double>{2, 3, 5, 6, 7})) << "9.5 and 8.999 are not 9";
    EXPECT_EQ(sortedIds(6, 7), (std::vector<double>{1, 4}));
    for (int r = 1; r <= 7; ++r) {
        // Whole rows moved together: each record still has its own values.
        int id = int(TestRecords::value(r, ID));
        EXPECT_EQ(TestRecords::value(r, OUT), id % 2 == 0 ? 1.0 : 0.0) << "record " << id;
    }
}

TEST_F(MissingValues, ModelUsesMissingValuesOnlyThroughItsOwnVariables)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> terms;
        bool expected;
    };
    state.missingValue[B] = 9.0;
    const Case cases[] = {
        {"no model", {}, false},
        {"A alone", {{A, 0}}, false},
        {"B as a main effect", {{A, 0}, {B, 0}}, true},
        {"B in an interaction", {{A, B}}, true},
        {"C, A", {{C, 0}, {A, 0}}, false},
    };
    for (const Case& c : cases) {
        model(c.terms);
        EXPECT_EQ(modelUsesMissingValues(), c.expected) << c.what;
    }
    model({{A, 0}});
    EXPECT_EQ(excludeIncompleteRecords(), 7);
    EXPECT_EQ(TestRecords::column(ID, 7), (std::vector<double>{1, 2, 3, 4, 5, 6, 7}))
        << "nothing to exclude leaves the order alone";
}

TEST_F(MissingValues, EveryRecordIncompleteLeavesNone)
{
    state.missingValue[B] = 9.0;
    for (int r = 1; r <= 7; ++r) cellAt(r, B) = Cell(9.0);
    model({{B, 0}});
    EXPECT_EQ(excludeIncompleteRecords(), 0);
}

TEST_F(MissingValues, DialogueOffersTheLargestValueAndAdjustsAFactor)
{
    for (int r = 1; r <= 7; ++r) cellAt(r, A) = Cell(double(r % 3 + 1));
    cellAt(5, A) = Cell(9.0);
    state.categoryCount[A] = 4;   // 1, 2, 3 and {9}
    for (int k = 1; k <= 3; ++k) state.cutpoints[k][A] = Cell(k + 0.5);

    typeKeys("A\rY");
    defineMissingValue();
    EXPECT_GT(rowHolding("Define missing value as      9.000? (Y/N) Y"), 0) << screenText();
    EXPECT_EQ(toDouble(state.missingValue[A]), 9.0);
    EXPECT_EQ(state.categoryCount[A], 3);

    // Y again with another maximum changes nothing: the old code stays.
    cellAt(5, A) = Cell(12.0);
    typeKeys("A\rY");
    defineMissingValue();
    EXPECT_EQ(toDouble(state.missingValue[A]), 9.0);
    EXPECT_EQ(state.categoryCount[A], 3);

    typeKeys("A\rN");
    defineMissingValue();
    EXPECT_EQ(toDouble(state.missingValue[A]), 0.0);
    EXPECT_EQ(state.categoryCount[A], 4);
    typeKeys("A\rN");
    defineMissingValue();
    EXPECT_EQ(state.categoryCount[A], 4) << "N without a code changes nothing";

    // A single variable keeps its count of 0 both ways.
    typeKeys("B\rY");
    defineMissingValue();
    EXPECT_EQ(toDouble(state.missingValue[B]), 9.5);
    EXPECT_EQ(state.categoryCount[B], 0);
    typeKeys("B\rN");
    defineMissingValue();
    EXPECT_EQ(toDouble(state.missingValue[B]), 0.0);
    EXPECT_EQ(state.categoryCount[B], 0);
}

// A code on a factor's top category that holds other values too asks first: N leaves the
// factor as it was, Y pools those values into the category below (or takes the design
// variables of a two-category factor). A top category of the code alone asks nothing.
TEST_F(MissingValues, CodeOnATopCategoryWithOtherValuesAsksFirst)
{
    struct {
        const char* what;
        std::vector<double> values;     // of A in records 1..7
        std::vector<double> cutpoints;
        const char* keys;
        const char* second;             // the question's second line, "" for none
        double code;                    // A's missing value afterwards
        int categories;                 // A's category count afterwards
    } const cases[] = {
        {"GRP 1/2/3/{4,9}, N", {1, 2, 3, 4, 9, 1, 2}, {1.5, 2.5, 3.5}, "A\rYN",
         "Its other values join category 3. Define it anyway? (Y/N) N", 0, 4},
        {"GRP 1/2/3/{4,9}, Y", {1, 2, 3, 4, 9, 1, 2}, {1.5, 2.5, 3.5}, "A\rYY",
         "Its other values join category 3. Define it anyway? (Y/N) Y", 9, 3},
        {"two categories {0}/{1,9}, Y", {0, 1, 9, 0, 1, 0, 1}, {0.5}, "A\rYY",
         "The factor loses its design variables. Define it anyway? (Y/N) Y", 9, 1},
        {"top category {9} alone", {1, 2, 3, 9, 9, 1, 2}, {1.5, 2.5, 3.5}, "A\rY", "", 9, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetConsoleForTest();
        state.missingValue[A] = 0.0;
        for (int r = 1; r <= 7; ++r) cellAt(r, A) = Cell(c.values[std::size_t(r - 1)]);
        for (std::size_t k = 0; k < c.cutpoints.size(); ++k) state.cutpoints[k + 1][A] = Cell(c.cutpoints[k]);
        state.categoryCount[A] = std::uint8_t(c.cutpoints.size() + 1);
        typeKeys(std::string(c.keys) + "Z");
        defineMissingValue();
        EXPECT_EQ(readKey(), 'Z');
        bool asked = *c.second != '\0';
        EXPECT_EQ(rowHolding("WARNING: The top category holds other values as well.") > 0, asked) << screenText();
        if (asked) {
            EXPECT_GT(rowHolding(c.second), 0) << screenText();
        }
        EXPECT_EQ(toDouble(state.missingValue[A]), c.code);
        EXPECT_EQ(state.categoryCount[A], c.categories);
    }
}

TEST_F(MissingValues, NameNotInTheDictionaryChangesNothing)
{
    typeKeys("AGE\r ");
    defineMissingValue();
    EXPECT_GT(rowHolding("Enter variable name? AGE   NOT IN DATA LIST"), 0) << screenText();
    for (int v = 1; v <= 5; ++v) EXPECT_EQ(toDouble(state.missingValue[v]), 0.0);
}

TEST_F(MissingValues, OnlyNegativeValuesOfferZeroAndLeaveAFactorWhole)
{
    for (int r = 1; r <= 7; ++r) cellAt(r, A) = Cell(-1.5 * r);
    state.categoryCount[A] = 3;
    typeKeys("A\rY");
    defineMissingValue();
    EXPECT_GT(rowHolding("Define missing value as      0.000? (Y/N) Y"), 0) << screenText();
    // A code of 0 is no code: the factor must not lose a category for it.
    EXPECT_EQ(toDouble(state.missingValue[A]), 0.0);
    EXPECT_EQ(state.categoryCount[A], 3);
}

TEST_F(MissingValues, MaximumIsTakenOverTheActiveRecordsOnly)
{
    state.recordCount = 3;   // as a selection leaves it: records 4..7 out of sight
    typeKeys("B\rY");
    defineMissingValue();
    EXPECT_EQ(toDouble(state.missingValue[B]), 9.5);
    state.missingValue[B] = 0.0;
    state.recordCount = 1;
    typeKeys("B\rY");
    defineMissingValue();
    EXPECT_EQ(toDouble(state.missingValue[B]), 9.0);
}

}  // namespace
