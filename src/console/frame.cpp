// The screen frame: title box, centred text, the WAIT and MORE boxes, the clock.
#include "console/console.h"

namespace {

const char waitLabel[] = "     WAIT    ";
const char moreLabel[] = "     MORE    ";
constexpr int statusColumn = 67;

bool pagingReport = false;    // a report's screen pages are being shown
bool pagesSkipped = false;    // and the user has asked to skip the rest of them

// Waits for the key that answers the MORE box: true when it asks to skip the rest of
// the report's screen pages (Esc or q); F1 shows the box's help and waits again; any
// other key shows the next page.
bool moreKeySkipsPages()
{
    int key = readKey();
    while (key == keyF1) {
        showHelpScreen(helpMoreBox);
        key = readKey();
    }
    return key == keyEscape || key == 'q' || key == 'Q';
}

// The box is 25 columns wide, and the 23 inner ones must match the title text drawn between the
// sides.
std::string boxLine(char left, char fill, char right)
{
    return std::string(1, left) + std::string(23, fill) + std::string(1, right);
}

}  // namespace

void writeCentered(const std::string& text, int row, int attribute)
{
    setTextAttribute(attribute);
    // A text of screenColumns - 1 characters or more gives a column below 1, which gotoXY ignores,
    // so it would start at the current cursor position.
    gotoXY((screenColumns - int(text.size())) / 2, row);
    writeText(text);
    setTextAttribute(attrNormal);
}

void drawTitleBox()
{
    clearScreen();
    writeCentered(boxLine(char(0xC9), char(0xCD), char(0xBB)), 1, attrTitle);
    writeCentered(std::string(1, char(0xBA)) + "      B R A X E L      " + std::string(1, char(0xBA)), 2,
                  attrTitle);
    writeCentered(boxLine(char(0xC8), char(0xCD), char(0xBC)), 3, attrTitle);
    gotoXY(1, 4);
}

void showWait(bool on)
{
    setTextAttribute(on ? attrWait : attrNormal);
    gotoXY(statusColumn, 1);
    writeText(on ? waitLabel : "             ");
    setTextAttribute(attrNormal);
    gotoXY(screenColumns, 1);
    // Output is otherwise brought to the terminal when a key is read; work that follows reads
    // none, so the box is sent out here.
    refreshTerminal();
}

void startScreenPages()
{
    pagingReport = true;
    pagesSkipped = false;
}

void endScreenPages()
{
    pagingReport = false;
    pagesSkipped = false;
}

bool screenPagesSkipped() { return pagesSkipped; }

// The box keeps the keys typed ahead of it, so that the pages of a report are turned as
// fast as the keys are pressed; the keys typed during a long computation before a
// report's first box (a fit, the additional statistics) are dropped where that work
// ends.
void showMore()
{
    if (pagesSkipped) return;
    setTextAttribute(attrMore);
    gotoXY(statusColumn, 1);
    writeText(moreLabel);
    setTextAttribute(attrNormal);
    if (moreKeySkipsPages() && pagingReport) pagesSkipped = true;
}

void writeAt(const std::string& text, int column, int row)
{
    gotoXY(column, row);
    writeText(text);
}

// The time 1:02:03.04 gives 3723 seconds and so 3723040. The count starts again at midnight, so a
// difference taken across it is negative.
std::int32_t millisecondsOfDay()
{
    ClockReading c = readClock();
    return ((c.hours * 60 + c.minutes) * 60 + c.seconds) * 1000 + c.hundredths * 10;
}

std::int32_t millisecondsBetween(std::int32_t start, std::int32_t end)
{
    constexpr std::int32_t millisecondsPerDay = 86400000;
    std::int32_t elapsed = end - start;
    return elapsed < 0 ? elapsed + millisecondsPerDay : elapsed;
}
