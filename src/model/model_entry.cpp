// The model entry of main menu choices 1 and 2: reads the model line key by key with
// its own echo, then parses and checks it and derives kinds, parameters and labels.
#include <cstring>
#include <string>

#include "console/console.h"
#include "control/state.h"
#include "model/model.h"

namespace {

// Reads keys up to Enter into an upper-case line of at most maxModelLine characters.
// Only printable keys are taken, so the echo and the stored line stay in step; a key
// past the last character the line holds is refused with a beep.
std::string readModelLine()
{
    std::string line;
    for (;;) {
        int k = readKey();
        if (k == keyEnter) return line;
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
        if (k < 32 || k > 126) continue;
        if (int(line.size()) >= maxModelLine) {
            beep();
            continue;
        }
        setTextAttribute(attrField);
        writeChar(std::uint8_t(k));
        setTextAttribute(attrNormal);
        line += char(k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k);
    }
}

}  // namespace

bool enterModel(bool extending)
{
    endLine();
    if (extending) {
        writeLine("Add variables");
    } else {
        std::memset(state.termFirstVariable, 0, sizeof state.termFirstVariable);
        std::memset(state.termSecondVariable, 0, sizeof state.termSecondVariable);
        std::memset(state.termKind, 0, sizeof state.termKind);
        state.termCount = 0;
    }
    writeLine("Enter variable names using blanks as separators");
    endLine();

    std::string line = readModelLine();
    endLine();
    if (!parseModel(line) || !checkModelTerms()) return true;

    std::memset(state.termKind, 0, sizeof state.termKind);
    deriveTermKinds();
    int count = countParameters();
    state.parameterCount = std::uint16_t(count);
    if (count > maxParameters) {
        endLine();
        endLine();
        writeLine("NUMBER OF PARAMETERS IS GT " + std::to_string(maxParameters));
        return true;
    }
    buildParameterLabels();
    return false;
}
