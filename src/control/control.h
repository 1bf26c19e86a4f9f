// Program control: start-up, the main menu, the fit sequence, data-matrix memory and
// shutdown.
#pragma once

#include <cstdint>

#include "control/config.h"

// Runs the whole program; returns the exit status of a normal end.
int runProgram();
// Reads the command line: commandLineRun when the program is to run, else the exit
// status of an option that has answered (--help, --version: 0) or of a wrong one (2).
constexpr int commandLineRun = -1;
int readCommandLine(int argc, char** argv);
void runMainMenu();
// The fit sequence of main menu choices 1 and 2 after a model has been accepted.
void runFitSequence();
// Its core, shared with automatic mode: WAIT, missing-value exclusion for this fit,
// the matched-set preparation of the conditional method, the fit and its report, and
// the record count restored.
void fitOnPreparedRecords(bool resultsOnScreen);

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

