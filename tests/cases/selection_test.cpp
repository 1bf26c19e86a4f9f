// Case selection: the dialogue, the six relations, selections that accumulate and the
// message at row 25.
#include <gtest/gtest.h>

#include "cases/cases.h"
#include "cases/records.h"
#include "support/keys.h"

namespace {

// Runs case selection from typed keys to the reordered matrix. Each test fills a small data
// matrix, queues the answers to the dialogue and calls selectCases, then reads the shared state,
// the screen and the rows. A selection drops no record: those that meet the relation move to the
// front and state.recordCount is lowered to their number. The column numbers here must follow the
// order of the names passed to data.open.
enum { ID = 1, OUT = 2, AGE = 3, SEX = 4 };

class CaseSelection : public testing::Test {
protected:
    // The destructor of this member frees the rows, so a test that fails halfway still gives them
    // back.
    TestRecords data;

    void SetUp() override
    {
        resetAnalysisState(true);
        resetConsoleForTest();
    }

    // 100 records in a scrambled order: 60 with AGE >= 40 (25 of them with SEX 1) and
    // 40 younger ones (30 of them with SEX 1).
    void openHundred()
    {
        // AGE runs from 40 (k = 30 and 60) to 69 in the first group and reaches at most 39.9 (k =
        // 80 and 100) in the second, so a limit of 40 divides them exactly, with the equal case
        // included.
        data.open({"ID", "OUT", "AGE", "SEX"}, 100);
        state.outcomeVariable = OUT;
        for (int k = 1; k <= 100; ++k) {
            int r = (k * 37) % 100 + 1;   // 37 is prime to 100: a permutation
            double age = k <= 60 ? 40 + (k % 30) : 39.9 - (k % 20);
            double sex = k <= 60 ? (k <= 25 ? 1 : 2) : (k <= 90 ? 1 : 0);
            TestRecords::set(r, {double(k), double(k % 2), age, sex});
        }
    }

    // All answers are queued before the call because selectCases reads them as it asks. Name and
    // value end with Enter, the relation is a single key, and the final space answers the message
    // at row 25.
    static void select(const std::string& name, const std::string& value, char relation)
    {
        typeKeys(name + "\r" + value + "\r" + std::string(1, relation) + " ");
        selectCases();
    }
};

TEST_F(CaseSelection, SelectionsAccumulate)
{
    openHundred();
    select("AGE", "40", '3');
    EXPECT_EQ(state.recordCount, 60);
    EXPECT_EQ(rowText(25), "60 records active in memory. Press any key to continue.");
    EXPECT_EQ(rowText(1).find("WAIT"), std::string::npos) << "the WAIT box is gone";
    for (int r = 1; r <= 60; ++r) EXPECT_GE(TestRecords::value(r, AGE), 40.0) << "record " << r;
    for (int r = 61; r <= 100; ++r) EXPECT_LT(TestRecords::value(r, AGE), 40.0) << "record " << r;

    // In the whole matrix 55 records have SEX 1 (k 1 to 25 and 61 to 90). A count of 25 therefore
    // shows that only the 60 active ones were searched.
    select("SEX", "1", '1');
    EXPECT_EQ(state.recordCount, 25);
    EXPECT_EQ(rowText(25), "25 records active in memory. Press any key to continue.");
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(TestRecords::value(r, SEX), 1.0);
        EXPECT_LE(TestRecords::value(r, ID), 25.0) << "the first selection still holds";
    }
    // The rule of the last selection only, for the run header.
    EXPECT_EQ(state.restrictionVariable, SEX);
    EXPECT_EQ(toDouble(state.restrictionValue), 1.0);
    EXPECT_EQ(state.relation, '1');

    // A name not in the dictionary keeps the active records but forgets the variable.
    typeKeys("WEIGHT\r ");
    // After an unknown name neither value nor relation is asked, so the one space queued after
    // Enter is enough.
    selectCases();
    EXPECT_NE(screenText().find("Name of variable for restriction ? WEIGHT    Variable not in data list!"),
              std::string::npos)
        << screenText();
    EXPECT_EQ(state.recordCount, 25);
    EXPECT_EQ(state.restrictionVariable, 0);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(TestRecords::value(r, SEX), 1.0);
}

