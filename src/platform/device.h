// Internals shared by the files of the terminal device (not for other subsystems).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/types.h>

enum class DeviceMode {
    closed,     // not started (unit tests): keys only from the queue
    terminal,   // ncurses on a terminal
    scripted,   // standard input is not a terminal: keys from it, screens as text
};

DeviceMode deviceMode();

// Raw input (keyboard.cpp), read ahead in blocks. What came instead of a byte:
constexpr int inputTimedOut = -1;      // nothing within the time given
constexpr int inputEnded = -2;         // end of file, or a read error
constexpr int inputInterrupted = -3;   // a signal (a resize) came first

// How long a lone Esc waits for the rest of a sequence.
constexpr int escapeWaitMs = 25;

// The next byte of standard input, waiting at most timeoutMs (-1: as long as it takes);
// inputTimedOut or inputEnded otherwise. A resize of the terminal is redrawn meanwhile.
int readInputByte(int timeoutMs);
// The same without the redraw: inputInterrupted when a signal ends the wait.
int takeInputByte(int timeoutMs);
// Forgets the bytes read ahead and not yet taken.
void dropInputReadAhead();
// True, with them taken, when bytes are the next bytes of the input, those at hand
// without waiting (the decoder's look-ahead first); else nothing is taken.
bool takeInputBytesIfNext(const std::string& bytes);
// A line of bytes above 127 next in the input, its top bits cleared (a recording's
// note); empty when a key comes first or the input ends.
std::string takeInputNote();
// Gives back the byte takeInputByte has just returned, for the next read to return again.
void keepInputByte();
// True while the terminal is smaller than 80 x 25 and shows so in place of the screen;
// the keys typed meanwhile are dropped.
bool terminalTooSmall();

// Takes the terminal's new size and redraws the whole screen, or the notice of a
// terminal too small (terminal.cpp).
void redrawAfterResize();

// The terminal on signals (signals.cpp). saveTerminalModes keeps the modes of the
// terminal as found and addToSignalRestore adds to what is written to put it back;
// installSignalHandlers makes every signal that would end the process restore the
// terminal first. takeResizeSignal: true once after each resize of the terminal.
void saveTerminalModes();
void addToSignalRestore(const char* sequence);
void installSignalHandlers();
bool takeResizeSignal();
// Writes all n bytes to fd, going on after a signal; async-signal-safe.
void writeFully(int fd, const char* s, std::size_t n);

// Writes the virtual screen as plain text (UTF-8 glyphs in a UTF-8 locale, ASCII
// otherwise), trailing blanks and trailing empty rows left out. Allocates nothing, so
// it also serves the stop for shortage of memory.
void writeScreenText(std::FILE* out);
// True when every cell of the virtual screen is blank.
bool screenIsBlank();

// The child that has the terminal now (the temporary exit), 0 when none (signals.cpp).
// A signal that ends the program ends this child first, then takes the terminal back and
// restores it.
void setTerminalChild(pid_t child);
