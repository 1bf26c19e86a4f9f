// The options of a session: --results FILE.csv (the results table) and --record
// FILE.keys (the keys typed, for a replay).
#pragma once

// Takes the options from the command line. -1 when the program is to go on; otherwise
// the exit status (2 after a message for a wrong command line).
int takeSessionOptions(int argc, char** argv);
