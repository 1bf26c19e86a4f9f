// The terminal device: ncursesw draws the virtual screen on a terminal (alternate screen,
// colours, code page 437 glyphs, cursor shapes, the bell, resizing); when standard input
// is not a terminal nothing is drawn and the screens go to standard output as text.
// The terminal is restored on every way out: a normal end, exit() from anywhere, and
// the terminating signals.
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/screenbuffer.h"
#include "platform/device.h"
#include "platform/glyphs.h"
#include "platform/platform.h"

namespace {

DeviceMode mode = DeviceMode::closed;
int deviceRows = 25;
bool colourTerminal = true;      // colours may be used (and NO_COLOR is not set)
bool sixteenColours = false;     // 16 foregrounds; otherwise bold stands for bright
bool utf8 = false;
bool finished = false;           // the device has been shut down for good
bool dumpAtExit = false;         // write the last screen to standard error at exit
SCREEN* cursesScreen = nullptr;
struct termios savedTermios;
bool haveSavedTermios = false;

// What a signal handler writes to put the terminal back (built while opening).
char restoreSequence[256];
std::size_t restoreLength = 0;

// Cursor shapes by DECSCUSR: the terminfo Ss entry, or the plain sequence on terminals
// known to take it; none elsewhere.
const char* cursorStyleEntry = nullptr;
bool rawCursorStyle = false;
int cursorStyleSent = -1;
int cursorStyleWanted = 4;

volatile sig_atomic_t resizePending = 0;

// Input bytes read ahead of the decoder.
unsigned char inputBuffer[512];
std::size_t inputStart = 0;
std::size_t inputEnd = 0;

void appendRestore(const char* s)
{
    if (!s || s == reinterpret_cast<const char*>(-1)) return;
    std::size_t n = std::strlen(s);
    if (restoreLength + n >= sizeof restoreSequence) return;
    std::memcpy(restoreSequence + restoreLength, s, n);
    restoreLength += n;
}

const char* capability(const char* name)
{
    char* s = tigetstr(const_cast<char*>(name));
    return (s && s != reinterpret_cast<char*>(-1)) ? s : nullptr;
}

void writeAll(int fd, const char* s, std::size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, s, n);
        if (w <= 0) {
            if (w < 0 && errno == EINTR) continue;
            return;
        }
        s += w;
        n -= std::size_t(w);
    }
}

volatile sig_atomic_t terminalChild = 0;

