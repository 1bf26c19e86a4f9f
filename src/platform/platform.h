// The Linux layer: what stands in for the PC's screen, keyboard, speaker, clock, files,
// printer, memory figure and command processor. Only src/platform/ talks to ncurses,
// termios or POSIX; everything else calls these procedures.
#pragma once

#include <cstddef>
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
// The terminal's own bell (what the console's beep sounds).
void ringTerminalBell();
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
// True when a key is there to be read, waiting at most timeoutMs for one.
bool keyArrives(int timeoutMs);
// True when keys come from a keystroke file or pipe: nobody is there to answer a
// question the script did not expect.
bool keysFromScript();
// On a terminal: forgets the keys typed and not yet read (the typeahead). Keys from a
// keystroke file, a pipe or the test queue stay.
void dropTerminalTypeahead();
// The check a running fit makes between its steps: true when the user asks it to stop.
// On a terminal that is an Esc typed, read without waiting (keys typed meanwhile are
// used up), and the stop is noted in the recording of keys, if one runs. From a
// recording that notes its files and settings, it is the note of a stop next in the
// input (taken), so that a replay stops where the session was stopped; an Esc or any
// other key of a keystroke file or pipe stops nothing and stays for the next question.
bool fitStopTyped();
void queueKeys(const std::string& bytes);
void queueKey(int code);

// Ends the program: restores the terminal, writes the last screen's text to standard
// error when dumpScreen is set (so a stop message stays readable), then message (when
// given) to standard error, and exits with status.
[[noreturn]] void endProgram(int status, bool dumpScreen, const char* message = nullptr);

// Clock
struct ClockReading {
    int year, month, day;                  // the date
    int hours, minutes, seconds, hundredths;
};
ClockReading readClock();

// Memory the process can still obtain, in bytes.
std::uint64_t availableMemory();
// Memory one heap allocation of request bytes takes: the block with the allocator's
// header, rounded to its alignment, never below its smallest block.
std::uint64_t heapBlockBytes(std::size_t request);

// Files: a path resolved case-insensitively component by component (an exact match
// first); a name with no match is returned as typed, so a new file is created with it.
std::string resolvePath(const std::string& typed);
bool isRegularFile(const std::string& typed);
bool removeFile(const std::string& typed);
// The same for a path already resolved: no second lookup, so that the file tested is
// the file removed or opened.
bool isRegularPath(const std::string& path);
bool removePath(const std::string& path);
// True when something other than a regular file (a folder, a device) holds the path, so
// that a new file cannot take its place.
bool isInTheWay(const std::string& path);
// File names as the dialogues take them. fileExists: a regular file of that name, and
// the name holds neither "?" nor "*".
bool fileExists(const std::string& name);
// Blanks typed before or after a file name are not part of it.
std::string trimmedFileName(const std::string& typed);
// Looks name up once: path becomes the file it names (an exact match first, then one
// that differs only in case) or, when there is none, the name as typed, for a new file.
// True when path is an existing regular file and name holds neither "?" nor "*".
bool findFile(const std::string& name, std::string& path);

// Files written whole: a temporary file in the target's folder, flushed to the disk and
// renamed over the target, so that a failure or a kill at any moment leaves the old
// file as it was. A symbolic link is kept and the file it points to replaced, when the
// kernel's protected-symlinks rule lets the user follow it (in a sticky folder that
// everybody may write, only a link of the user's own or of the folder's owner); any
// other link is refused (fileErrorForeignLink). A name held by anything but a regular
// file (a device, a FIFO, a folder) is refused (fileErrorNotRegular), never replaced. open,
// then write as often as needed, then commit (or abort, which removes the temporary
// file); any failure aborts by itself and keeps its errno in error. finish flushes and
// closes the temporary file without renaming it, so that several files can be completed
// first and then renamed together.
struct AtomicFile {
    int fd = -1;                  // the temporary file, -1 when none is open
    std::string temporaryPath;    // removed unless committed
    std::string targetPath;       // the file replaced: the path, or its link's target
    int error = 0;                // errno of the first failure
};
bool openAtomicFile(AtomicFile& file, const std::string& path);
bool writeAtomicFile(AtomicFile& file, const void* data, std::size_t n);
bool finishAtomicFile(AtomicFile& file);
bool commitAtomicFile(AtomicFile& file);
void abortAtomicFile(AtomicFile& file);
// Refusals of the writer besides the errno values.
constexpr int fileErrorForeignLink = 100001;
constexpr int fileErrorNotRegular = 100002;
// A failure's reason for a message: the errno's text, or the refusal's.
std::string fileErrorText(int error);
// All of it at once; error (when given) gets the errno of a failure.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t n, int* error = nullptr);
inline bool writeFileAtomically(const std::string& path, const std::string& bytes)
{
    return writeFileAtomically(path, bytes.data(), bytes.size());
}

// Records appended to a file that other programs may append to at once. open takes the
// file (created when missing) and, for a regular file, an advisory lock held until
// close, with lengthBefore its size then; read gives what the file held (a regular file
// only); appendWhole adds text with one write (O_APPEND), and on a regular file a write
// that fails or ends short is undone, the file cut back to lengthBefore. A FIFO (opened
// without waiting: no reader fails with ENXIO) or a pipe takes the text as it comes.
// close drops the lock; it is false when any step failed. error: errno of the first
// failure.
struct AppendFile {
    int fd = -1;                 // -1 when not open
    bool seekable = false;       // a regular file: locked, read back, undone on failure
    long long lengthBefore = 0;  // its size where the next append starts
    int error = 0;
};
bool openAppendFile(AppendFile& file, const std::string& path);
bool readAppendFile(AppendFile& file, std::string& contents);
bool appendWhole(AppendFile& file, const std::string& text);
bool closeAppendFile(AppendFile& file);

// A failed allocation outside operator new (a stream, a directory scan): when err is
// ENOMEM the program ends as for any other shortage of memory, by the new-handler.
void stopIfOutOfMemory(int err);

// Printer: hands the collected text of one report to the print spooler (BRAXEL_PRINT,
// else lp, else lpr) on its standard input, from a temporary file. startPrintJob gives
// the job, 0 when no spooler could take it; waitForPrintJob waits at most milliseconds
// (-1: until it ends). A job is printed when its command read the whole report and
// ended with status 0. leavePrintJob lets it run on in the background; endPrintJob
// ends it (only when the user asks). sendToPrinter does all of it and waits.
enum class PrintState { running, printed, failed };
int startPrintJob(const std::string& text);
PrintState waitForPrintJob(int job, int milliseconds);
void leavePrintJob(int job);
void endPrintJob(int job);
bool sendToPrinter(const std::string& text);
// Why the last job failed to print: a sentence without its full stop.
std::string printFailureReason();

// Environment of the process: the value of a variable, empty when it is not set.
std::string environmentValue(const char* name);

// Command processor: runs program (found on PATH when it has no slash) with arguments as
// a child on the terminal in its normal mode, showing the program's screen above it,
// waits for it and redraws the whole screen. 0 when the child ran, whatever its own exit
// status; otherwise the positive error code of the failed start.
int runChildProgram(const std::string& program, const std::vector<std::string>& arguments);
