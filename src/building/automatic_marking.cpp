// The marking screen of automatic mode: every variable as a 10-column label, eight to a
// row from row 7, a pointer moved by the arrow keys and SPACE to switch a mark.
//
// A label is a blank, the mark ("#" or a blank) and the name padded to 10 columns. The
// pointer is the label drawn on a green background. After ESC the user confirms the
// marks with Y, or gets the screen again with N (marks kept, pointer on variable 1).
//
// The labels keep four rows above the instruction lines, which stand no lower than the
// last three rows. When more variables than that room holds are marked (more than 88
// on 25 rows), they are shown a page at a time: PgUp and PgDn turn the page, and the
// pointer keys carry the pointer over to the page that holds the variable reached.
#include <cstring>
#include <string>

#include "building/building.h"
#include "console/console.h"
#include "core/state.h"

namespace {

constexpr int labelWidth = 10;
constexpr int labelsPerRow = 8;
constexpr int firstLabelRow = 7;
constexpr int attrPointer = 0x20 | attrNormal;   // normal text on a green background

char markChar[maxVariables + 1];   // the mark shown in each label: ' ' or '#'

// Label rows of one page: from row 7 to four rows above the lowest instruction rows, so
// that no label shares a row with them and none is ever drawn beyond the screen.
int pageRows() { return screen.rows - 3 - 4 - firstLabelRow; }
int labelsPerPage() { return labelsPerRow * pageRows(); }
int pageOf(int v) { return (v - 1) / labelsPerPage(); }
int pageCount(int n) { return n == 0 ? 1 : pageOf(n) + 1; }

int labelColumn(int v) { return 1 + labelWidth * ((v - 1) % labelsPerRow); }
int labelRow(int v) { return firstLabelRow + ((v - 1) % labelsPerPage()) / labelsPerRow; }

std::string labelText(int v)
{
    std::string label = std::string(" ") + markChar[v] + state.variableNames[v];
    label.resize(labelWidth, ' ');
    return label;
}

void drawLabel(int v, bool pointer)
{
    setTextAttribute(pointer ? attrPointer : attrNormal);
    gotoXY(labelColumn(v), labelRow(v));
    writeText(labelText(v));
    setTextAttribute(attrNormal);
}

// The screen with the page that holds variable pointer, the pointer drawn on it.
void drawMarkingScreen(const std::string& heading, int pointer)
{
    drawTitleBox();
    gotoXY(1, 4);
    writeText(heading);
    endLine();
    const int n = state.variableCount;
    const int pages = pageCount(n);
    const int page = pageOf(pointer);
    const int first = page * labelsPerPage() + 1;
    const int last = first + labelsPerPage() - 1 < n ? first + labelsPerPage() - 1 : n;
    if (pages > 1) {
        gotoXY(1, 5);
        writeText("Variables " + std::to_string(first) + " to " + std::to_string(last) + " of " +
                  std::to_string(n) + " (page " + std::to_string(page + 1) + " of " + std::to_string(pages) +
                  "): <PGUP> and <PGDN> turn the page.");
    }
    for (int v = first; v <= last; ++v) drawLabel(v, false);
    // Four rows below the row the next label would have taken; on more than one page
    // the lowest place, the same on every page.
    int row = pages > 1 ? screen.rows - 3 : firstLabelRow + n / labelsPerRow + 4;
    gotoXY(1, row);
    writeLine("Use <RIGHT> or <LEFT> or <UP> or <DOWN> to move the menu pointer.");
    writeLine("    <SPACE> turns mark on and off variable.");
    writeLine("    <ESC> exit after marking variables.");
    drawLabel(pointer, true);
}

bool markable(int v) { return v != state.outcomeVariable && v != state.matchedSetVariable; }

// The variable the pointer reaches with key from v, or 0 when the key cannot move it.
// PgUp and PgDn keep the pointer's place on the page (the last variable when the next
// page is shorter).
int pointerTarget(int key, int v, int n)
{
    switch (key) {
    case keyUp: return v - labelsPerRow >= 1 ? v - labelsPerRow : 0;
    case keyDown: return v + labelsPerRow <= n ? v + labelsPerRow : 0;
    case keyLeft: return v > 1 ? v - 1 : 0;
    case keyRight: return v < n ? v + 1 : 0;
    case keyPageUp: return pageOf(v) > 0 ? v - labelsPerPage() : 0;
    case keyPageDown:
        if (pageOf(v) + 1 >= pageCount(n)) return 0;
        return v + labelsPerPage() <= n ? v + labelsPerPage() : n;
    default: return 0;
    }
}

bool movesPointer(int key)
{
    return key == keyUp || key == keyDown || key == keyLeft || key == keyRight || key == keyPageUp ||
           key == keyPageDown;
}

}  // namespace

void markVariables(const std::string& heading, std::uint8_t* marks)
{
    const int n = state.variableCount;
    std::memset(marks, 0, std::size_t(maxVariables) + 1);
    for (int v = 1; v <= n; ++v) markChar[v] = ' ';
    for (;;) {
        int pointer = 1;
        drawMarkingScreen(heading, pointer);
        for (int key = readKey(); key != keyEscape; key = readKey()) {
            if (movesPointer(key)) {
                int target = pointerTarget(key, pointer, n);
                if (target == 0) {
                    beep();
                    continue;
                }
                if (pageOf(target) != pageOf(pointer)) {
                    pointer = target;
                    drawMarkingScreen(heading, pointer);
                    continue;
                }
                drawLabel(pointer, false);
                pointer = target;
                drawLabel(pointer, true);
            } else if (key == ' ') {
                if (!markable(pointer)) {
                    beep();
                    continue;
                }
                markChar[pointer] = markChar[pointer] == '#' ? ' ' : '#';
                drawLabel(pointer, true);
            }
        }
        // On the last but one row, over the ESC line when the instructions stand lowest.
        gotoXY(1, screen.rows - 1);
        clearToEndOfLine();
        writeText("Data OK? (Y/N) ");
        if (chooseKey("YN") == 'Y') break;
    }
    for (int v = 1; v <= n; ++v) marks[v] = markChar[v] == '#' ? 1 : 0;
}
