// Text from a CSV file made safe to show: a heading or value reaches the terminal and
// the codebook only through shownText, so that an escape sequence in the file cannot
// act on the terminal that shows it.
#include "import/import.h"

namespace {

void escapeByte(std::string& out, unsigned char c)
{
    static const char hex[] = "0123456789ABCDEF";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
}

// The length of the UTF-8 sequence that starts at text[i], 0 when none starts there
// (overlong forms, surrogates and code points above U+10FFFF count as none).
std::size_t utf8Length(const std::string& text, std::size_t i)
{
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    auto follows = [&](std::size_t k) { return k < text.size() && (at(k) & 0xC0) == 0x80; };
    unsigned char c = at(i);
    if (c >= 0xC2 && c <= 0xDF) return follows(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!follows(i + 1) || !follows(i + 2)) return 0;
        if (c == 0xE0 && at(i + 1) < 0xA0) return 0;
        if (c == 0xED && at(i + 1) >= 0xA0) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!follows(i + 1) || !follows(i + 2) || !follows(i + 3)) return 0;
        if (c == 0xF0 && at(i + 1) < 0x90) return 0;
        if (c == 0xF4 && at(i + 1) >= 0x90) return 0;
        return 4;
    }
    return 0;
}

}  // namespace

std::string shownText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
            ++i;
            continue;
        }
        std::size_t n = c >= 0x80 ? utf8Length(text, i) : 0;
        // U+0080..U+009F, written C2 80..C2 9F, are the C1 controls (CSI among them).
        bool control = n == 0 || (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
        if (control) {
            for (std::size_t k = 0; k < (n ? n : 1); ++k) escapeByte(out, static_cast<unsigned char>(text[i + k]));
            i += n ? n : 1;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}