TEST_F(CaseSelection, TheSixRelations)
{
    struct Case {
        char relation;
        int kept;
    };
    // Values -1, 0, 0.5, 1, 1, 2 against the constant 1; 1.0000001 is not 1.
    const Case cases[] = {{'1', 2}, {'2', 5}, {'3', 4}, {'4', 5}, {'5', 3}, {'6', 2}};
    // Even in single precision 1.0000001 stays above 1, so it counts for relations 2, 3 and 6.
    // Relation 3, for example, keeps 1, 1, 2 and 1.0000001, which makes 4.
    const double values[] = {-1, 0, 0.5, 1, 1, 2, 1.0000001};
    for (const Case& c : cases) {
        // The matrix is built anew for each relation, since the selection before it has reordered
        // the rows and lowered the count.
        data.open({"ID", "OUT", "AGE", "SEX"}, 7);
        for (int r = 1; r <= 7; ++r) TestRecords::set(r, {double(r), 0, values[r - 1], 0});
        select("AGE", "1", c.relation);
        EXPECT_EQ(state.recordCount, c.kept) << "relation " << c.relation;
        for (int r = 1; r <= 7; ++r) {
            double x = TestRecords::value(r, AGE);
            bool holds = c.relation == '1' ? x == 1.0 : c.relation == '2' ? x != 1.0
                       : c.relation == '3' ? x >= 1.0 : c.relation == '4' ? x <= 1.0
                       : c.relation == '5' ? x < 1.0 : x > 1.0;
            // Checks both sides at once: rows up to the count meet the relation, and the rows
            // behind it do not.
            EXPECT_EQ(holds, r <= c.kept) << "relation " << c.relation << " record " << r;
        }
    }
}

TEST_F(CaseSelection, NotEqualToZeroOnTheOutcomeKeepsTheCases)
{
    openHundred();
    select("OUT", "0", '2');
    EXPECT_EQ(state.recordCount, 50);
    for (int r = 1; r <= 50; ++r) EXPECT_EQ(TestRecords::value(r, OUT), 1.0);
}

TEST_F(CaseSelection, ARelationEveryRecordMeetsKeepsTheOrder)
{
    openHundred();
    std::vector<double> before = TestRecords::column(ID, 100);
    // 3.25 is exact in binary, so the typed constant equals the stored cells at any precision.
    for (int r = 1; r <= 100; ++r) cellAt(r, SEX) = Cell(3.25);
    select("SEX", "3.25", '1');
    EXPECT_EQ(state.recordCount, 100);
    EXPECT_EQ(TestRecords::column(ID, 100), before);
}

TEST_F(CaseSelection, NoRecordLeftAndTheProgramGoesOn)
{
    resetConsoleForTest(43);
    openHundred();
    select("AGE", "1000", '6');
    EXPECT_EQ(state.recordCount, 0);
    EXPECT_EQ(rowText(25), "0 records active in memory. Press any key to continue.") << "row 25 also with 43 rows";

    // Everything that works on the active records now works on none.
    select("SEX", "1", '1');
    EXPECT_EQ(state.recordCount, 0);
    typeKeys("AGE\rY");
    defineMissingValue();
    EXPECT_NE(screenText().find("Define missing value as      0.000? (Y/N) Y"), std::string::npos);
    state.termCount = 1;
    state.termFirstVariable[1] = AGE;
    state.termSecondVariable[1] = 0;
    EXPECT_EQ(excludeIncompleteRecords(), 0);
    // The records themselves are all still there, behind the count.
    std::vector<double> ids;
    // Reads past the record count on purpose. The sorted IDs must be 1 to 100, which shows that
    // moving rows neither lost nor doubled one.
    for (int r = 1; r <= 100; ++r) ids.push_back(TestRecords::value(r, ID));
    std::sort(ids.begin(), ids.end());
    for (int r = 1; r <= 100; ++r) EXPECT_EQ(ids[r - 1], double(r));
}

}  // namespace
