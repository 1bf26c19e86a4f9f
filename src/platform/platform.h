// The Linux layer: what stands in for the PC's screen, keyboard, speaker, clock, files,
// printer, memory figure and command processor. Only src/platform/ talks to ncurses,
// termios or POSIX; everything else calls these procedures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Program key codes: characters 1..255, extended keys 128 + scan code.
enum KeyCode : int {
    keyBackspace = 8,
    keyEnter = 13,
    keyEscape = 27,
    keyF1 = 187,
    keyF10 = 196,
    keyHome = 199,
    keyUp = 200,
    keyPageUp = 201,
    keyLeft = 203,
    keyRight = 205,
    keyEnd = 207,
    keyDown = 208,
    keyPageDown = 209,
    keyInsert = 210,
    keyDelete = 211,
};

// Terminal device. openTerminal starts the device (ncurses on a terminal, plain text
// on standard output when standard input is not one) and returns the rows of the
// screen it offers (25 or 43); it ends the program with a message when the terminal
// cannot show a full screen. The virtual screen is drawn by refreshTerminal.
int openTerminal();
void refreshTerminal();
void closeTerminal();
// Hands the terminal back in its normal mode (for a child program) and takes it again,
// redrawing the whole screen.
void suspendTerminal();
void resumeTerminal();
// False on a terminal without colours, or when NO_COLOR is set and not empty.
bool terminalHasColour();
// Insert mode shows a block cursor, otherwise an underline.
void terminalCursorShape(std::uint16_t shape, bool insert);
void terminalBell();
// Called by the console just before it clears the virtual screen: scripted output
// writes the screen that is going away.
void screenAboutToClear();
// A code page 437 character as plain text: its UTF-8 form in a UTF-8 locale, an ASCII
// stand-in otherwise. buffer holds the result.
const char* plainGlyph(std::uint8_t ch, char buffer[8]);

// Keys: the next key code, waiting for it. Keys queued by queueKeys come first (tests);
// then standard input, decoded (a terminal, or a keystroke file or pipe). When input
// ends while a key is awaited the program stops with a message and status 1.
int nextKey();
void queueKeys(const std::string& bytes);
void queueKey(int code);

// Ends the program: restores the terminal, writes the last screen's text to standard
// error when dumpScreen is set (so a stop message stays readable), exits with status.
[[noreturn]] void endProgram(int status, bool dumpScreen);

// Clock
struct ClockReading {
    int year, month, day;                  // the date
    int hours, minutes, seconds, hundredths;
};
ClockReading readClock();

// Memory the process can still obtain, in bytes.
std::uint64_t availableMemory();

// Files: a path resolved case-insensitively component by component (an exact match
// first); a name with no match is returned as typed, so a new file is created with it.
std::string resolvePath(const std::string& typed);
bool isRegularFile(const std::string& typed);
bool removeFile(const std::string& typed);
// Replaces the file at path with bytes atomically (a synced temporary file in the same
// folder renamed over it); false when it could not, with path untouched.
bool writeFileAtomically(const std::string& path, const std::string& bytes);

// Printer: hands the collected text of one report to the print spooler (BRAXEL_PRINT,
// else lp, else lpr); false when none could take it.
bool sendToPrinter(const std::string& text);

// Environment
std::string environmentValue(const char* name);

// Command processor: runs program (found on PATH when it has no slash) with arguments as
// a child on the terminal in its normal mode, showing the program's screen above it,
// waits for it and redraws the whole screen. 0 when the child ran, whatever its own exit
// status; otherwise the positive error code of the failed start.
int runChildProgram(const std::string& program, const std::vector<std::string>& arguments);
