// Program control: start-up, the main menu, the fit sequence, data-matrix memory and
// shutdown.
#pragma once

#include <cstdint>

// Runs the whole program; returns the exit status of a normal end.
int runProgram();
// Takes --plot FILE from the command line; false, after a message, when it has no file.
bool readPlotOption(int argc, char** argv);
void runMainMenu();
// The fit sequence of main menu choices 1 and 2 after a model has been accepted.
void runFitSequence();
// Its core, shared with automatic mode: WAIT, missing-value exclusion for this fit,
// the matched-set preparation of the conditional method, the fit and its report, and
// the record count restored.
void fitOnPreparedRecords(bool resultsOnScreen);

void allocateDataMatrix();
void freeDataMatrix();
[[noreturn]] void stopForMemory();

// Records the data matrix can hold with available bytes of free memory and records of
// variableCount variables: the reserve kept back, the charge per record, rounded up,
// at most maxRecords.
std::uint16_t recordCapacityFor(std::uint64_t available, int variableCount);
