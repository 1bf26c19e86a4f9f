// Program control: start-up, the main menu, the fit sequence and shutdown.
#pragma once


// Runs the whole program; returns the exit status of a normal end.
int runProgram();
// Reads the command line: commandLineRun when the program is to run, else the exit
// status of an option that has answered (--help, --version: 0) or of a wrong one (2).
constexpr int commandLineRun = -1;
int readCommandLine(int argc, char** argv);
void runMainMenu();
// The fit sequence of main menu choices 1 and 2 after a model has been accepted.
void runFitSequence();
// Its core, fitOnPreparedRecords, is shared with automatic mode (building/building.h).
