// Teletype output on the virtual text screen.
#include "console/screen.h"

#include "platform/platform.h"

namespace {

// Blanks take the current attribute, so the colour set before a clear or scroll fills the new row.
void blankRow(int row)
{
    for (int c = 1; c <= screenColumns; ++c) screen.cell[row][c] = ScreenCell{' ', screen.attribute};
}

void scrollUp()
{
    // Going from the top down, each row is read before it is overwritten.
    for (int r = 1; r < screen.rows; ++r)
        for (int c = 1; c <= screenColumns; ++c) screen.cell[r][c] = screen.cell[r + 1][c];
    blankRow(screen.rows);
}

// The column stays as it is; endLine therefore sends a carriage return first.
void lineFeed()
{
    if (screen.cursorRow < screen.rows) ++screen.cursorRow;
    else scrollUp();
}

}  // namespace

void initScreen(int rows)
{
    // A count below 1 becomes 25 and one above maxScreenRows is cut to it, which keeps row indexes
    // inside the cell array.
    screen.rows = rows < 1 ? 25 : (rows > maxScreenRows ? maxScreenRows : rows);
    screen.attribute = 15;
    clearScreen();
}

void clearScreen()
{
    if (screen.rows == 0) screen.rows = 25;
    screenAboutToClear();
    for (int r = 1; r <= screen.rows; ++r) blankRow(r);
    screen.cursorColumn = 1;
    screen.cursorRow = 1;
}

void gotoXY(int column, int row)
{
    // A position off the screen is ignored and the cursor stays put, so writeChar can index the
    // cells without a check of its own.
    if (column < 1 || column > screenColumns || row < 1 || row > screen.rows) return;
    screen.cursorColumn = column;
    screen.cursorRow = row;
}

int whereX() { return screen.cursorColumn; }
int whereY() { return screen.cursorRow; }

void writeChar(std::uint8_t c)
{
    switch (c) {
    case '\r': screen.cursorColumn = 1; return;
    case '\n': lineFeed(); return;
    case 7: ringTerminalBell(); return;
    case 8:
        if (screen.cursorColumn > 1) --screen.cursorColumn;
        return;
    default: break;
    }
    screen.cell[screen.cursorRow][screen.cursorColumn] = ScreenCell{c, screen.attribute};
    // The wrap comes at once after the last column, not with the next character. A character in
    // the last cell of the bottom row therefore scrolls the screen, and readEchoedLine counts on
    // this wrap when it steps back a row.
    if (++screen.cursorColumn > screenColumns) {
        screen.cursorColumn = 1;
        lineFeed();
    }
}

void writeText(const std::string& text)
{
    for (unsigned char c : text) writeChar(c);
}

void endLine()
{
    writeChar('\r');
    writeChar('\n');
}

void writeLine(const std::string& text)
{
    writeText(text);
    endLine();
}

void clearToEndOfLine()
{
    // Writes the cells directly, so the cursor does not move and nothing wraps or scrolls.
    for (int c = screen.cursorColumn; c <= screenColumns; ++c)
        screen.cell[screen.cursorRow][c] = ScreenCell{' ', screen.attribute};
}

// Gives the stored character codes without trailing blanks; a row off the screen gives an empty
// text.
std::string screenRowText(int row)
{
    std::string text;
    if (row < 1 || row > screen.rows) return text;
    for (int c = 1; c <= screenColumns; ++c) text += char(screen.cell[row][c].ch);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string screenText()
{
    std::string text;
    char buffer[8];
    for (int r = 1; r <= screen.rows; ++r) {
        // Each stored code goes through plainGlyph, so one cell may add a different character to
        // the text than the code it holds.
        for (unsigned char c : screenRowText(r)) text += plainGlyph(c, buffer);
        text += '\n';
    }
    return text;
}
