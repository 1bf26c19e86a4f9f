// The input of the descriptive statistics: a line of variable names, or ALL for every
// factor.
//
// Keys are read one at a time up to Enter and echoed as typed; the line is kept in
// upper case. As in the model line, only printable keys are taken, so that the echo and
// the stored line stay in step, and a key past the 500th character is refused with a
// beep. A line whose first word is ALL lists every factor in variable order; otherwise
// each word, cut to 20 characters, must be a variable name (a name typed twice is
// listed twice).
#include "auxreports/descriptive.h"
#include "console/console.h"

namespace {

void refuse(const std::string& message)
{
    endLine();
    writeText(message);
    endLine();
    beep();
    waitKey();
}

}  // namespace

ListProblem variableListFromLine(const std::string& line, VariableList& list, std::string& badWord)
{
    list.count = 0;
    // ALL as a word of its own: a name such as ALLERGY is a variable like any other.
    std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line.compare(first, 4, "ALL ") == 0) {
        for (int v = 1; v <= state.variableCount; ++v)
            if (state.categoryCount[v] > 0) list.variables[++list.count] = v;
        return listOk;
    }
    std::size_t at = 0;
    for (;;) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string::npos) return listOk;
        std::size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        std::string word = line.substr(at, end - at).substr(0, maxVariableListWord);
        at = end;
        int v = findVariable(word, state.variableCount);
        if (v == 0) {
            badWord = word;
            return listUnknownName;
        }
        if (list.count >= maxVariables) return listFull;
        list.variables[++list.count] = v;
    }
}

bool readVariableList(VariableList& list)
{
    endLine();
    writeText("Enter variables names using blanks as separators");
    endLine();
    std::string line = readEchoedLine(maxVariableListLine);
    endLine();
    std::string badWord;
    switch (variableListFromLine(line + " ", list, badWord)) {
    case listOk: return true;
    case listUnknownName: refuse("VARIABLE " + badWord + " NOT IN DATA LIST"); break;
    case listFull: refuse("MORE THAN " + std::to_string(maxVariables) + " VARIABLES IN THE LIST"); break;
    }
    list.count = 0;
    return false;
}
