// Validated integer and real input in fields of 7 and 15 characters.
#include "console/console.h"
#include "core/format.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const char invalidNumberText[] = "Invalid Number. Press any key...";

// Shows the refusal in the field's place (with a blank after it), or only beeps where
// the line is too short.
void refuseNumber(int x, int y, const std::string& text = invalidNumberText)
{
    // The extra column is the blank after the message. The 32 characters of the standard text make
    // a width of 33, so it is shown from column 47 at the latest; from column 48 on there is only
    // the beep.
    const int width = int(text.size()) + 1;
    if (x + width > screenColumns) {
        beep();
        return;
    }
    setTextAttribute(attrField);
    gotoXY(x, y);
    writeText(text);
    beep();
    waitKey();
    setTextAttribute(attrNormal);
    // The message can be longer than the field, and the field's redraw would cover only its own
    // width, so the whole message is blanked here.
    gotoXY(x, y);
    writeText(std::string(std::size_t(width), ' '));
}

// A whole number outside the bounds names them; the short form where the long one
// would not fit on the line.
void refuseOutOfRange(int x, int y, long lo, long hi)
{
    std::string range = "From " + std::to_string(lo) + " to " + std::to_string(hi) + ". Press any key...";
    // This is the same width test as in refuseNumber, which repeats it for the short text, so near
    // the right edge the refusal may still be only a beep.
    if (x + int(range.size()) + 1 > screenColumns) range = invalidNumberText;
    refuseNumber(x, y, range);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Takes an optional minus and then digits only: blanks, a plus sign, an empty text and a lone "-"
// are refused. A false result may still have changed value, when the number itself was out of
// range.
bool parseIntegerText(const std::string& text, long& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= text.size()) return false;
    long v = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) return false;
        v = v * 10 + (text[i] - '0');
        // Testing after each digit keeps v bounded however long the text is. 2147483648 itself
        // passes here because "-2147483648" is valid; without the minus it is refused by the last
        // line.
        if (v > 2147483648L) return false;
    }
    value = negative ? -v : v;
    return value >= -2147483648L && value <= 2147483647L;
}

// Checks the form by hand before strtod converts: leading blanks, a sign, at least one digit, then
// an optional fraction and exponent that each need a digit. "1.5E3" gives 1500, while ".5", "5."
// and "2E" are refused.
bool parseRealText(const std::string& text, double& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == digits) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        std::size_t fraction = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        if (i == fraction) return false;
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent = i;
        long e = 0;
        while (i < text.size() && isDigit(text[i])) {
            e = e * 10 + (text[i] - '0');
            // Stops the exponent counter before it can overflow; the limit holds for negative
            // exponents too.
            if (e >= 4999) return false;
            ++i;
        }
        if (i == exponent) return false;
    }
    if (i != text.size()) return false;
    errno = 0;
    double v = std::strtod(text.c_str() + start, nullptr);
    // ERANGE is also set on underflow, where the result is not infinite, so a tiny number such as
    // 1E-400 is accepted as about zero.
    if (errno == ERANGE && std::isinf(v)) return false;
    // A value that no Cell can hold is refused like any other bad number.
    if (!std::isfinite(v) || std::fabs(v) > cellMaximum) return false;
    value = v;
    return true;
}

// Low and high both 0 mean no bounds but those of 16 bits. An initial 0 opens an empty field, and
// Enter on an empty field is refused, so a 0 has to be typed.
std::int16_t readInteger(std::int16_t initial, std::int16_t low, std::int16_t high)
{
    long lo = low, hi = high;
    if (low == 0 && high == 0) {
        lo = -32768;
        hi = 32767;
    }
    // Kept outside the loop, so a refused entry comes back in the field to be mended.
    std::string text = initial == 0 ? std::string() : std::to_string(initial);
    int x = whereX();
    int y = whereY();
    for (;;) {
        gotoXY(x, y);
        editLine(text, "-1234567890", 7);
        long value = 0;
        if (!parseIntegerText(text, value)) refuseNumber(x, y);
        else if (value >= lo && value <= hi) return std::int16_t(value);
        else if (low == 0 && high == 0) refuseNumber(x, y);   // no bounds of the caller's to name
        else refuseOutOfRange(x, y, lo, hi);
    }
}

// The result is parsed from the field's text, so a value left untouched comes back with the
// decimals it was shown with. As in readInteger, zero opens an empty field.
Real readReal(Real initial, int decimals, bool refuseNegative)
{
    double v = roundToCell(toDouble(initial));
    std::string text;
    if (v != 0.0) text = formatFixed(v, 0, decimals);
    int x = whereX();
    int y = whereY();
    for (;;) {
        gotoXY(x, y);
        editLine(text, ".-+1234567890eE", 15);
        double value = 0.0;
        if (parseRealText(text, value) && !(refuseNegative && value < 0.0)) return Real(roundToCell(value));
        refuseNumber(x, y);
    }
}
