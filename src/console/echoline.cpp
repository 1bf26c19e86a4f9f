// A line typed key by key with its own echo, for the long lines of the model and the
// variable list: no field is drawn, the line may wrap over several rows.
#include "console/console.h"

std::string readEchoedLine(int maxLength)
{
    std::string line;
    for (;;) {
        int k = readKey();
        if (k == keyEnter) return line;
        if (k == keyF1) {
            showHelpScreen(helpPlaceOr(helpTextField));
            continue;
        }
        if (k == keyBackspace) {
            if (line.empty()) continue;
            line.pop_back();
            // One column back, also over the wrap of a long line to the row above.
            int x = whereX() - 1, y = whereY();
            if (x < 1 && y > 1) {
                x = screenColumns;
                --y;
            }
            if (x < 1) x = 1;
            gotoXY(x, y);
            writeChar(' ');
            gotoXY(x, y);
            continue;
        }
        // Only printable keys are taken, so the echo and the stored line stay in step.
        if (k < 32 || k > 126) continue;
        if (int(line.size()) >= maxLength) {
            beep();
            continue;
        }
        setTextAttribute(attrField);
        writeChar(std::uint8_t(k));
        setTextAttribute(attrNormal);
        line += char(k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k);
    }
}
