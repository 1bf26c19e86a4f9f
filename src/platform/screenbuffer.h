// The virtual text screen: rows x 80 cells of a code page 437 character and an
// attribute, a cursor and the current attribute. The console writes it; the terminal
// device draws it and the plain-text output reads it.
#pragma once

#include <cstdint>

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
