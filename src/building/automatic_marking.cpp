// The marking screen of automatic mode: every variable as a 10-column label, eight to a
// row from row 7, a pointer moved by the arrow keys and SPACE to switch a mark.
//
// A label is a blank, the mark ("#" or a blank) and the name padded to 10 columns. The
// pointer is the label drawn on a green background. After ESC the user confirms the
// marks with Y, or gets the screen again with N (marks kept, pointer on variable 1).
#include <cstring>
#include <string>

#include "building/building.h"
#include "console/console.h"
#include "control/state.h"

namespace {

constexpr int labelWidth = 10;
constexpr int labelsPerRow = 8;
constexpr int firstLabelRow = 7;
constexpr int attrPointer = 0x20 | attrNormal;   // normal text on a green background

char markChar[maxVariables + 1];   // the mark shown in each label: ' ' or '#'

int labelColumn(int v) { return 1 + labelWidth * ((v - 1) % labelsPerRow); }
int labelRow(int v) { return firstLabelRow + (v - 1) / labelsPerRow; }

std::string labelText(int v)
{
    std::string label = std::string(" ") + markChar[v] + state.variableNames[v];
    label.resize(labelWidth, ' ');
    return label;
}

// Draws the label of v in its place. A label beyond the screen's last row has no place
// and is not drawn; at the right end of the last row its last column (always a blank,
// names have at most 8 characters) is set in place, so the screen never scrolls.
void drawLabel(int v, bool pointer)
{
    const int column = labelColumn(v), row = labelRow(v);
    if (row > screen.rows) return;
    setTextAttribute(pointer ? attrPointer : attrNormal);
    std::string label = labelText(v);
    gotoXY(column, row);
    if (row == screen.rows && column + labelWidth - 1 == screenColumns) {
        writeText(label.substr(0, labelWidth - 1));
        screen.cell[row][screenColumns] = ScreenCell{std::uint8_t(label.back()), screen.attribute};
    } else {
        writeText(label);
    }
    setTextAttribute(attrNormal);
}

void drawMarkingScreen(const std::string& heading)
{
    drawTitleBox();
    gotoXY(1, 4);
    writeText(heading);
    endLine();
    const int n = state.variableCount;
    for (int v = 1; v <= n; ++v) drawLabel(v, false);
    // Four rows below the row the next label would have taken; on a screen too short
    // for that the three lines go to its last rows, above the bottom line, so that their
    // line ends do not scroll the labels away.
    int row = labelRow(n + 1) + 4;
    if (row > screen.rows - 3) row = screen.rows - 3;
    gotoXY(1, row);
    writeLine("Use <RIGHT> or <LEFT> or <UP> or <DOWN> to move the menu pointer.");
    writeLine("    <SPACE> turns mark on and off variable.");
    writeLine("    <ESC> exit after marking variables.");
    drawLabel(1, true);
}

bool markable(int v) { return v != state.outcomeVariable && v != state.matchedSetVariable; }

// The variable the pointer reaches with key from v, or 0 when the key cannot move it.
int pointerTarget(int key, int v, int n)
{
    switch (key) {
    case keyUp: return v - labelsPerRow >= 1 ? v - labelsPerRow : 0;
    case keyDown: return v + labelsPerRow <= n ? v + labelsPerRow : 0;
    case keyLeft: return v > 1 ? v - 1 : 0;
    case keyRight: return v < n ? v + 1 : 0;
    default: return 0;
    }
}

}  // namespace

void markVariables(const std::string& heading, std::uint8_t* marks)
{
    const int n = state.variableCount;
    std::memset(marks, 0, std::size_t(maxVariables) + 1);
    for (int v = 1; v <= n; ++v) markChar[v] = ' ';
    for (;;) {
        drawMarkingScreen(heading);
        int pointer = 1;
        for (int key = readKey(); key != keyEscape; key = readKey()) {
            if (key == keyUp || key == keyDown || key == keyLeft || key == keyRight) {
                int target = pointerTarget(key, pointer, n);
                if (target == 0) {
                    beep();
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
        gotoXY(1, 24);
        writeText("Data OK? (Y/N) ");
        if (chooseKey("YN") == 'Y') break;
    }
    for (int v = 1; v <= n; ++v) marks[v] = markChar[v] == '#' ? 1 : 0;
}
