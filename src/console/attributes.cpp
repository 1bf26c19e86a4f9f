// Text attributes, the monochrome attribute table and the cursor shapes.
#include "console/console.h"
#include "core/state.h"

// Bits 0 to 3 of an index hold the foreground f and bits 4 to 6 the background b. Foregrounds 1 to
// 7 fall together on 7 and 8 to 15 on 15, so on a zero background attrTitle 2 stays visible as 7
// and attrField 14 becomes 15.
void buildMonochromeMap(std::uint8_t map[256])
{
    for (int f = 0; f <= 15; ++f) {
        int fg = f == 0 ? 0 : (f <= 7 ? 7 : 15);
        for (int b = 0; b <= 7; ++b) {
            int bg = 0;
            if (b != 0) {
                bg = 7;
                if (fg == 15) fg = 0;
            }
            map[16 * b + f] = std::uint8_t(16 * bg + fg);
        }
    }
    // Must follow the loops above, since it copies their 128 entries and sets the top bit.
    for (int a = 128; a <= 255; ++a) map[a] = std::uint8_t(map[a - 128] | 0x80);
}

void detectDisplay()
{
    state.colourDisplay = terminalHasColour();
    if (state.colourDisplay) {
        for (int a = 0; a < 256; ++a) state.attributeMap[a] = std::uint8_t(a);
    } else {
        buildMonochromeMap(state.attributeMap);
    }
}

void setTextAttribute(int requested)
{
    // The mask keeps the index inside the 256-entry table.
    screen.attribute = state.attributeMap[requested & 0xFF];
}

void setCursorShape(std::uint16_t shape)
{
    screen.cursorShape = shape;
    // The flag stays false when the insert and normal shapes are equal.
    terminalCursorShape(shape, shape == state.insertCursorShape && shape != state.normalCursorShape);
}

void setEditCursor(bool insert)
{
    setCursorShape(insert ? state.insertCursorShape : state.normalCursorShape);
}
