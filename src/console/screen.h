// The console's operations on its own virtual text screen (platform/screenbuffer.h).
// Every screen operation of the program works on it; the terminal device only draws it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/screenbuffer.h"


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