// Async-signal-safe: a child that has the terminal is asked to end (a hangup, then a
// terminate, since an interactive shell ignores SIGTERM) and given two seconds before
// it is killed; otherwise it would share the terminal with the user's own shell.
void endTerminalChild()
{
    pid_t child = pid_t(terminalChild);
    if (child <= 0) return;
    kill(child, SIGHUP);
    kill(child, SIGTERM);
    kill(child, SIGCONT);
    struct timespec pause = {0, 50 * 1000 * 1000};
    for (int i = 0; i < 40; ++i) {
        if (waitpid(child, nullptr, WNOHANG) != 0) {
            terminalChild = 0;
            return;
        }
        nanosleep(&pause, nullptr);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    terminalChild = 0;
}

// Async-signal-safe: puts the terminal back without ncurses. SIGTTOU is held off, since
// the program may stand in the background of its terminal (behind a child) just now.
void restoreFromSignal()
{
    if (mode != DeviceMode::terminal) return;
    sigset_t hold, previous;
    sigemptyset(&hold);
    sigaddset(&hold, SIGTTOU);
    sigprocmask(SIG_BLOCK, &hold, &previous);
    endTerminalChild();
    if (tcgetpgrp(STDIN_FILENO) != getpgrp()) tcsetpgrp(STDIN_FILENO, getpgrp());
    writeAll(STDOUT_FILENO, restoreSequence, restoreLength);
    if (haveSavedTermios) tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void onTerminatingSignal(int sig)
{
    restoreFromSignal();
    mode = DeviceMode::closed;
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Every signal whose default ends the process restores the terminal first.
const int terminatingSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGSEGV, SIGBUS, SIGFPE,
                                  SIGILL,  SIGABRT, SIGTRAP, SIGSYS,    SIGXCPU, SIGVTALRM,
                                  SIGPROF, SIGUSR1, SIGUSR2, SIGALRM,   SIGIO,   SIGPWR, SIGSTKFLT};

void onResize(int) { resizePending = 1; }

void installSignalHandlers()
{
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onTerminatingSignal;
    for (int sig : terminatingSignals) sigaction(sig, &sa, nullptr);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaction(sig, &sa, nullptr);
    // No SA_RESTART: a resize interrupts the wait for a key so the screen is redrawn.
    sa.sa_handler = onResize;
    sigaction(SIGWINCH, &sa, nullptr);
    sa.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &sa, nullptr);
}

[[noreturn]] void refuseTerminal(const char* message, const char* detail)
{
    std::fprintf(stderr, "braxel: %s", message);
    if (detail) std::fprintf(stderr, " %s", detail);
    std::fputc('\n', stderr);
    std::exit(1);
}

// Colour pair of a foreground and background of the PC's palette.
short colourPair(int fg, int bg)
{
    int n = sixteenColours ? 1 + bg * 16 + fg : 1 + bg * 8 + (fg & 7);
    return n < COLOR_PAIRS ? short(n) : 0;
}

void setUpColours()
{
    // PC palette order (black, blue, green, cyan, red, magenta, brown, grey) in curses.
    static const short curses[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    start_color();
    sixteenColours = COLORS >= 16 && COLOR_PAIRS >= 1 + 8 * 16;
    int foregrounds = sixteenColours ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < foregrounds; ++fg) {
            short pair = colourPair(fg, bg);
            if (pair == 0) continue;
            short f = short(curses[fg & 7] + ((fg & 8) ? 8 : 0));
            init_pair(pair, f, curses[bg]);
        }
}

void drawCell(int row, int column, const ScreenCell& cell)
{
    int fg = cell.attr & 0x0F;
    int bg = (cell.attr >> 4) & 0x07;
    attr_t attrs = (cell.attr & 0x80) ? A_BLINK : A_NORMAL;
    short pair = 0;
    bool hidden = false;
    if (colourTerminal) {
        pair = colourPair(fg, bg);
        if (!sixteenColours && (fg & 8)) attrs |= A_BOLD;
    } else {
        // Monochrome: a background means reverse video, a bright foreground bold.
        if (bg != 0) attrs |= A_REVERSE;
        if (fg & 8) attrs |= A_BOLD;
        hidden = fg == 0 && bg == 0;
    }
    wchar_t text[2] = {L' ', 0};
    if (!hidden) text[0] = utf8 ? wchar_t(cp437ToUnicode(cell.ch)) : wchar_t(cp437ToAscii(cell.ch));
    cchar_t cc;
    setcchar(&cc, text, attrs, pair, nullptr);
    mvadd_wch(row - 1, column - 1, &cc);
}

void sendCursorStyle(int style)
{
    if (style == cursorStyleSent) return;
    char buffer[32];
    const char* s = nullptr;
    if (cursorStyleEntry) {
        s = tiparm(cursorStyleEntry, style);
    } else if (rawCursorStyle) {
        std::snprintf(buffer, sizeof buffer, "\033[%d q", style);
        s = buffer;
    }
    if (!s) return;
    std::fflush(stdout);
    writeAll(STDOUT_FILENO, s, std::strlen(s));
    cursorStyleSent = style;
}

// The size of the terminal now, taken into ncurses after a resize.
void takeTerminalSize()
{
    struct winsize ws;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
}

void handleResize()
{
    resizePending = 0;
    if (mode != DeviceMode::terminal) return;
    takeTerminalSize();
    clearok(curscr, TRUE);
    erase();
    refreshTerminal();
}

// Shuts the device down for good: ends ncurses, or writes the last screen of a script.
void finishDevice()
{
    if (finished) return;
    finished = true;
    closeTerminal();
    if (dumpAtExit) {
        std::fflush(stdout);
        writeScreenText(stderr);
    }
}

// A terminal smaller than 80 x 25 on start-up: says so with the size it has and waits.
// True once the window has been made large enough; false when the user leaves (Esc, q,
// Ctrl-C) or the input ends.
bool waitForLargerTerminal()
{
    raw();
    noecho();
    curs_set(0);
    for (;;) {
        if (resizePending) {
            resizePending = 0;
            takeTerminalSize();
        }
        if (LINES >= 25 && COLS >= 80) {
            erase();
            refresh();
            return true;
        }
        erase();
        // Short lines, so that a narrow window shows them whole.
        mvaddstr(0, 0, "braxel needs a terminal of at least 80 x 25");
        mvprintw(1, 0, "(this one is %d x %d).", COLS, LINES);
        mvaddstr(3, 0, "Make the window larger to start,");
        mvaddstr(4, 0, "or press Esc or q to leave.");
        refresh();

        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        int n = poll(&p, 1, -1);
        if (n < 0 && errno == EINTR) continue;   // a resize
        unsigned char byte = 0;
        if (n < 0 || read(STDIN_FILENO, &byte, 1) != 1) return false;
        if (byte == 'q' || byte == 'Q' || byte == 3) return false;
        if (byte == 27) {
            // Esc alone leaves; the escape sequence of another key is read and ignored.
            struct pollfd more = {STDIN_FILENO, POLLIN, 0};
            if (poll(&more, 1, 25) <= 0) return false;
            unsigned char rest[64];
            if (read(STDIN_FILENO, rest, sizeof rest) <= 0) return false;
        }
    }
}

void openScripted()
{
    mode = DeviceMode::scripted;
    deviceRows = 25;
}

void openCurses()
{
    const char* term = std::getenv("TERM");
    int error = 0;
    // Keys from the terminal but the screen redirected: drawing would put escape
    // sequences into the file while the user saw nothing.
    if (!isatty(STDOUT_FILENO))
        refuseTerminal("standard output is not a terminal; braxel draws its screen there. "
                       "To run a keystroke file, redirect standard input as well.",
                       nullptr);
    if (!term || !*term) refuseTerminal("TERM is not set; braxel needs a full-screen terminal.", nullptr);
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK)
        refuseTerminal("the terminal type is not known to terminfo; braxel needs a full-screen terminal. TERM =",
                       term);
    if (!capability("cup"))
        refuseTerminal("this terminal cannot position the cursor; braxel needs a full-screen terminal. TERM =",
                       term);
    del_curterm(cur_term);

    haveSavedTermios = tcgetattr(STDIN_FILENO, &savedTermios) == 0;
    installSignalHandlers();
    cursesScreen = newterm(nullptr, stdout, stdin);
    if (!cursesScreen) refuseTerminal("the terminal could not be opened. TERM =", term);
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);   // the key decoder reads the bytes itself
    typeahead(-1);
    curs_set(1);
    deviceRows = LINES >= 43 ? 43 : 25;
    colourTerminal = colourTerminal && has_colors();
    if (colourTerminal) setUpColours();

    cursorStyleEntry = capability("Ss");
    rawCursorStyle = !cursorStyleEntry && (std::strncmp(term, "xterm", 5) == 0 || std::strncmp(term, "screen", 6) == 0 ||
                                           std::strncmp(term, "tmux", 4) == 0 || std::strncmp(term, "rxvt", 4) == 0);
    appendRestore(capability("sgr0"));
    appendRestore(capability("cnorm"));
    appendRestore(capability("rmcup"));
    if (cursorStyleEntry || rawCursorStyle) appendRestore(capability("Se") ? capability("Se") : "\033[0 q");
    mode = DeviceMode::terminal;

    // Too small: an interactive terminal waits to be made larger, anything else ends.
    if ((LINES < 25 || COLS < 80) && !(isatty(STDOUT_FILENO) && waitForLargerTerminal())) {
        int haveRows = LINES, haveColumns = COLS;
        endwin();
        delscreen(cursesScreen);
        cursesScreen = nullptr;
        mode = DeviceMode::closed;
        std::fprintf(stderr, "braxel needs a terminal of at least 80 x 25 (this one is %d x %d).\n", haveColumns,
                     haveRows);
        std::exit(1);
    }
    curs_set(1);
    deviceRows = LINES >= 43 ? 43 : 25;
}

}  // namespace

