// The one-line field editor: upper-cases letters, filters characters, insert and
// overwrite modes, Home/End/Left/Right/Backspace/Del/Esc. A field that opens with a
// value is replaced by the first character typed, unless an editing key comes first.
#include "console/console.h"

#include <cctype>

namespace {

constexpr std::size_t maxEditText = 80;

// Repaints the whole field after each key, so a shortened text leaves no old characters behind.
// The 1-based p runs from 1 to length + 1, the last being the place just after the text.
void drawField(const std::string& text, int maxLength, int x0, int y0, int p)
{
    gotoXY(x0, y0);
    writeText(text);
    for (int i = int(text.size()) + 1; i <= maxLength; ++i) writeChar('_');
    gotoXY(x0 + p - 1, y0);
}

}  // namespace

bool applyEditingKey(int k, std::string& text, int& p, bool& insert)
{
    const int length = int(text.size());
    switch (k) {
    case keyHome: p = 1; return true;
    case keyEnd: p = length + 1; return true;
    case keyInsert:
        insert = !insert;
        setEditCursor(insert);
        return true;
    case keyLeft:
        if (p > 1) --p;
        return true;
    case keyRight:
        if (p <= length) ++p;
        return true;
    case keyBackspace:
        if (p > 1) {
            text.erase(std::size_t(p - 2), 1);
            --p;
        }
        return true;
    case keyDelete:
        if (p <= length) text.erase(std::size_t(p - 1), 1);
        return true;
    default: return false;
    }
}

void editLine(std::string& text, const std::string& allowed, int maxLength)
{
    std::string permitted = allowed.substr(0, maxEditText);
    if (text.size() > maxEditText) text.resize(maxEditText);
    setTextAttribute(attrField);
    int x0 = whereX();
    int y0 = whereY();
    bool insert = false;
    setEditCursor(false);
    int p = int(text.size()) + 1;
    // The value the field opened with, still untouched: a typed character replaces it
    // whole, so that 200 over 15 gives 200, not 15200.
    bool prefilled = !text.empty();
    for (;;) {
        drawField(text, maxLength, x0, y0, p);
        int k = readKey();
        if (isHelpKey(k, permitted)) {
            showHelpScreen(helpPlaceOr(permitted.find('1') != std::string::npos ? helpNumberField : helpTextField));
            continue;
        }
        if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';
        int length = int(text.size());
        if (k == keyEnter) break;
        // Any arrow counts as an editing key: it says the value is to be mended.
        if (k == keyHome || k == keyEnd || k == keyInsert || k == keyLeft || k == keyRight || k == keyUp ||
            k == keyDown || k == keyBackspace || k == keyDelete || k == keyEscape)
            prefilled = false;
        if (applyEditingKey(k, text, p, insert)) continue;
        switch (k) {
        case keyEscape:
            text.clear();
            p = 1;
            break;
        default:
            if (!permitted.empty() && permitted.find(char(k)) == std::string::npos) break;
            if (k < 32 || k > 126) break;
            if (prefilled) {
                text.clear();
                length = 0;
                p = 1;
                prefilled = false;
            }
            if (length >= maxLength) break;
            if (insert) {
                if (text.size() >= maxEditText) break;
                text.insert(std::size_t(p - 1), 1, char(k));
            } else if (p > length) {
                text += char(k);
            } else {
                text[std::size_t(p - 1)] = char(k);
            }
            ++p;
            break;
        }
    }
    setEditCursor(false);
    gotoXY(x0, y0);
    writeText(std::string(std::size_t(maxLength > 0 ? maxLength : 0), ' '));
    gotoXY(x0, y0);
    writeText(text);
    setTextAttribute(attrNormal);
}
