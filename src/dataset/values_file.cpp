// The values file beside a dictionary: the missing codes and the category texts that
// braxel-import wrote with it, read when the dictionary is loaded. NAME.VAL beside
// NAME.DIC (the dictionary's name with its extension replaced, looked up as any file
// name is), plain text, one entry a line:
//
//   braxel values
//   variables AGE SEX AGEGRP CASE       every name of the dictionary, in its order
//   missing AGE 99                      a missing code declared at load
//   label AGEGRP 1 35-44                the text of value 1 of a text factor
//
// The file is taken only whole and only when its variables line lists the dictionary's
// names exactly, so that it never lends codes to a dictionary of other columns (one
// saved over the old under the same name, or one of another import); otherwise it is
// named on the screen with the line that does not fit, and nothing of it is used.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cases/cases.h"
#include "console/console.h"
#include "core/state.h"
#include "dataset/dataset.h"
#include "platform/platform.h"

namespace {

constexpr long maxValuesFileBytes = 1 << 20;   // far above 200 names and their texts

struct ValuesEntry {
    int variable;
    double code;        // a missing entry: its code; a label entry: 0
    int value;          // a label entry: the value 1..maxCategories
    std::string text;   // and its text
};

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        if (end > at) out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

int variableNamed(const std::string& name)
{
    for (int v = 1; v <= state.variableCount; ++v)
        if (state.variableNames[v] == name) return v;
    return 0;
}

// At most maxValueLabelBytes bytes, not cutting a UTF-8 character in two.
std::string keptText(const std::string& text)
{
    if (text.size() <= std::size_t(maxValueLabelBytes)) return text;
    std::size_t n = maxValueLabelBytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

// The entries of the file's text; 0, or the line that cannot be taken.
long parseValues(const std::string& text, std::vector<ValuesEntry>& entries)
{
    long line = 0;
    std::size_t at = 0;
    bool namesMatched = false;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(at, end - at);
        at = end + 1;
        ++line;
        if (!row.empty() && row.back() == '\r') row.pop_back();
        std::vector<std::string> w = words(row);
        if (line == 1) {
            if (row != "braxel values") return line;
            continue;
        }
        if (line == 2) {
            if (w.empty() || w[0] != "variables" || int(w.size()) != state.variableCount + 1) return line;
            for (int v = 1; v <= state.variableCount; ++v)
                if (w[std::size_t(v)] != state.variableNames[v]) return line;
            namesMatched = true;
            continue;
        }
        if (w.empty()) continue;
        ValuesEntry e{0, 0.0, 0, ""};
        if (w.size() < 3) return line;
        e.variable = variableNamed(w[1]);
        if (e.variable == 0) return line;
        char* stop = nullptr;
        if (w[0] == "missing" && w.size() == 3) {
            e.code = std::strtod(w[2].c_str(), &stop);
            if (*stop != '\0' || !(e.code > 0.0) || e.variable == state.outcomeVariable) return line;
        } else if (w[0] == "label") {
            long value = std::strtol(w[2].c_str(), &stop, 10);
            if (*stop != '\0' || value < 1 || value > maxCategories || w.size() < 4) return line;
            e.value = int(value);
            // The text is the rest of the line after the value and one blank.
            std::string before = "label " + w[1] + " " + w[2] + " ";
            if (row.compare(0, before.size(), before) != 0) return line;
            e.text = keptText(row.substr(before.size()));
        } else {
            return line;
        }
        entries.push_back(e);
    }
    return namesMatched ? 0 : line + 1;
}

bool readWhole(const std::string& path, std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    text.resize(std::size_t(maxValuesFileBytes) + 1);
    std::size_t n = std::fread(text.data(), 1, text.size(), f);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    text.resize(n);
    return !failed && n <= std::size_t(maxValuesFileBytes);
}

// Lines of at most 79 columns: the start, then the items separated by ", ".
void writeWrapped(const std::string& start, const std::vector<std::string>& items)
{
    std::string line = start;
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string item = items[i] + (i + 1 < items.size() ? "," : ".");
        if (line.size() + 1 + item.size() > 79) {
            writeLine(line);
            line = "    ";
        }
        line += " " + item;
    }
    writeLine(line);
}

}  // namespace

std::string valuesFileName(const std::string& dictionaryName)
{
    std::size_t slash = dictionaryName.find_last_of('/');
    std::size_t dot = dictionaryName.find_last_of('.');
    std::size_t stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot
                                                                                             : dictionaryName.size();
    return dictionaryName.substr(0, stem) + ".VAL";
}

void readValuesFile(const std::string& dictionaryName)
{
    std::memset(state.valueLabels, 0, sizeof state.valueLabels);
    std::string name = valuesFileName(dictionaryName);
    std::string path, text;
    if (!findFile(name, path)) return;   // a dictionary of its own: nothing to add
    std::vector<ValuesEntry> entries;
    long badLine = readWhole(path, text) ? parseValues(text, entries) : 1;
    if (badLine != 0) {
        writeLine("   " + name + ", line " + std::to_string(badLine) + ": not the values of this dictionary;");
        writeLine("   its missing values and category texts are not used.");
        beep();
        return;
    }
    std::vector<std::string> declared;
    for (const ValuesEntry& e : entries) {
        if (e.value != 0) {
            std::snprintf(state.valueLabels[e.variable][e.value], sizeof state.valueLabels[e.variable][e.value], "%s",
                          e.text.c_str());
            continue;
        }
        if (toDouble(state.missingValue[e.variable]) != 0.0) continue;
        setMissingValue(e.variable, e.code);
        char code[32];
        std::snprintf(code, sizeof code, "%.15g", e.code);
        declared.push_back(state.variableNames[e.variable] + " = " + code);
    }
    if (!declared.empty()) writeWrapped("   Missing values from " + name + ":", declared);
}
