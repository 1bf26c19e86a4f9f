// partitionRecords: flagged records behind the others, rows and flags moved together.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "cases/cases.h"
#include "cases/records.h"

namespace {

// Columns 2 to 4 are all computed from the record's number or flag, so after any reordering a row
// can be checked against its own id in column 1. With n = 0 the loops do nothing and just the two
// guard entries are tested.
TEST(PartitionRecords, ZerosComeFirstAndEveryRecordSurvives)
{
    TestRecords data;
    for (int n : {0, 1, 2, 3, 4, 5, 13, 14, 40, 41, 200}) {
        data.open({"ID", "X", "Y", "Z"}, n);
        std::mt19937 random(n);
        // Two entries more than n: 0 and n + 1 keep the 7, which no flag can be, so a write
        // outside 1..n shows up below.
        std::vector<std::uint8_t> flags(std::size_t(n) + 2, 7);
        for (int r = 1; r <= n; ++r) {
            flags[r] = std::uint8_t(random() % 2);
            TestRecords::set(r, {double(r), double(flags[r]), -0.5 * r, 1e30 / r});
        }
        partitionRecords(flags.data());
        std::vector<double> ids;
        for (int r = 1; r <= n; ++r) {
            if (r > 1) {
                // From record 2 on, because entry 0 holds the guard 7 and would fail the
                // comparison.
                EXPECT_LE(flags[r - 1], flags[r]) << "n " << n << " record " << r;
            }
            double id = TestRecords::value(r, 1);
            ids.push_back(id);
            EXPECT_EQ(TestRecords::value(r, 2), double(flags[r])) << "flag travels with its row";
            EXPECT_EQ(double(state.recordNumbers[r]), id) << "the record number travels with its row";
            EXPECT_EQ(TestRecords::value(r, 3), -0.5 * id);
            // The expected value passes through Cell as well, since a Cell may hold fewer digits
            // than a double.
            EXPECT_EQ(TestRecords::value(r, 4), toDouble(Cell(1e30 / id)));
        }
        // Sorted ids must read 1..n, which rules out a row lost or copied over another.
        std::sort(ids.begin(), ids.end());
        for (int r = 1; r <= n; ++r) EXPECT_EQ(ids[r - 1], double(r)) << "n " << n;
        EXPECT_EQ(flags[0], 7) << "entry 0 is not a record";
        EXPECT_EQ(flags[n + 1], 7) << "nothing beyond the active records";
    }
}

TEST(PartitionRecords, RowHandlesNeverMoveAndEqualFlagsKeepTheOrder)
{
    TestRecords data;
    data.open({"ID", "X", "Y", "Z"}, 30);
    std::vector<Cell*> handles(state.rows, state.rows + 31);
    std::vector<std::uint8_t> flags(31, 0);
    for (int r = 1; r <= 30; ++r) TestRecords::set(r, {double(r), 0, 0, 0});
    // With all flags 0 nothing may change places. The second call flags ten records (1, 4, ...,
    // 28) and so forces moves, yet the pointers in state.rows must stay: contents are moved, not
    // handles.
    partitionRecords(flags.data());
    for (int r = 1; r <= 30; ++r) EXPECT_EQ(TestRecords::value(r, 1), double(r));
    for (int r = 1; r <= 30; r += 3) flags[r] = 1;
    partitionRecords(flags.data());
    EXPECT_EQ(std::vector<Cell*>(state.rows, state.rows + 31), handles);
}

TEST(PartitionRecords, RecordsBeyondTheActiveOnesStayPut)
{
    TestRecords data;
    data.open({"ID", "X", "Y", "Z"}, 10);
    std::vector<std::uint8_t> flags(11, 0);
    for (int r = 1; r <= 10; ++r) {
        TestRecords::set(r, {double(r), 0, 0, 0});
        flags[r] = r <= 3 ? 1 : 0;
    }
    // Lowered after all ten rows are filled. Records 1..3 are flagged, so among the six active
    // ones the flags end as 0 0 0 1 1 1; the zeros of 7..10 must not be drawn in.
    state.recordCount = 6;
    partitionRecords(flags.data());
    for (int r = 7; r <= 10; ++r) EXPECT_EQ(TestRecords::value(r, 1), double(r));
    for (int r = 4; r <= 6; ++r) EXPECT_EQ(flags[r], 1);
}

}  // namespace
