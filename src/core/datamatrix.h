// Memory of the data matrix and the stop for shortage of memory, which any layer that
// asks for memory may call.
#pragma once

#include <cstdint>

#include "core/config.h"

void allocateDataMatrix();
void freeDataMatrix();
// Gives record r its row if it has none yet (braxel-large takes rows as it loads them;
// the classic builds have every row from allocateDataMatrix); the memory stop on failure.
void allocateRow(int r);
[[noreturn]] void stopForMemory();

// Records the data matrix can hold with available bytes of free memory and records of
// variableCount variables: the reserves kept back (30000 bytes for the program, 512 KiB
// for its file work), what a record really costs (its row as a heap block, its entries
// in the row table and the per-set arrays), rounded up, at most maxRecords.
RecordCount recordCapacityFor(std::uint64_t available, int variableCount);
