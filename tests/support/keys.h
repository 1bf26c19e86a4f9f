// Test helpers: type keys into the console and read its virtual screen.
#pragma once

#include <string>

#include "console/console.h"
#include "core/state.h"

// A fresh console as start-up leaves it: colour display, 25 rows, cleared screen.
inline void resetConsoleForTest(int rows = 25)
{
    detectDisplay();
    state.screenRows = std::uint8_t(rows);
    state.normalCursorShape = 0x0607;
    state.insertCursorShape = 0x0507;
    initScreen(rows);
}

// Queues text as typed keys; "\r" is Enter.
inline void typeKeys(const std::string& keys) { queueKeys(keys); }

inline std::string rowText(int row) { return screenRowText(row); }
