// The terminal device: ncursesw draws the virtual screen on a terminal (alternate screen,
// colours, code page 437 glyphs, cursor shapes, the bell, resizing); when standard input
// is not a terminal nothing is drawn and the screens go to standard output as text.
// The terminal is restored on every way out: a normal end and exit() from anywhere
// here, the terminating signals in signals.cpp.
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/screenbuffer.h"
#include "platform/device.h"
#include "platform/glyphs.h"
#include "platform/keyrecord.h"
#include "platform/platform.h"

namespace {

DeviceMode mode = DeviceMode::closed;
int deviceRows = 25;
bool colourTerminal = true;      // colours may be used (and NO_COLOR is not set)
bool sixteenColours = false;     // 16 foregrounds; otherwise bold stands for bright
bool utf8 = false;
bool finished = false;           // the device has been shut down for good
bool dumpAtExit = false;         // write the last screen to standard error at exit
const char* lastWords = nullptr; // and then this message (the reason of a stop)
SCREEN* cursesScreen = nullptr;
bool tooSmall = false;           // the size notice stands in place of the screen

// Cursor shapes by DECSCUSR: the terminfo Ss entry, or the plain sequence on terminals
// known to take it; none elsewhere.
const char* cursorStyleEntry = nullptr;
bool rawCursorStyle = false;
int cursorStyleSent = -1;
int cursorStyleWanted = 4;

const char* capability(const char* name)
{
    char* s = tigetstr(const_cast<char*>(name));
    return (s && s != reinterpret_cast<char*>(-1)) ? s : nullptr;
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
    writeFully(STDOUT_FILENO, s, std::strlen(s));
    cursorStyleSent = style;
}

// The size of the terminal now, taken into ncurses after a resize.
void takeTerminalSize()
{
    struct winsize ws;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
}

// The reason of a stop, on standard error once the terminal is back in its normal mode.
void tellLastWords()
{
    if (!lastWords) return;
    std::fflush(stdout);
    std::fputs(lastWords, stderr);
    std::fflush(stderr);
    lastWords = nullptr;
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
    tellLastWords();
}

// The notice of a terminal smaller than 80 x 25, with its size and what to do, in short
// lines so that a narrow window shows them whole.
void drawSizeNotice(const char* whatToDo, const char* more)
{
    erase();
    mvaddstr(0, 0, "braxel needs a terminal of at least 80 x 25");
    mvprintw(1, 0, "(this one is %d x %d).", COLS, LINES);
    mvaddstr(3, 0, whatToDo);
    mvaddstr(4, 0, more);
    refresh();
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
        if (takeResizeSignal()) takeTerminalSize();
        if (LINES >= 25 && COLS >= 80) {
            erase();
            refresh();
            return true;
        }
        drawSizeNotice("Make the window larger to start,", "or press Esc or q to leave.");

        int byte = takeInputByte(-1);
        if (byte == inputInterrupted) continue;   // a resize
        if (byte < 0) return false;
        if (byte == 'q' || byte == 'Q' || byte == 3) return false;
        if (byte == 27) {
            // Esc alone leaves; the escape sequence of another key is read and ignored.
            if (takeInputByte(escapeWaitMs) < 0) return false;
            dropInputReadAhead();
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

    saveTerminalModes();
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
    addToSignalRestore(capability("sgr0"));
    addToSignalRestore(capability("cnorm"));
    addToSignalRestore(capability("rmcup"));
    if (cursorStyleEntry || rawCursorStyle) addToSignalRestore(capability("Se") ? capability("Se") : "\033[0 q");
    mode = DeviceMode::terminal;
    tooSmall = false;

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

// A window made smaller than 80 x 25 during a session shows the size notice until it is
// large again; the screen beneath is kept and drawn whole then.
void redrawAfterResize()
{
    if (mode != DeviceMode::terminal) return;
    takeTerminalSize();
    tooSmall = LINES < 25 || COLS < 80;
    if (tooSmall) {
        curs_set(0);
        drawSizeNotice("Make the window larger to go on;", "keys typed meanwhile are ignored.");
        return;
    }
    curs_set(1);
    clearok(curscr, TRUE);
    erase();
    refreshTerminal();
}

int openTerminal()
{
    if (mode != DeviceMode::closed) return deviceRows;
    std::setlocale(LC_ALL, "");
    // The user's locale decides the characters of the screen, never how numbers are
    // written: data files, dictionaries, reports and typed values use a decimal point
    // whatever the locale, and a decimal comma would be misread or cut at the point.
    std::setlocale(LC_NUMERIC, "C");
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

bool terminalTooSmall() { return mode == DeviceMode::terminal && tooSmall; }

void refreshTerminal()
{
    if (mode != DeviceMode::terminal || tooSmall) return;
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
            tellLastWords();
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
    takeResizeSignal();   // the redraw takes whatever size the terminal has now
    redrawAfterResize();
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

void ringTerminalBell()
{
    // BRAXEL_BELL=0 keeps the terminal quiet: the messages still show.
    if (mode != DeviceMode::terminal || environmentValue("BRAXEL_BELL") == "0") return;
    ::beep();   // ncurses: the terminal's bell, or a flash of the screen where it has none
}

[[noreturn]] void endProgram(int status, bool dumpScreen, const char* message)
{
    dumpAtExit = dumpScreen;
    lastWords = message;
    if (mode == DeviceMode::closed) finishDevice();
    std::exit(statusAfterRecording(status));
}
