// Memory of the data matrix and the stop for shortage of memory, which any layer that
// asks for memory may call.
#pragma once

#include <cstdint>

void allocateDataMatrix();
void freeDataMatrix();
[[noreturn]] void stopForMemory();

// Records the data matrix can hold with available bytes of free memory and records of
// variableCount variables: the reserves kept back (30000 bytes for the program, 512 KiB
// for its file work), what a record really costs (its row as a heap block, its entries
// in the row table and the per-set arrays), rounded up, at most maxRecords.
std::uint16_t recordCapacityFor(std::uint64_t available, int variableCount);
