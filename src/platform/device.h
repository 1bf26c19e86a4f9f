// Internals shared by the files of the terminal device (not for other subsystems).
#pragma once

#include <cstdio>
#include <sys/types.h>

enum class DeviceMode {
    closed,     // not started (unit tests): keys only from the queue
    terminal,   // ncurses on a terminal
    scripted,   // standard input is not a terminal: keys from it, screens as text
};

DeviceMode deviceMode();

constexpr int inputTimedOut = -1;
constexpr int inputEnded = -2;

// The next byte of standard input, waiting at most timeoutMs (-1: as long as it takes);
// inputTimedOut or inputEnded otherwise. A resize of the terminal is redrawn meanwhile.
int readInputByte(int timeoutMs);

// Writes the virtual screen as plain text (UTF-8 glyphs in a UTF-8 locale, ASCII
// otherwise), trailing blanks and trailing empty rows left out. Allocates nothing, so
// it also serves the stop for shortage of memory.
void writeScreenText(std::FILE* out);
// True when every cell of the virtual screen is blank.
bool screenIsBlank();

// The child that has the terminal now (the temporary exit), 0 when none. A signal that
// ends the program ends this child first, then takes the terminal back and restores it.
void setTerminalChild(pid_t child);
