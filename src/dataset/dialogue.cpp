// The dataset dialogue: banner, data file name, dictionary file or typed variables,
// outcome variable and title; and the prompt for the matched-set variable.
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "core/state.h"
#include "dataset/dataset.h"

namespace {

const char notInListText[] = "   Variable not in data list!";

void writeBanner()
{
    drawTitleBox();
    endLine();
    writeLine("MULTIPLE LOGISTIC REGRESSION BY UNCONDITIONAL AND CONDITIONAL METHODS");
    endLine();
    writeLine("The braxel project: logistic regression for case-control studies");
    writeLine("Written by the braxel developers");
    writeLine("Release 11/88");
    endLine();
    writeLine("Available memory is " + std::to_string(availableMemory()) + " bytes.");
}

// Why the file at path cannot be read as data, written on a line of its own; false
// when it may be read.
bool refuseDataFile(const std::string& path)
{
    switch (inspectDataFile(path)) {
    case dataFileHeaderLine:
        endLine();
        writeLine("   The file looks like a CSV file with a header line: turn it into a data file");
        writeText("   with braxel-import, then name that file here.");
        break;
    case dataFileNoNumbers:
        endLine();
        writeText("   The file holds no numbers.");
        break;
    case dataFileIsDictionary:
        endLine();
        writeText("   That is a dictionary file: name the data file here, the dictionary next.");
        break;
    default: return false;
    }
    beep();
    return true;
}

void askVariableCount()
{
    do {
        endLine();
        writeText("How many variables in file? ");
        state.variableCount = std::uint16_t(readInteger(0, minVariables, maxVariables));   // the range said when refused
    } while (state.variableCount < minVariables || state.variableCount > maxVariables);
}

void askVariableName(int i)
{
    char label[8];
    endLine();
    std::snprintf(label, sizeof label, "%4d", i);
    writeText(std::string("Name for variable ") + label + "? ");
    editLine(state.variableNames[i], "", maxNameLength);
}

bool sharesName(int v)
{
    for (int i = 1; i <= state.variableCount; ++i)
        if (i != v && state.variableNames[i] == state.variableNames[v]) return true;
    return false;
}

// The names given to more than one variable, reported; false when every name differs.
bool reportDuplicates()
{
    std::string names;   // each once, in the order of their first variable
    bool found = false;
    for (int v = 1; v <= state.variableCount; ++v) {
        if (!sharesName(v)) continue;
        bool earlier = false;
        for (int i = 1; i < v; ++i) earlier = earlier || state.variableNames[i] == state.variableNames[v];
        if (!earlier) names += (found ? " " : "") + state.variableNames[v];
        found = true;
    }
    if (!found) return false;
    endLine();
    writeText("DUPLICATE VARIABLES: " + names);
    beep();
    return true;
}

// The typed definition; with "N" the count and the earlier names are asked again
// (the count field starts empty: readInteger is given 0). A name given to more than
// one variable is asked again for each of them, the others kept.
void typeVariables()
{
    char answer;
    do {
        askVariableCount();
        for (int i = 1; i <= state.variableCount; ++i) askVariableName(i);
        endLine();
        writeText("Data Ok? (Y/N) ");
        answer = chooseKey("YN");
    } while (answer == 'N');
    bool ask[maxVariables + 1];
    while (reportDuplicates()) {
        for (int v = 1; v <= state.variableCount; ++v) ask[v] = sharesName(v);
        for (int v = 1; v <= state.variableCount; ++v)
            if (ask[v]) askVariableName(v);
    }
}

// Why variable v cannot identify the matched sets. The values are left as they are:
// the variable may be a covariate chosen by mistake.
void writeMatchedSetRefusal(int v, const MatchedSetCheck& check)
{
    const std::string record = std::to_string(check.record);
    if (check.problem == matchedSetNotWhole) {
        char value[40];
        std::snprintf(value, sizeof value, "%.*g", softBuild ? 11 : largeBuild ? 15 : 7, toDouble(cellAt(check.record, v)));
        writeLine("   Matched-set values must be whole numbers of 0 or more.");
        writeLine("   Record " + record + " holds " + value + " in " + state.variableNames[v] + ".");
    } else {
        char limit[40];
        std::snprintf(limit, sizeof limit, "%.0f", cellExactWholeLimit);
        const std::string first = std::string("   Set numbers from ") + limit + " up cannot all be told apart in";
        if (first.size() + std::strlen(programFileName) + 2 <= 79) {
            writeLine(first + " " + programFileName + ",");
            writeLine("   so different sets would merge (record " + record + " holds one in " +
                      state.variableNames[v] + ").");
        } else {
            // braxel-large's limit and name are too long for one line.
            writeLine(first);
            writeLine(std::string("   ") + programFileName + ", so different sets would merge (record " + record +
                      " holds one");
            writeLine("   in " + state.variableNames[v] + ").");
        }
        writeLine("   Renumber the matched sets 1, 2, 3, ... in the data file.");
    }
    writeText("   Name another variable, or press Enter to keep the method as it was.");
}

}  // namespace

bool askDataFile(std::string& name, std::string& path)
{
    writeBanner();
    for (;;) {
        endLine();
        writeText("Enter name of file? ");
        name.clear();
        editLine(name, "", maxFileNameLength);
        name = trimmedFileName(name);
        if (name.empty()) return false;
        if (!findFile(name, path)) {
            writeText("   File not found.");
            beep();
        } else if (!refuseDataFile(path)) {
            return true;
        }
    }
}

void defineDataset(const std::string& name, const std::string& path)
{
    state.dataFileName = name;
    acceptDataFile(path);
    for (int v = 1; v <= maxVariables; ++v) state.variableNames[v].clear();
    std::memset(state.valueLabels, 0, sizeof state.valueLabels);
    if (loadDictionary()) {
        if (state.outcomeVariable == 0) askOutcomeAndTitle();
    } else {
        typeVariables();
        askOutcomeAndTitle();
    }
    noteDictionaryKept();
}

void runDatasetDialogue()
{
    std::string name;
    std::string path;
    if (!askDataFile(name, path)) {
        writeText("   File not found.");
        beep();
        endProgram(0, false);
    }
    defineDataset(name, path);
}

void askOutcomeAndTitle()
{
    for (;;) {
        endLine();
        endLine();
        writeText("Name for outcome variable? ");
        std::string name;
        editLine(name, "", maxNameLength);
        state.outcomeVariable = std::int16_t(findVariable(name, state.variableCount));
        if (state.outcomeVariable != 0 && state.outcomeVariable != state.matchedSetVariable) break;
        writeText(notInListText);
        beep();
    }
    endLine();
    endLine();
    writeText("Title ?");
    state.title.clear();
    editLine(state.title, "", maxTitleInput);
    endLine();
}

bool askMatchedSetVariable()
{
    for (;;) {
        endLine();
        endLine();
        writeText("Name for variable identifying the matched sets ? ");
        std::string name;
        editLine(name, "", maxNameLength);
        endLine();
        int v = findVariable(name, state.variableCount);
        // Enter alone leaves the prompt, so that a dataset without a usable variable
        // does not hold the user here.
        if (v == 0 && name.empty()) return false;
        if (v == 0 || v == state.outcomeVariable) {
            writeText(notInListText);
            beep();
            continue;
        }
        MatchedSetCheck check = checkMatchedSetValues(v);
        if (check.problem == matchedSetUsable) {
            state.matchedSetVariable = std::int16_t(v);
            return true;
        }
        writeMatchedSetRefusal(v, check);
        beep();
    }
}
