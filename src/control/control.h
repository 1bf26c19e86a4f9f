// Program control: start-up, the main menu, the fit sequence, data-matrix memory and
// shutdown.
#pragma once

// Runs the whole program; returns the exit status of a normal end.
int runProgram();
void runMainMenu();
// The fit sequence of main menu choices 1 and 2 after a model has been accepted.
void runFitSequence();

void allocateDataMatrix();
void freeDataMatrix();
[[noreturn]] void stopForMemory();
