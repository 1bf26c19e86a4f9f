// Memory of the data matrix and the stop for shortage of memory, which any layer that
// asks for memory may call.
#pragma once

#include <cstdint>

#include "core/config.h"

void allocateDataMatrix();
void freeDataMatrix();
// braxel-large: rows 1..records (at most the capacity) in the one block of the data
// matrix, which grows to hold them, keeping the rows it has; every row is pointed at the
// block again. The classic builds have every row from allocateDataMatrix. False when the
// larger block cannot be had: the rows and the block stay as they were.
bool tryReserveRows(int records);
// The same, with the memory stop on failure.
void reserveRows(int records);
// Gives record r its row if it has none yet: the block grown to r rows.
void allocateRow(int r);
// The stop for shortage of memory: calls the stop that a higher layer set at start-up
// (the console's, with its message on the screen), or without one writes a plain
// message to standard error; the program ends with status 1 either way.
[[noreturn]] void stopForMemory();
// Sets the stop that stopForMemory calls (nullptr for none); it must end the program.
using MemoryStop = void (*)();
void setMemoryStop(MemoryStop stop);

// Records the data matrix can hold with available bytes of free memory and records of
// variableCount variables: the reserves kept back (30000 bytes for the program, 512 KiB
// for its file work), what a record really costs (its row as a heap block, its entries
// in the row table and the per-set arrays), rounded up, at most maxRecords.
RecordCount recordCapacityFor(std::uint64_t available, int variableCount);
