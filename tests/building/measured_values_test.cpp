// The values measured before a fit: the smallest and largest value of every model
// variable over the fit's records, carried by the session's problems while the same
// records are active, and the design ranges of the fit's checks taken from them.
#include <gtest/gtest.h>

#include "building/building.h"
#include "cases/cases.h"
#include "estimation/extended.h"
#include "support/dataset.h"

namespace {

enum { OUT = 1, X, Y, F };

// Four records; F, cut at 1.5 and 2.5, has its three categories.
void fourRecords()
{
    resetForTest();
    makeRecords({"OUT", "X", "Y", "F"}, 4);
    setRecords({{1, 2, 1, 1}, {0, -1.5, 3, 2}, {0, 4, -2, 3}, {1, 0.5, 0, 1}});
    state.outcomeVariable = OUT;
    makeFactor(F, {1.5, 2.5}, 1);
}

// X, F (two design variables), X*Y and the constant; by hand: X from -1.5 to 4, each
// dummy 0 and 1, X*Y from -8 to 2.
TEST(MeasuredValues, DesignRangesFromThemEqualThoseOfTheDesignRows)
{
    fourRecords();
    setTerms({{X, 0}, {F, 0}, {X, Y}});
    const std::vector<double> expected = {5.5, 1, 1, 10, 1};
    const int p = int(expected.size());

    FitProblem rows = sessionProblem();   // nothing measured: the design rows
    ASSERT_EQ(rows.records.low, nullptr);
    ASSERT_EQ(rows.model.fitParameters(), p);
    measureModelVariables();
    FitProblem measured = sessionProblem();
    ASSERT_NE(measured.records.low, nullptr);
    EXPECT_EQ(measured.records.low[X], -1.5);
    EXPECT_EQ(measured.records.high[X], 4.0);
    EXPECT_EQ(measured.records.low[Y], -2.0);
    EXPECT_EQ(measured.records.high[Y], 3.0);
    for (const FitProblem* problem : {&rows, &measured}) {
        Real range[maxFitParameters + 1];
        designRanges(*problem, p, range);
        for (int i = 1; i <= p; ++i)
            EXPECT_EQ(toDouble(range[i]), expected[std::size_t(i - 1)])
                << "column " << i << (problem == &rows ? " from the design rows" : " from the measured values");
    }
    releaseModelVariables();
}

// Carried while the records measured are the active ones: not after the records move,
// after fewer are active, or once the fit's report has released them.
TEST(MeasuredValues, CarriedOnlyWhileTheSameRecordsAreActive)
{
    const struct {
        const char* change;
        void (*apply)();
    } changes[] = {
        {"a partition that moved rows", [] {
             std::uint8_t flags[5] = {0, 1, 0, 0, 0};
             partitionRecords(flags);
         }},
        {"fewer active records", [] { state.recordCount = 3; }},
        {"released", [] { releaseModelVariables(); }},
        {"other records loaded", [] { setRecords({{1, 9, 1, 1}, {0, 8, 3, 2}, {0, 7, -2, 3}, {1, 6, 0, 1}}); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        fourRecords();
        setTerms({{X, 0}, {Y, 0}});
        measureModelVariables();
        ASSERT_NE(sessionProblem().records.low, nullptr);
        c.apply();
        EXPECT_EQ(sessionProblem().records.low, nullptr);
        EXPECT_EQ(sessionProblem().records.high, nullptr);
        double low = 0, high = 0;
        EXPECT_FALSE(measuredExtremes(X, low, high));
    }
    releaseModelVariables();
}

// braxel-large measures many records in parts on several threads: the extremes lie in the
// first record, the last, and next to the edges between parts.
TEST(MeasuredValues, ManyRecordsMeasuredInPartsGiveTheSameExtremes)
{
    if (!largeBuild) GTEST_SKIP() << "the classic builds hold too few records for parts";
    const int n = 300007;   // five parts: records 1-60001, 60002-120002, ... 240006-300007
    resetForTest();
    makeRecords({"OUT", "X", "Y", "F"}, n);
    for (int r = 1; r <= n; ++r) setRecord(r, {double(r % 2), 1.0 + (r % 7), -double(r % 5), 1});
    setRecord(1, {0, 100, 0, 1});           // largest X, first record
    setRecord(n, {0, 0, -99, 1});           // smallest X and Y, last record
    setRecord(60002, {0, 5, 42, 1});        // largest Y, first of the second part
    setRecord(180004, {0, -3.5, 0, 1});     // lower X, last of the third part
    state.outcomeVariable = OUT;
    setTerms({{X, 0}, {Y, 0}});
    measureModelVariables();
    double low = 0, high = 0;
    ASSERT_TRUE(measuredExtremes(X, low, high));
    EXPECT_EQ(low, -3.5);
    EXPECT_EQ(high, 100.0);
    ASSERT_TRUE(measuredExtremes(Y, low, high));
    EXPECT_EQ(low, -99.0);
    EXPECT_EQ(high, 42.0);
    releaseModelVariables();
}

}  // namespace
