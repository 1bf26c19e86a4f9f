// The virtual screen, and the screen as plain text: scripted output, and the last
// screen after a stop.
#include "platform/device.h"
#include "platform/glyphs.h"
#include "platform/platform.h"
#include "platform/screenbuffer.h"

VirtualScreen screen;

namespace {

bool blankCell(const ScreenCell& c) { return c.ch == ' ' || c.ch == 0 || c.ch == 0xFF; }

int lastUsedColumn(int row)
{
    int last = 0;
    for (int c = 1; c <= screenColumns; ++c)
        if (!blankCell(screen.cell[row][c])) last = c;
    return last;
}

// Encodes a code point as UTF-8 into out (at least 5 bytes); returns out.
const char* encodeUtf8(char32_t u, char* out)
{
    if (u < 0x80) {
        out[0] = char(u);
        out[1] = 0;
    } else if (u < 0x800) {
        out[0] = char(0xC0 | (u >> 6));
        out[1] = char(0x80 | (u & 0x3F));
        out[2] = 0;
    } else {
        out[0] = char(0xE0 | (u >> 12));
        out[1] = char(0x80 | ((u >> 6) & 0x3F));
        out[2] = char(0x80 | (u & 0x3F));
        out[3] = 0;
    }
    return out;
}

}  // namespace

const char* plainGlyph(std::uint8_t ch, char buffer[8])
{
    if (utf8Locale()) return encodeUtf8(cp437ToUnicode(ch), buffer);
    buffer[0] = cp437ToAscii(ch);
    buffer[1] = 0;
    return buffer;
}

bool screenIsBlank()
{
    for (int r = 1; r <= screen.rows; ++r)
        if (lastUsedColumn(r) > 0) return false;
    return true;
}

void writeScreenText(std::FILE* out)
{
    int lastRow = 0;
    for (int r = 1; r <= screen.rows; ++r)
        if (lastUsedColumn(r) > 0) lastRow = r;
    char buffer[8];
    for (int r = 1; r <= lastRow; ++r) {
        int last = lastUsedColumn(r);
        for (int c = 1; c <= last; ++c) std::fputs(plainGlyph(screen.cell[r][c].ch, buffer), out);
        std::fputc('\n', out);
    }
    std::fflush(out);
}
