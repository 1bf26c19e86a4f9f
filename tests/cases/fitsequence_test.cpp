// The fit sequence as the main menu runs it: records holding a missing code of a model
// variable are left out of the fit, then the count comes back and the new order stays.
#include <gtest/gtest.h>

#include "cases/cases.h"
#include "cases/records.h"
#include "control/control.h"
#include "model/model.h"
#include "report/report.h"
#include "support/keys.h"

namespace {

enum { SET = 1, OUT = 2, X = 3, B = 4, ID = 5 };

class FitSequence : public testing::Test {
protected:
    TestRecords data;

    void SetUp() override
    {
        resetForTest();
        data.open({"SET", "OUT", "X", "B", "ID"}, 12);
        state.outcomeVariable = OUT;
        // Six pairs, listed out of order; B's code 9 in records 2, 5 and 9 (one of them
        // a case), and 9.5 in record 11, which stays.
        const double rows[12][4] = {
            {3, 1, 2.5, 1},  {1, 0, 1.0, 9},  {2, 1, 0.5, 2},  {6, 0, 1.5, 1},
            {4, 1, 3.0, 9},  {1, 1, 2.0, 2},  {5, 0, 0.5, 1},  {2, 0, 1.5, 3},
            {3, 0, 0.0, 9},  {6, 1, 1.0, 2},  {4, 0, 2.5, 9.5}, {5, 1, 1.0, 1},
        };
        for (int r = 1; r <= 12; ++r)
            TestRecords::set(r, {rows[r - 1][0], rows[r - 1][1], rows[r - 1][2], rows[r - 1][3], double(r)});
        state.missingValue[B] = 9.0;
        setTerms({{X, 0}, {B, 0}});
    }

    static void run()
    {
        typeKeys("   ");   // the MORE boxes of the three result screens
        openForReport();
        runFitSequence();
        queueKey('#');
        EXPECT_EQ(readKey(), '#') << "the fit did not wait for exactly three keys";
    }
};

TEST_F(FitSequence, IncompleteRecordsStayBehindAndTheCountComesBack)
{
    run();
    EXPECT_NE(screenText().find("RECORDS IN ANALYSIS .........               9"), std::string::npos)
        << screenText();
    EXPECT_EQ(state.recordCount, 12);
    for (int r = 1; r <= 9; ++r) EXPECT_NE(TestRecords::value(r, B), 9.0) << "record " << r;
    for (int r = 10; r <= 12; ++r) EXPECT_EQ(TestRecords::value(r, B), 9.0) << "record " << r;
}

TEST_F(FitSequence, ConditionalSetsAreFormedFromTheCompleteRecords)
{
    state.analysisMethod = methodConditional;
    state.matchedSetVariable = SET;
    run();
    EXPECT_EQ(state.recordCount, 12);
    // Complete records by set, cases first: pairs 2, 5 and 6 whole, 1, 3 and 4 without
    // the member holding the code (set 4 keeps its control with 9.5).
    EXPECT_EQ(TestRecords::column(SET, 9), (std::vector<double>{1, 2, 2, 3, 4, 5, 5, 6, 6}));
    EXPECT_EQ(TestRecords::column(OUT, 9), (std::vector<double>{1, 1, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(state.setCount, 6);
    EXPECT_EQ(state.setSizes[1], 1);
    EXPECT_EQ(state.setSizes[2], 2);
    EXPECT_EQ(state.setCases[4], 0);
}

// Records whose SET holds its missing code (here 6, both members of pair 6) take no part
// in a conditional fit, together with those holding B's code; the report counts them,
// and the count and order come back as after any fit. An unconditional fit keeps them
// and shows no such line.
TEST_F(FitSequence, RecordsOfTheSetCodeTakeNoPartInAConditionalFit)
{
    state.matchedSetVariable = SET;
    state.missingValue[SET] = 6.0;
    state.analysisMethod = methodConditional;
    run();
    EXPECT_NE(screenText().find("RECORDS IN ANALYSIS .........               7"), std::string::npos)
        << screenText();
    EXPECT_NE(screenText().find("RECORDS WITH SET CODE MISSING               2"), std::string::npos)
        << screenText();
    EXPECT_EQ(state.setCodeRecords, 2);
    EXPECT_EQ(state.recordCount, 12);
    EXPECT_EQ(TestRecords::column(SET, 7), (std::vector<double>{1, 2, 2, 3, 4, 5, 5}));
    EXPECT_EQ(state.setCount, 5);
    for (int r = 8; r <= 12; ++r)
        EXPECT_TRUE(TestRecords::value(r, SET) == 6.0 || TestRecords::value(r, B) == 9.0) << "record " << r;

    resetConsoleForTest();
    state.analysisMethod = methodUnconditional;
    run();
    EXPECT_NE(screenText().find("RECORDS IN ANALYSIS .........               9"), std::string::npos)
        << screenText();
    EXPECT_EQ(screenText().find("SET CODE"), std::string::npos) << screenText();
}

}  // namespace