DeviceMode deviceMode() { return mode; }

void setTerminalChild(pid_t child) { terminalChild = child; }

int openTerminal()
{
    if (mode != DeviceMode::closed) return deviceRows;
    std::setlocale(LC_ALL, "");
    utf8 = utf8Locale();
    const char* noColour = std::getenv("NO_COLOR");
    colourTerminal = !(noColour && *noColour);
    finished = false;
    // A file-size limit makes a write fail with EFBIG, which the program reports, instead
    // of ending it with the file cut short.
    std::signal(SIGXFSZ, SIG_IGN);
    if (isatty(STDIN_FILENO)) openCurses();
    else openScripted();
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(finishDevice);
    }
    return deviceRows;
}

bool terminalHasColour()
{
    if (mode != DeviceMode::closed) return colourTerminal;
    const char* noColour = std::getenv("NO_COLOR");
    return !(noColour && *noColour);
}

void refreshTerminal()
{
    if (mode != DeviceMode::terminal) return;
    int rows = screen.rows < LINES ? screen.rows : LINES;
    int shownColumns = screenColumns < COLS ? screenColumns : COLS;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= shownColumns; ++c) drawCell(r, c, screen.cell[r][c]);
    int row = screen.cursorRow, column = screen.cursorColumn;
    if (row >= 1 && row <= rows && column >= 1 && column <= shownColumns) move(row - 1, column - 1);
    refresh();
}

