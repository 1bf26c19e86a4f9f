// Field and number conventions shared by every report: right-aligned fields that a
// longer value overflows whole (a number then keeps one blank before it), fixed-point
// with halves rounded away from zero and no sign on a value that rounds to zero, and
// the scientific form that fills its field.
#include "core/config.h"
#include "core/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string padLeft(const std::string& text, int width)
{
    if (int(text.size()) >= width) return text;
    return std::string(std::size_t(width) - text.size(), ' ') + text;
}

// A number in a field: right-aligned; one that fills its field or runs over it gets one
// blank before it, so that it never runs into the value or text to its left (a standard
// error of 34061972.8545 after its coefficient). Width 0 writes the number alone.
std::string padNumber(const std::string& text, int width)
{
    if (width > 0 && int(text.size()) >= width) return " " + text;
    return padLeft(text, width);
}

std::string printed(const char* format, int precision, double value)
{
    int size = std::snprintf(nullptr, 0, format, precision, value);
    std::string text(std::size_t(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, value);
    text.resize(std::size_t(size));
    return text;
}

// Extra digits printed beyond the kept ones. A double that lies exactly halfway between
// two kept values has a finite expansion ending in that 5; one that does not differs from
// the half by at least its last bit, which shows well within this many digits.
constexpr int guardDigits = 40;

// Rounds a string of decimal digits (no sign, no point) to its first keep digits, halves
// away from zero; returns true when a carry made it one digit longer.
bool roundDigits(std::string& digits, std::size_t keep)
{
    bool up = keep < digits.size() && digits[keep] >= '5';
    digits.resize(keep);
    if (!up) return false;
    for (std::size_t i = keep; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

std::string notANumber(double value, int width)
{
    if (std::isnan(value)) return padLeft("NAN", width);
    return padLeft(value < 0 ? "-INF" : "INF", width);
}

}  // namespace

std::string formatText(const std::string& text, int width) { return padLeft(text, width); }

std::string formatInteger(long value, int width) { return padLeft(std::to_string(value), width); }

std::string formatChar(char c, int width) { return padLeft(std::string(1, c), width); }

std::string formatFixed(double value, int width, int decimals)
{
    if (!std::isfinite(value)) return notANumber(value, width);
    if (decimals < 0) decimals = 0;
    // The magnitude with guard digits, then rounded by hand: printf would round an exact
    // half to even.
    std::string text = printed("%.*f", decimals + guardDigits, std::fabs(value));
    std::size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1);
    std::size_t whole = point;
    if (roundDigits(digits, whole + std::size_t(decimals))) ++whole;
    std::string result = digits.substr(0, whole);
    if (decimals > 0) {
        result += '.';
        result.append(digits, whole, std::string::npos);
    }
    // A negative value that rounds to zero is written as zero (-0.00004 is "0.0000").
    if (value < 0 && result.find_first_not_of("0.") != std::string::npos) result.insert(result.begin(), '-');
    return padNumber(result, width);
}

std::string formatScientific(double value, int width)
{
    if (!std::isfinite(value)) return notANumber(value, width);
    int significant = width - scientificWidthOverhead;
    if (significant < 2) significant = 2;
    std::string digits(std::size_t(significant), '0');
    int exponent = 0;
    if (value != 0) {
        std::string text = printed("%.*e", significant - 1 + guardDigits, std::fabs(value));
        std::size_t e = text.find('e');
        exponent = std::atoi(text.c_str() + e + 1);
        digits = text.substr(0, 1) + text.substr(2, e - 2);
        if (roundDigits(digits, std::size_t(significant))) {
            digits.pop_back();
            ++exponent;
        }
    }
    std::string result = value < 0 ? "-" : " ";
    result += digits.substr(0, 1) + "." + digits.substr(1) + "E" + (exponent < 0 ? "-" : "+");
    std::string power = std::to_string(std::abs(exponent));
    if (int(power.size()) < scientificExponentDigits)
        power.insert(0, std::size_t(scientificExponentDigits) - power.size(), '0');
    // The form fills its field: the sign's place separates a positive value, and a
    // negative one gets the blank of padNumber.
    result += power;
    return value < 0 ? padNumber(result, width) : padLeft(result, width);
}
