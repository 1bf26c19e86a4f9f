// The console's own virtual text screen: screenRows x 80 cells of a code page 437
// character and an attribute, a cursor and the current attribute. Every screen
// operation of the program works on it; the terminal device only draws it.
#pragma once

#include <cstdint>
#include <string>

constexpr int screenColumns = 80;
constexpr int maxScreenRows = 43;

struct ScreenCell {
    std::uint8_t ch;     // code page 437 character
    std::uint8_t attr;   // bits 0-3 foreground, 4-6 background, 7 blink
};

struct VirtualScreen {
    int rows;                                            // 25 or 43
    ScreenCell cell[maxScreenRows + 1][screenColumns + 1];  // [row][column], 1-based
    int cursorColumn;                                    // 1..80
    int cursorRow;                                       // 1..rows
    std::uint8_t attribute;                              // attribute of the next write
    std::uint16_t cursorShape;                           // start/end scan line
};

extern VirtualScreen screen;

// Sets the row count and clears the screen (attribute 15, cursor home).
void initScreen(int rows);
// Clears the screen in the current attribute; the cursor goes to column 1 of row 1.
void clearScreen();
void gotoXY(int column, int row);
int whereX();
int whereY();
// Teletype output at the cursor in the current attribute: wraps after column 80 and
// scrolls at the bottom row; CR returns to column 1, LF goes down a row, BEL beeps,
// BS moves left.
void writeChar(std::uint8_t c);
void writeText(const std::string& text);
void writeLine(const std::string& text);   // the text and a line end
void endLine();
// Blanks from the cursor to the end of its row (the cursor stays).
void clearToEndOfLine();
// Text of one row as code page 437 bytes, with trailing blanks removed.
std::string screenRowText(int row);
// Text of the whole screen, rows joined by line ends, converted for plain output.
std::string screenText();
