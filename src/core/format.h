// Field and number conventions of every report and dialogue: right-aligned fields that
// a longer value overflows whole, fixed-point with halves rounded away from zero and no
// sign on a value that rounds to zero, and the scientific form that fills its field.
#pragma once

#include <string>

std::string formatText(const std::string& text, int width);
std::string formatInteger(long value, int width);
std::string formatChar(char c, int width);
std::string formatFixed(double value, int width, int decimals);
std::string formatScientific(double value, int width);