void closeTerminal()
{
    if (mode == DeviceMode::terminal) {
        endwin();
        const char* reset = capability("Se");
        if (cursorStyleSent >= 0 && (cursorStyleEntry || rawCursorStyle)) {
            std::fputs(reset ? reset : "\033[0 q", stdout);
            std::fflush(stdout);
        }
        delscreen(cursesScreen);
        cursesScreen = nullptr;
        cursorStyleSent = -1;
    } else if (mode == DeviceMode::scripted) {
        if (!screenIsBlank()) {
            writeScreenText(stdout);
            std::fputs("\f\n", stdout);
        }
        // Screens lost on the way (a full disk, a file-size limit) must not pass for a
        // finished run.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fputs("braxel: the screens could not all be written to standard output\n", stderr);
            _exit(1);
        }
    }
    mode = DeviceMode::closed;
}

void suspendTerminal()
{
    if (mode != DeviceMode::terminal) return;
    def_prog_mode();
    endwin();
    if (cursorStyleSent >= 0) {
        const char* reset = capability("Se");
        std::fputs(reset ? reset : "\033[0 q", stdout);
        cursorStyleSent = -1;
    }
    std::fflush(stdout);
}

void resumeTerminal()
{
    if (mode != DeviceMode::terminal) return;
    reset_prog_mode();
    handleResize();
    sendCursorStyle(cursorStyleWanted);
}

void screenAboutToClear()
{
    if (mode != DeviceMode::scripted || screenIsBlank()) return;
    writeScreenText(stdout);
    std::fputs("\f\n", stdout);
}

void terminalCursorShape(std::uint16_t, bool insert)
{
    if (mode != DeviceMode::terminal) return;
    cursorStyleWanted = insert ? 2 : 4;   // steady block for insert, steady underline otherwise
    refresh();
    sendCursorStyle(cursorStyleWanted);
}

void terminalBell()
{
    if (mode != DeviceMode::terminal) return;
    beep();
}

[[noreturn]] void endProgram(int status, bool dumpScreen)
{
    dumpAtExit = dumpScreen;
    if (mode == DeviceMode::closed) finishDevice();
    std::exit(status);
}

int readInputByte(int timeoutMs)
{
    for (;;) {
        if (resizePending) handleResize();
        if (inputStart < inputEnd) return inputBuffer[inputStart++];
        struct pollfd p = {STDIN_FILENO, POLLIN, 0};
        int n = poll(&p, 1, timeoutMs);
        if (n < 0) {
            if (errno == EINTR) continue;
            return inputEnded;
        }
        if (n == 0) return inputTimedOut;
        ssize_t got = read(STDIN_FILENO, inputBuffer, sizeof inputBuffer);
        if (got > 0) {
            inputStart = 0;
            inputEnd = std::size_t(got);
            continue;
        }
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return inputEnded;
    }
}
