// Matched-set preparation: the check of the keys, ascending sets, cases first, set counts.
#include <algorithm>
#include <map>
#include <random>

#include "cases/cases.h"
#include "dataset/fixture.h"

using namespace datasettest;

namespace {

// Records of (key, outcome, id): the id follows its record through every move.
void prepare(const std::vector<std::vector<double>>& records)
{
    setRecords(records);
    state.matchedSetVariable = 1;
    state.outcomeVariable = 2;
}

void prepareSets()
{
    sortBySet();
    orderWithinSets();
    countSets();
}

std::vector<double> column(int v)
{
    std::vector<double> out;
    for (int r = 1; r <= state.recordCount; ++r) out.push_back(value(r, v));
    return out;
}

std::vector<int> sizes()
{
    return std::vector<int>(state.setSizes + 1, state.setSizes + 1 + state.setCount);
}

std::vector<int> cases()
{
    return std::vector<int>(state.setCases + 1, state.setCases + 1 + state.setCount);
}

using OrderingTest = DatasetTest;

// The check of a would-be matched-set variable names the first active record whose key
// is no usable set number, and changes no value: the variable may be a covariate chosen
// by mistake. braxel87 cannot tell all set numbers from 2^24 = 16777216 apart (20230001
// is stored as 20230000, next to the float 20230002), braxel-soft those from 2^40.
TEST_F(OrderingTest, MatchedSetCheckNamesTheFirstUnusableRecordAndChangesNothing)
{
    const double date = 20230001, big = 1099511627776.0;   // 2^40
    const bool wide = softBuild || largeBuild;             // Cells with more than 24 bits
    const struct {
        std::vector<double> keys;
        MatchedSetProblem problem;
        int record;
    } cases[] = {
        {{3, 0, 7, 7}, matchedSetUsable, 0},
        {{3, -0.0, 16777215, 1}, matchedSetUsable, 0},   // -0 is the set 0
        {{3, 2.7, -1, 4}, matchedSetNotWhole, 2},
        {{3, 4, -0.5, 2}, matchedSetNotWhole, 3},
        {{3, 4, 5, -7}, matchedSetNotWhole, 4},
        {{1, date, 2.5, 1}, wide ? matchedSetNotWhole : matchedSetTooLarge, wide ? 3 : 2},
        {{1, 16777216, 1, 1}, wide ? matchedSetUsable : matchedSetTooLarge, wide ? 0 : 2},
        {{1, 2, big - 1, 1}, wide ? matchedSetUsable : matchedSetTooLarge, wide ? 0 : 3},
        {{1, 2, 3, big}, largeBuild ? matchedSetUsable : matchedSetTooLarge, largeBuild ? 0 : 4},
        {{1, 2, 3, cellExactWholeLimit}, matchedSetTooLarge, 4},   // 2^53 in braxel-large
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        std::vector<std::vector<double>> records;
        for (double k : c.keys) records.push_back({k, 0, 1.5});
        prepare(records);
        std::vector<double> before = column(1);
        MatchedSetCheck check = checkMatchedSetValues(1);
        EXPECT_EQ(check.problem, c.problem);
        EXPECT_EQ(check.record, c.record);
        EXPECT_EQ(checkMatchedSetValues(3).problem, matchedSetNotWhole);
        EXPECT_EQ(column(1), before);
    }
    // Records behind the active ones take no part.
    prepare({{1, 0, 0}, {2, 1, 0}, {-3, 0, 0}});
    state.recordCount = 2;
    EXPECT_EQ(checkMatchedSetValues(1).problem, matchedSetUsable);
}

TEST_F(OrderingTest, EqualKeysFormOneSet)
{
    prepare({{2, 0, 1}, {0, 1, 2}, {2, 1, 3}, {0, 0, 4}});
    prepareSets();
    // Sets: key 0 = records 2 (case) and 4; key 2 = records 3 (case) and 1.
    EXPECT_EQ(column(3), (std::vector<double>{2, 4, 3, 1}));
    EXPECT_EQ(sizes(), (std::vector<int>{2, 2}));
    EXPECT_EQ(cases(), (std::vector<int>{1, 1}));
}

TEST_F(OrderingTest, SortMovesContentsNotHandles)
{
    prepare({{5, 0, 1}, {3, 0, 2}, {9, 0, 3}, {1, 0, 4}, {7, 0, 5}});
    std::vector<Cell*> handles(state.rows + 1, state.rows + 6);
    sortBySet();
    EXPECT_EQ(column(1), (std::vector<double>{1, 3, 5, 7, 9}));
    EXPECT_EQ(column(3), (std::vector<double>{4, 2, 1, 5, 3}));
    EXPECT_EQ(std::vector<Cell*>(state.rows + 1, state.rows + 6), handles);
}

TEST_F(OrderingTest, CaseComesFirstInItsSet)
{
    // One set of outcomes 0, 1, 0; one of 1, 0, 1, 0; one of controls only.
    prepare({{4, 0, 1}, {4, 1, 2}, {4, 0, 3},
             {8, 1, 4}, {8, 0, 5}, {8, 1, 6}, {8, 0, 7},
             {6, 0, 8}, {6, 0, 9}});
    prepareSets();
    EXPECT_EQ(column(1), (std::vector<double>{4, 4, 4, 6, 6, 8, 8, 8, 8}));
    EXPECT_EQ(column(2), (std::vector<double>{1, 0, 0, 0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(value(1, 3), 2);   // the case of set 4
    EXPECT_EQ(sizes(), (std::vector<int>{3, 2, 4}));
    EXPECT_EQ(cases(), (std::vector<int>{1, 0, 2}));
}

TEST_F(OrderingTest, CountsForSingleRecordSetsAndFirstKeyZero)
{
    prepare({{3, 1, 1}, {0, 0, 2}, {1, 1, 3}, {2, 0, 4}});
    prepareSets();
    EXPECT_EQ(state.setCount, 4);
    EXPECT_EQ(sizes(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(cases(), (std::vector<int>{0, 1, 0, 1}));   // keys 0, 1, 2, 3
}

TEST_F(OrderingTest, NoRecordsOrOneRecord)
{
    prepare({{5, 1, 1}});
    prepareSets();
    EXPECT_EQ(state.setCount, 1);
    EXPECT_EQ(sizes(), (std::vector<int>{1}));
    EXPECT_EQ(cases(), (std::vector<int>{1}));
    state.recordCount = 0;
    prepareSets();
    EXPECT_EQ(state.setCount, 0);
    EXPECT_EQ(value(1, 3), 1);
}

TEST_F(OrderingTest, OnlyActiveRecordsAreOrdered)
{
    prepare({{2, 0, 1}, {1, 1, 2}, {0, 0, 3}, {0, 1, 4}});
    state.recordCount = 2;
    prepareSets();
    EXPECT_EQ(column(3), (std::vector<double>{2, 1}));
    state.recordCount = 4;
    EXPECT_EQ(column(3), (std::vector<double>{2, 1, 3, 4}));
}

TEST_F(OrderingTest, RecordsInOrderStayWhereTheyAreAndASecondPassMovesNothing)
{
    // Sets in ascending order, cases first, controls in no order of their own: nothing moves.
    const std::vector<std::vector<double>> ordered = {{1, 1, 1}, {1, 0, 2}, {1, 0, 3}, {1, 0, 4},
                                                      {3, 1, 5}, {3, 1, 6}, {3, 0, 7}, {5, 0, 8}};
    prepare(ordered);
    prepareSets();
    EXPECT_EQ(column(3), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(sizes(), (std::vector<int>{4, 3, 1}));
    // Out of order, then prepared twice, as a change of method and the fit after it do:
    // the second pass finds the order of the first.
    prepare({{3, 0, 7}, {1, 0, 2}, {5, 0, 8}, {1, 1, 1}, {3, 1, 5}, {1, 0, 3}, {3, 1, 6}, {1, 0, 4}});
    prepareSets();
    std::vector<double> once = column(3);
    prepareSets();
    EXPECT_EQ(column(3), once);
    EXPECT_EQ(column(2), (std::vector<double>{1, 0, 0, 0, 1, 1, 0, 0}));
}

// Everything the three steps leave: the rows, their record numbers and the set counts
// over every entry 1..n (the entries past the last set are zero).
struct Prepared {
    std::vector<double> keys, outcomes, ids;
    std::vector<int> numbers, sizes, cases;
    int sets;
    bool operator==(const Prepared&) const = default;
};

Prepared prepared()
{
    Prepared p{column(1), column(2), column(3), {}, {}, {}, state.setCount};
    for (int r = 1; r <= state.recordCount; ++r) {
        p.numbers.push_back(state.recordNumbers[r]);
        p.sizes.push_back(state.setSizes[r]);
        p.cases.push_back(state.setCases[r]);
    }
    return p;
}

// prepareMatchedSets, which takes one pass when the records are in set order already,
// leaves what the sort, the ordering within sets and the count leave, whatever counts
// an earlier dataset left in the tables.
TEST_F(OrderingTest, PreparationInOnePassLeavesWhatTheThreeStepsLeave)
{
    const std::vector<std::vector<std::vector<double>>> datasets = {
        {{1, 1, 1}, {1, 0, 2}, {1, 0, 3}, {3, 1, 4}, {3, 1, 5}, {3, 0, 6}, {5, 0, 7}},   // in order
        {{1, 1, 1}, {1, 0, 2}, {3, 0, 3}, {3, 1, 4}, {5, 1, 5}},   // keys in order, a control first
        {{1, 1, 1}, {3, 1, 2}, {3, 0, 3}, {1, 0, 4}},              // a key out of order
        {{0, 0, 1}, {0, 0, 2}, {2, 1, 3}},                          // set 0, a set without case
        {{4, 1, 1}, {4, 1, 2}, {4, 1, 3}},                          // one set of cases
        {{7, 1, 1}},
    };
    for (std::size_t d = 0; d < datasets.size(); ++d) {
        prepare(datasets[d]);
        prepareSets();
        const Prepared expected = prepared();
        prepare(datasets[d]);
        for (int r = 1; r <= state.recordCount; ++r) {
            state.setSizes[r] = RecordCount(50 + r);   // what an earlier dataset left
            state.setCases[r] = SetCaseCount(9);
        }
        state.setCount = 99;
        prepareMatchedSets();
        EXPECT_TRUE(prepared() == expected) << "dataset " << d;
    }
    state.recordCount = 0;   // no active record: no set
    prepareMatchedSets();
    EXPECT_EQ(state.setCount, 0);
}

// Random datasets against an independent count of sets, records and cases by key.
TEST_F(OrderingTest, RandomDatasetsAgreeWithDirectCounts)
{
    std::mt19937 rng(1988);
    for (int trial = 0; trial < 40; ++trial) {
        int n = 1 + int(rng() % 400);
        int keys = 1 + int(rng() % 60);
        std::vector<std::vector<double>> records;
        std::map<double, std::pair<int, int>> expected;   // key -> (records, cases)
        for (int r = 1; r <= n; ++r) {
            double key = double(rng() % unsigned(keys));
            double y = double(rng() % 3 == 0);
            records.push_back({key, y, double(r)});
            expected[key].first += 1;
            expected[key].second += int(y);
        }
        prepare(records);
        if (trial % 2 == 0) {
            prepareSets();
        } else {
            prepareMatchedSets();   // out of order: the sort
            prepareMatchedSets();   // in order: the one pass, which must count the same
        }
        ASSERT_EQ(state.setCount, expected.size()) << "trial " << trial;
        int s = 0;
        int r = 1;
        for (auto& [key, count] : expected) {
            ++s;
            EXPECT_EQ(state.setSizes[s], count.first) << "trial " << trial << " set " << s;
            EXPECT_EQ(state.setCases[s], count.second) << "trial " << trial << " set " << s;
            for (int i = 0; i < count.first; ++i, ++r) {
                EXPECT_EQ(value(r, 1), key) << "trial " << trial << " record " << r;
                EXPECT_EQ(value(r, 2), i < count.second ? 1.0 : 0.0) << "trial " << trial << " record " << r;
            }
        }
        // Every record is still there exactly once, with its own key and outcome.
        std::vector<double> ids = column(3);
        std::sort(ids.begin(), ids.end());
        for (int i = 0; i < n; ++i) ASSERT_EQ(ids[std::size_t(i)], double(i + 1));
        for (int i = 1; i <= n; ++i) {
            const auto& original = records[std::size_t(value(i, 3)) - 1];
            EXPECT_EQ(value(i, 1), original[0]);
            EXPECT_EQ(value(i, 2), original[1]);
            EXPECT_EQ(double(state.recordNumbers[i]), value(i, 3)) << "the record number travels with its row";
        }
    }
}

// The preparation before a fit (prepareMatchedSetsUnlessPrepared) serves the records
// the last preparation left in order, and prepares again whatever has happened to them
// since: other records of the same size loaded into rows at the same place, a partition
// that moved rows while the count stayed, fewer active records, another set variable.
TEST_F(OrderingTest, FitPreparationPreparesAgainAfterTheRecordsChanged)
{
    const std::vector<std::vector<double>> first = {{3, 0, 1}, {1, 1, 2}, {3, 1, 3}, {1, 0, 4}, {2, 0, 5}, {2, 1, 6}};
    const struct {
        const char* change;
        void (*apply)();
    } changes[] = {
        {"nothing", [] {}},
        {"other records of the same size", [] {
             const std::vector<std::vector<double>> again = {
                 {5, 1, 1}, {4, 0, 2}, {5, 0, 3}, {4, 1, 4}, {4, 0, 5}, {6, 1, 6}};
             setRecords(again);
         }},
        {"a partition that moved rows, the count kept", [] {
             std::uint8_t flags[8] = {0, 1, 0, 0, 0, 0, 1, 0};
             partitionRecords(flags);
         }},
        {"fewer active records", [] { state.recordCount = 4; }},
        {"the set variable", [] { state.matchedSetVariable = 3; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        prepare(first);
        prepareMatchedSets();
        c.apply();
        // What a full preparation of the records as they are now leaves.
        std::vector<std::vector<double>> now;
        for (int r = 1; r <= state.recordCount; ++r) now.push_back({value(r, 1), value(r, 2), value(r, 3)});
        const int key = state.matchedSetVariable, count = state.recordCount;
        setRecords(now);
        state.recordCount = RecordCount(count);
        state.matchedSetVariable = std::int16_t(key);
        state.outcomeVariable = 2;
        prepareSets();
        const Prepared expected = prepared();
        // The same records once more, prepared at the change of method and changed.
        prepare(first);
        prepareMatchedSets();
        c.apply();
        prepareMatchedSetsUnlessPrepared();
        const Prepared got = prepared();
        EXPECT_EQ(got.keys, expected.keys);
        EXPECT_EQ(got.outcomes, expected.outcomes);
        EXPECT_EQ(got.sizes, expected.sizes);
        EXPECT_EQ(got.cases, expected.cases);
        EXPECT_EQ(got.sets, expected.sets);
    }
}

// braxel-large checks and counts many records in parts: sets that cross the edges
// between parts, one set longer than a part, and a record out of order just past an
// edge (the sort then) leave what the three steps leave.
TEST_F(OrderingTest, ManyRecordsCheckedInPartsLeaveWhatTheThreeStepsLeave)
{
    if (!largeBuild) GTEST_SKIP() << "the classic builds hold too few records for parts";
    const int n = 300007;   // five parts: records 1-60001, 60002-120002, ... 240006-300007
    std::vector<std::vector<double>> records;
    int key = 0;
    for (int r = 1, member = 0, size = 3; r <= n; ++r, ++member) {
        if (r == 100000) size = 70000;   // from record 100000, one set over a whole part
        if (member == size || r == 170000) {
            member = 0;
            size = 3 + r % 5;
        }
        if (member == 0) ++key;
        records.push_back({double(key), member == 0 ? 1.0 : 0.0, double(r)});
    }
    std::vector<std::vector<double>> swapped = records;
    std::swap(swapped[120002 - 1][0], swapped[120003 - 1][0]);   // first record of the third part
    swapped[120002 - 1][0] += 0.5;
    for (const auto* data : {&records, &swapped}) {
        SCOPED_TRACE(data == &records ? "in order" : "out of order past an edge");
        prepare(*data);
        prepareSets();
        const Prepared expected = prepared();
        prepare(*data);
        prepareMatchedSets();
        EXPECT_TRUE(prepared() == expected);
    }
}

}  // namespace
