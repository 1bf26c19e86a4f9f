// Single-key choice and variable lookup by name.
#include "console/console.h"
#include "core/state.h"

// Loops until a key found in allowed arrives and returns it in upper case, so letters in allowed
// must be capitals: 'y' matches "YN" and comes back as 'Y'.
char chooseKey(const std::string& allowed)
{
    for (;;) {
        int k = readKey();
        if (isHelpKey(k, allowed)) {
            showHelpScreen(helpPlaceOr(helpKeyChoice), allowed);
            continue;
        }
        int upper = (k >= 'a' && k <= 'z') ? k - 'a' + 'A' : k;
        // Codes outside 1 to 255 are ignored before the narrowing to char, which could turn 256 +
        // 'Y' into 'Y'.
        if (upper > 0 && upper < 256 && allowed.find(char(upper)) != std::string::npos) {
            setTextAttribute(attrField);
            writeChar(std::uint8_t(k));
            setTextAttribute(attrNormal);
            return char(upper);
        }
    }
}

// Cuts name to maxNameLength before comparing; the lowest matching index wins, and 0 means no
// match, since variables count from 1.
int findVariable(const std::string& name, int count)
{
    std::string key = name.substr(0, maxNameLength);
    for (int v = 1; v <= count && v <= maxVariables; ++v)
        if (state.variableNames[v] == key) return v;
    return 0;
}
