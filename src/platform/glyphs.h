// Code page 437 characters as the terminal shows them: their Unicode form in a UTF-8
// locale, plain ASCII stand-ins otherwise (box lines become +, - and |).
#pragma once

#include <cstdint>

// The Unicode code point of a code page 437 character (0 shows as a blank).
char32_t cp437ToUnicode(std::uint8_t ch);
// The ASCII stand-in of a code page 437 character.
char cp437ToAscii(std::uint8_t ch);
// Whether the terminal's locale is UTF-8 (decided once setlocale has run).
bool utf8Locale();
