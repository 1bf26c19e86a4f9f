// Temporary exit to the command processor: the user works in a shell and comes back to
// the same analysis (data, model and settings untouched).
#pragma once

#include <cstdint>
#include <string>

// Progress of execCommand: phase 0 before the child starts, 1 with the kilobytes
// available (empty command only), 2 after the child when the command was not empty or
// the start failed, 3 at the very end.
using ShellProgress = void (*)(int phase, std::uint64_t kilobytes);

// The menu action: an interactive command processor, a message when it cannot start.
void dosShell();

// Runs command. With useProcessor, or for an empty command, the
// command processor (COMSPEC, else SHELL, else /bin/sh) runs it by "-c", or interactively
// when it is empty; otherwise the command's first word is the program and the words
// after it its arguments. 0 when the child ran; a positive error code when it could not
// start; -1..-4 are the memory failures of a shared-memory system, which do not arise.
std::int16_t execCommand(const std::string& command, bool useProcessor, ShellProgress progress);

// The callback of dosShell: the kilobytes line before an interactive shell, the wait for
// a key after a command or a failed start.
void shellProgress(int phase, std::uint64_t kilobytes);

// The value of an environment variable, empty when absent. The name is upper-cased and a
// trailing "=" ignored; the variables themselves are compared as stored.
std::string getEnvironment(const std::string& name);

// The message dosShell writes for a non-zero status of execCommand.
std::string shellStatusMessage(int status);
