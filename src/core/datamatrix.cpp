// Memory of the data matrix: the record capacity from the free memory, the row table,
// the rows and the two per-set arrays. The rows are one zeroed block, so setting aside
// the whole capacity costs one request, and the system hands out the pages of that
// block only as records fill them. braxel-large, whose capacity may be the memory of the
// whole machine, sets its block aside when the loader knows how much the file can hold
// (reserveRows), and lets it grow should the file hold more.
#include <cstdlib>
#include <cstring>

#include "core/datamatrix.h"
#include "core/state.h"
#include "platform/platform.h"

namespace {

constexpr std::int64_t memoryReserve = 30000;   // kept free for the rest of the program
// Kept free as well for the file work that follows the allocation: the data file's
// stream, a directory scan of a name typed in another case, the report and dictionary
// files and the temporary file of a print. Without it the matrix could take the memory
// they need, and a sound file would look unreadable.
constexpr std::int64_t fileWorkReserve = 512 * 1024;

// What one record really takes: its row as a heap block (its cells and the unused cell
// 0, with the allocator's header and rounding) and its entries in the row table and in
// the two per-set arrays, its record number (and in braxel-large its entries in the work
// tables).
// braxel-large keeps its rows in one block as well but charges each as the heap block it
// would be alone: a few bytes of slack per record, and the capacity of a given memory
// stays what it was.
std::int64_t recordCost(int variableCount)
{
    return std::int64_t(heapBlockBytes(std::size_t(variableCount + 1) * sizeof(Cell))) + std::int64_t(sizeof(Cell*)) +
           std::int64_t(2 * sizeof(RecordCount) + sizeof(SetCaseCount)) + recordWorkBytes;
}

Cell* rowBlock = nullptr;   // the cells of every row, row after row
int blockRows = 0;          // rows in rowBlock

// Releases the rows, the row table and the per-set arrays.
void releaseRows()
{
    std::free(rowBlock);
    blockRows = 0;
    std::free(state.rows);
    std::free(state.setSizes);
    std::free(state.setCases);
    std::free(state.recordNumbers);
    rowBlock = nullptr;
    state.rows = nullptr;
    state.setSizes = nullptr;
    state.setCases = nullptr;
    state.recordNumbers = nullptr;
}

}  // namespace

RecordCount recordCapacityFor(std::uint64_t available, int variableCount)
{
    std::int64_t free = available > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(available);
    free -= memoryReserve + fileWorkReserve;
    if (free < 0) return 0;
    std::int64_t cost = recordCost(variableCount);
    std::int64_t capacity = free / cost + (free % cost != 0 ? 1 : 0);
    return RecordCount(capacity > maxRecords ? maxRecords : capacity);
}

void allocateDataMatrix()
{
    std::uint64_t available = availableMemory();
    if (available < std::uint64_t(memoryReserve + fileWorkReserve)) stopForMemory();
    state.rowBytes = std::uint16_t(state.variableCount * cellBytes);
    state.recordCapacity = recordCapacityFor(available, state.variableCount);
    int capacity = state.recordCapacity;

    // Entry 0 of every table is unused; a row has cell 0 unused too. The classic
    // programs take every row at once, in one block; braxel-large takes its block when
    // the loader reserves it, the row table holding zeros until then.
    std::size_t rowCells = std::size_t(state.variableCount) + 1;
    state.rows = static_cast<Cell**>(std::calloc(std::size_t(capacity) + 1, sizeof(Cell*)));
    if (!largeBuild && state.rows)
        rowBlock = static_cast<Cell*>(std::calloc(std::size_t(capacity) * rowCells + 1, sizeof(Cell)));
    if (!state.rows || (!largeBuild && !rowBlock)) {
        releaseRows();
        stopForMemory();
    }
    if (!largeBuild) {
        blockRows = capacity;
        for (int r = 1; r <= capacity; ++r) state.rows[r] = rowBlock + std::size_t(r - 1) * rowCells;
    }
    state.setSizes = static_cast<RecordCount*>(std::calloc(std::size_t(capacity) + 1, sizeof(RecordCount)));
    state.setCases = static_cast<SetCaseCount*>(std::calloc(std::size_t(capacity) + 1, sizeof(SetCaseCount)));
    state.recordNumbers = static_cast<RecordCount*>(std::calloc(std::size_t(capacity) + 1, sizeof(RecordCount)));
    if (!state.setSizes || !state.setCases || !state.recordNumbers) {
        releaseRows();
        stopForMemory();
    }
}

bool tryReserveRows(int records)
{
    if (records > state.recordCapacity) records = state.recordCapacity;
    if (records <= blockRows) return true;
    std::size_t rowCells = std::size_t(state.variableCount) + 1;
    std::size_t cells = std::size_t(records) * rowCells + 1;
    Cell* block;
    if (rowBlock == nullptr) {
        // A fresh block is zeroed by the system page by page as it is first touched.
        block = static_cast<Cell*>(std::calloc(cells, sizeof(Cell)));
    } else {
        // A failed realloc leaves the block as it was.
        block = static_cast<Cell*>(std::realloc(rowBlock, cells * sizeof(Cell)));
        if (block) {
            std::size_t kept = std::size_t(blockRows) * rowCells + 1;
            std::memset(static_cast<void*>(block + kept), 0, (cells - kept) * sizeof(Cell));
        }
    }
    if (!block) return false;
    rowBlock = block;
    blockRows = records;
    // The block may have moved: every row is pointed at it again. Nothing else holds a
    // row's address while the rows are being set aside.
    for (int r = 1; r <= records; ++r) state.rows[r] = rowBlock + std::size_t(r - 1) * rowCells;
    return true;
}

void reserveRows(int records)
{
    if (!tryReserveRows(records)) {
        releaseRows();
        stopForMemory();
    }
}

void allocateRow(int r)
{
    if (!state.rows[r]) reserveRows(r);
}

void freeDataMatrix()
{
    releaseRows();
    state.recordCapacity = 0;
}
