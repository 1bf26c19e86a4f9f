// Console input and the screen frame: keys, the beep, the field editor, validated
// number and key input, variable lookup, attributes, cursor shapes, the title box and
// the WAIT and MORE status boxes.
#pragma once

#include <cstdint>
#include <string>

#include "console/screen.h"
#include "core/config.h"
#include "platform/platform.h"

// Text attributes the program asks for (colour display values).
constexpr std::uint8_t attrTitle = 2;        // green
constexpr std::uint8_t attrField = 14;       // yellow: input fields and echoed keys
constexpr std::uint8_t attrNormal = 15;      // bright white
constexpr std::uint8_t attrMore = 0x27;      // light grey on green
constexpr std::uint8_t attrWait = 0xA7;      // blinking light grey on green

int readKey();
void beep();
void waitKey();
// A message on a line of its own, "Press any key to continue...", a beep and a key.
void tellAndWait(const std::string& what);
void setTextAttribute(int requested);
void setCursorShape(std::uint16_t shape);
void setEditCursor(bool insert);
void detectDisplay();
// Builds the monochrome attribute table into map.
void buildMonochromeMap(std::uint8_t map[256]);
// The stop for shortage of memory on the screen: its five lines after the text shown,
// then the program ends with status 1, leaving the screen's text on standard error.
// Start-up sets it as the stop that stopForMemory calls.
[[noreturn]] void showMemoryStop();

void editLine(std::string& text, const std::string& allowed, int maxLength);
// The keys every line editor shares: Home, End, Ins, Left, Right, Backspace and Del on
// text with the cursor at position p (1-based); false for any other key.
bool applyEditingKey(int k, std::string& text, int& p, bool& insert);
std::int16_t readInteger(std::int16_t initial, std::int16_t low, std::int16_t high);
// A real in a 15-character field that starts with initial shown with the given decimals
// (halves away from zero, as the reports write them); refuseNegative refuses a value
// below 0 like a text that is not a number.
Real readReal(Real initial, int decimals, bool refuseNegative = false);
char chooseKey(const std::string& allowed);
int findVariable(const std::string& name, int count);
// Reads keys up to Enter into an upper-case line of at most maxLength characters,
// echoing each key; a key past the last character the line holds beeps.
std::string readEchoedLine(int maxLength);
// Edits text, at most maxLength characters, as a line from the cursor that wraps over
// the rows below: the keys of editLine (letters upper case, a key past maxLength beeps),
// Up and Down through history[0..historyCount-1], oldest first, and back to the line
// being typed. True on Enter, false on Esc; the cursor is left after the text.
bool editWrappedLine(std::string& text, int maxLength, const std::string history[], int historyCount);

// The conversions behind readInteger and readReal; false for a text they refuse.
bool parseIntegerText(const std::string& text, long& value);
bool parseRealText(const std::string& text, double& value);

// The places with a help screen of their own; helpNone lets each key reader show the
// help of its kind of field.
enum HelpPlace {
    helpNone,
    helpMainMenu,
    helpModelLine,
    helpParameters,
    helpMoreBox,
    helpNumberField,
    helpTextField,
    helpKeyChoice,
};
// Names the place the next key readers serve; returns the place it replaces.
HelpPlace setHelpPlace(HelpPlace place);
// The place set, or fallback when none is.
HelpPlace helpPlaceOr(HelpPlace fallback);
// F1, or ? where the field does not take it (taken: the characters it takes, empty for
// every printable one).
bool isHelpKey(int key, const std::string& taken);
// Shows the help of the place over the screen (with the keys offered, when given),
// waits for a key and puts the screen back as it was.
void showHelpScreen(HelpPlace place, const std::string& keys = "");

void drawTitleBox();
void writeCentered(const std::string& text, int row, int attribute);
void showWait(bool on);
// The MORE box: its label, a beep and a wait for a key. Between startScreenPages and
// endScreenPages (while a report is open) Esc or q there skips the report's remaining
// screen pages: later MORE boxes neither show nor wait until the next report.
void showMore();
void startScreenPages();
void endScreenPages();
bool screenPagesSkipped();
void writeAt(const std::string& text, int column, int row);
std::int32_t millisecondsOfDay();
// The milliseconds from one reading of millisecondsOfDay to a later one: the clock
// restarts at midnight, so a span across it is not negative.
std::int32_t millisecondsBetween(std::int32_t start, std::int32_t end);
