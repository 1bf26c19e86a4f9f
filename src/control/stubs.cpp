// Provisional program control until start-up and the main menu are built.
#include "control/control.h"
#include "platform/platform.h"

int runProgram() { return 0; }
void runMainMenu() {}
void runFitSequence() {}
void allocateDataMatrix() {}
void freeDataMatrix() {}
void stopForMemory() { endProgram(1, true); }
