// The editor of a long line that wraps over several rows from the cursor (the model
// line): the keys of the field editor without its drawn field, Up and Down through the
// lines entered before, Esc to leave.
#include "console/console.h"

namespace {

// Moves the cursor to position i (0 = the first character) of the line that starts at
// (x0, y0).
void placeAt(int x0, int y0, int i)
{
    int offset = x0 - 1 + i;
    gotoXY(offset % screenColumns + 1, y0 + offset / screenColumns);
}

// Scrolls the screen up until positions 0..positions-1 from (x0, y0) lie on it; y0
// follows the scroll. Writing never reaches the last of those positions, so teletype
// output cannot scroll behind the editor's back.
void makeRoom(int x0, int& y0, int positions)
{
    int lastRow = y0 + (x0 - 1 + positions - 1) / screenColumns;
    int extra = lastRow - screen.rows;
    if (extra <= 0) return;
    gotoXY(1, screen.rows);
    for (int i = 0; i < extra; ++i) writeChar('\n');
    y0 -= extra;
}

// Writes the line, blanks over what a longer line left, and puts the cursor at p.
void drawLine(const std::string& text, int x0, int& y0, int& drawn, int p)
{
    int length = int(text.size());
    makeRoom(x0, y0, (drawn > length ? drawn : length) + 1);
    placeAt(x0, y0, 0);
    setTextAttribute(attrField);
    writeText(text);
    setTextAttribute(attrNormal);
    for (int i = length; i < drawn; ++i) writeChar(' ');
    drawn = length;
    placeAt(x0, y0, p - 1);
}

}  // namespace

bool editWrappedLine(std::string& text, int maxLength, const std::string history[], int historyCount)
{
    if (int(text.size()) > maxLength) text.resize(std::size_t(maxLength));
    int x0 = whereX();
    int y0 = whereY();
    int drawn = 0;
    bool insert = false;
    setEditCursor(false);
    int p = int(text.size()) + 1;
    int recalled = historyCount;   // historyCount: the line being typed, not a recalled one
    std::string typed;
    for (;;) {
        drawLine(text, x0, y0, drawn, p);
        int k = readKey();
        if (k == keyF1) {
            showHelpScreen(helpPlaceOr(helpTextField));
            continue;
        }
        if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
        int length = int(text.size());
        if (k == keyEnter || k == keyEscape) {
            setEditCursor(false);
            placeAt(x0, y0, length);
            return k == keyEnter;
        }
        if (applyEditingKey(k, text, p, insert)) continue;
        switch (k) {
        case keyUp:
            if (recalled == 0) break;
            if (recalled == historyCount) typed = text;
            text = history[--recalled];
            p = int(text.size()) + 1;
            break;
        case keyDown:
            if (recalled == historyCount) break;
            ++recalled;
            text = recalled == historyCount ? typed : history[recalled];
            p = int(text.size()) + 1;
            break;
        default:
            if (k < 32 || k > 126) break;
            if (length >= maxLength) {
                beep();
                break;
            }
            if (insert) text.insert(std::size_t(p - 1), 1, char(k));
            else if (p > length) text += char(k);
            else text[std::size_t(p - 1)] = char(k);
            ++p;
            break;
        }
    }
}
