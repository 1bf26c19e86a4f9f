// partitionRecords: moves the records flagged 0 before those flagged 1, in place.
//
// A Shell sort of rows 1..recordCount on the flag, gaps 1, 4, 13, 40, ... used largest
// first. Rows move by copying their cells (and their record numbers), never their
// handles, through one work row obtained before the first pass. The sort is not stable; records whose flags are all
// equal keep their order, since nothing then moves.
#include "cases/cases.h"

#include <cstring>
#include <new>

#include "core/datamatrix.h"
#include "core/state.h"

void partitionRecords(std::uint8_t* flags)
{
    int n = state.recordCount;
    bool moved = false;
    Cell* work = new (std::nothrow) Cell[state.variableCount + 1];
    if (work == nullptr) stopForMemory();

    int h = 1;
    do h = 3 * h + 1;
    while (h <= n);
    do {
        h /= 3;
        for (int i = h + 1; i <= n; ++i) {
            std::memcpy(&work[1], &state.rows[i][1], state.rowBytes);
            const RecordCount number = state.recordNumbers[i];
            std::uint8_t flag = flags[i];
            int j = i;
            while (j > h && flags[j - h] > flag) {
                copyRow(j, j - h);
                flags[j] = flags[j - h];
                j -= h;
            }
            if (j != i) {
                moved = true;
                std::memcpy(&state.rows[j][1], &work[1], state.rowBytes);
                state.recordNumbers[j] = number;
                flags[j] = flag;
            }
        }
    } while (h > 1);

    delete[] work;
    if (moved) ++state.recordMoves;
}
