// Temporary files that a kill must not leave behind. A program registers each
// temporary file it creates; SIGINT, SIGTERM and SIGHUP then remove every registered
// file before they end the process as they would have. The paths sit in a fixed table
// of characters, so that the handler only unlinks (async-signal-safe, no allocation).
#pragma once

#include <string>

// Installs the handlers for SIGINT, SIGTERM and SIGHUP (a signal the process was
// started with ignored stays ignored, as a background job's SIGINT is).
void installTemporaryCleanup();
// Adds a path to the table (false when the table is full or the path too long); forget
// takes it out again (after a rename, when the path no longer names the temporary).
bool registerTemporary(const std::string& path);
void forgetTemporary(const std::string& path);
// Removes every registered file and empties the table (for an error path that cannot
// reach the files' own owners, such as an allocation failure).
void removeTemporaries();

// Between hold and release the three signals wait: one that arrives then is delivered
// at the release. Used where a step must not be cut in two by them (a temporary file
// created and registered; several renames that belong together).
void holdTerminatingSignals();
void releaseTerminatingSignals();

// Ends the process at once with SIGKILL, as kill -9 would (for a test hook).
[[noreturn]] void killThisProcess();
