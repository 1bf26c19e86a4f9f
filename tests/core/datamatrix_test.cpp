// Memory of the data matrix: the record capacity is what the memory beyond the reserve
// buys at the true cost of a record (its row as the allocator hands out blocks, and its
// table entries), capped at the build's maximum; rows come zeroed and are released; the
// memory stop shows its five lines and ends the program with status 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>
#include <utility>

#include "control/control.h"
#include "core/datamatrix.h"
#include "support/keys.h"

namespace {

// What a record of 10 variables takes: a row of 11 cells (cell 0 unused), 44 bytes in
// braxel87 and 66 in braxel-soft, is a heap block of 64 or 80 (an 8-byte header, 16-byte
// steps), plus 8 for its row-table entry, 2 + 2 for the per-set arrays and 2 for its
// record number. Of 200 variables: 804 or 1206 bytes, blocks of 816 or 1216.
// braxel-large: rows of 88 and 1608 bytes in blocks of 96 and 1616, 8 for the row table,
// 4 + 4 for the per-set arrays, 4 for the record number and 18 for the work tables of
// case selection, missing values, trend and percentiles.
constexpr std::uint64_t cost10 = largeBuild ? 134 : softBuild ? 94 : 78;
constexpr std::uint64_t cost200 = largeBuild ? 1654 : softBuild ? 1230 : 830;
// 30000 bytes for the program and 512 KiB for its file work.
constexpr std::uint64_t reserve = 30000 + 524288;

struct CapacityCase {
    const char* name;
    std::uint64_t available;
    int variables;
    int expected;
};

TEST(RecordCapacity, ReserveChargeRoundingAndCap)
{
    const CapacityCase cases[] = {
        {"exactly the reserve", reserve, 10, 0},
        {"one byte over the reserve", reserve + 1, 10, 1},
        {"n records exactly", reserve + cost10 * 100, 10, 100},
        {"n records and one byte", reserve + cost10 * 100 + 1, 10, 101},
        {"capped at maxRecords", reserve + cost10 * (std::uint64_t(maxRecords) + 1000), 10, maxRecords},
        {"many gigabytes do not wrap", std::uint64_t(1) << 40, 10, maxRecords},
        {"below the reserve", reserve - 1, 10, 0},
        {"more variables cost more", reserve + cost200 * 7, 200, 7},
    };
    for (const CapacityCase& c : cases)
        EXPECT_EQ(recordCapacityFor(c.available, c.variables), c.expected) << c.name;
}

TEST(RecordCapacity, HeapBlocksAsTheAllocatorMakesThem)
{
    // The figure the capacity counts on is what the allocator really hands out.
    for (std::size_t request : {std::size_t(1), std::size_t(24), std::size_t(44), std::size_t(66), std::size_t(1206)}) {
        void* p = std::malloc(request);
        ASSERT_NE(p, nullptr);
        EXPECT_GE(heapBlockBytes(request), malloc_usable_size(p) + sizeof(std::size_t)) << request;
        std::free(p);
    }
    const std::pair<std::size_t, std::uint64_t> blocks[] = {{1, 32}, {24, 32}, {25, 48}, {44, 64}, {66, 80}, {1206, 1216}};
    for (const auto& [request, block] : blocks) EXPECT_EQ(heapBlockBytes(request), block) << request;
}

TEST(DataMatrix, AllocatesZeroedRowsAndReleasesThem)
{
    resetAnalysisState(true);
    state.variableCount = 7;
    allocateDataMatrix();
    EXPECT_EQ(state.rowBytes, 7 * cellBytes);
    // The test machine has memory enough for the classic limits; braxel-large holds what
    // the memory holds and takes a row when a record first needs it.
    const int last = largeBuild ? 100000 : maxRecords;
    if (largeBuild) {
        EXPECT_GE(state.recordCapacity, last);
    } else {
        EXPECT_EQ(state.recordCapacity, maxRecords);
    }
    ASSERT_NE(state.rows, nullptr);
    ASSERT_NE(state.setSizes, nullptr);
    ASSERT_NE(state.setCases, nullptr);
    for (int r : {1, 2, last / 2, last}) {
        if (largeBuild) {
            EXPECT_EQ(state.rows[r], nullptr) << r;
            allocateRow(r);
            Cell* row = state.rows[r];
            allocateRow(r);
            EXPECT_EQ(state.rows[r], row) << "a row once given stays";
        }
        for (int v = 1; v <= 7; ++v) EXPECT_EQ(toDouble(cellAt(r, v)), 0.0) << r << "," << v;
    }
    // Every row is its own memory: writing one leaves the others alone.
    cellAt(1, 7) = Cell(5.0);
    copyRow(last, 1);
    EXPECT_EQ(toDouble(cellAt(last, 7)), 5.0);
    EXPECT_EQ(toDouble(cellAt(2, 7)), 0.0);
    state.setSizes[last] = 3;
    state.setCases[last] = -1;
    freeDataMatrix();
    EXPECT_EQ(state.rows, nullptr);
    EXPECT_EQ(state.setSizes, nullptr);
    EXPECT_EQ(state.setCases, nullptr);
    // A second dataset gets fresh rows.
    state.variableCount = 4;
    allocateDataMatrix();
    EXPECT_EQ(state.rowBytes, 4 * cellBytes);
    if (largeBuild) allocateRow(1);
    EXPECT_EQ(toDouble(cellAt(1, 4)), 0.0);
    freeDataMatrix();
}

// Without the stop set at start-up (a test, a tool) the stop is a plain line on
// standard error, with the same status.
TEST(DataMatrix, MemoryStopWithoutTheScreenIsAPlainMessage)
{
    EXPECT_EXIT(
        {
            setMemoryStop(nullptr);
            stopForMemory();
        },
        testing::ExitedWithCode(1),
        "^braxel: failure to run was due to the limited amount of memory available\n$");
}

TEST(DataMatrix, MemoryStopShowsTheFiveLinesAndEndsWithStatus1)
{
    EXPECT_EXIT(
        {
            resetConsoleForTest();
            setMemoryStop(showMemoryStop);
            writeText("Enter name of file? X");
            stopForMemory();
        },
        testing::ExitedWithCode(1),
        "Enter name of file\\? X\n"
        "Failure to run was due to the limited amount of memory available\\.\n"
        "This version of braxel requires at least 512 Kbytes of RAM\\.\n"
        "It is also possible that DOS-resident programs are causing the problem\\.\n"
        "Try re-running braxel after booting the computer with a DOS\n"
        "system diskette in drive A\\.\n$");
}

TEST(DataMatrix, MemoryStopEndsTheLineAndLeavesTwoEmptyLines)
{
    // Started on the bottom row, the stop's eight line ends scroll MARK from row 9
    // exactly to the top.
    EXPECT_EXIT(
        {
            resetConsoleForTest();
            setMemoryStop(showMemoryStop);
            writeAt("MARK", 1, 9);
            writeAt("X", 1, 25);
            stopForMemory();
        },
        testing::ExitedWithCode(1), "^MARK\n(\n)+X\nFailure to run[^\n]*\n([^\n]+\n){3}system diskette in drive A\\.\n$");
}

}  // namespace
