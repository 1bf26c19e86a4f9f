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

// Asks until an existing file is named; an empty name ends the program.
void askDataFileName()
{
    for (;;) {
        endLine();
        writeText("Enter name of file? ");
        state.dataFileName.clear();
        editLine(state.dataFileName, "", maxFileNameLength);
        state.dataFileName = trimmedFileName(state.dataFileName);
        std::string path;
        if (findFile(state.dataFileName, path)) {
            acceptDataFile(path);
            return;
        }
        writeText("   File not found.");
        beep();
        if (state.dataFileName.empty()) endProgram(0, false);
    }
}

void askVariableCount()
{
    do {
        endLine();
        writeText("How many variables in file? ");
        state.variableCount = std::uint16_t(readInteger(0, 0, 0));
    } while (state.variableCount < minVariables || state.variableCount > maxVariables);
}

void askVariableNames()
{
    char label[8];
    for (int i = 1; i <= state.variableCount; ++i) {
        endLine();
        std::snprintf(label, sizeof label, "%4d", i);
        writeText(std::string("Name for variable ") + label + "? ");
        editLine(state.variableNames[i], "", maxNameLength);
    }
}

// The first pair of equal names, reported; false when every name differs.
bool reportDuplicate()
{
    for (int i = 1; i <= state.variableCount; ++i)
        for (int j = i + 1; j <= state.variableCount; ++j)
            if (state.variableNames[i] == state.variableNames[j]) {
                endLine();
                writeText("DUPLICATE VARIABLES: " + state.variableNames[i]);
                endLine();
                // The dialogue starts again on a cleared screen: the reason must be read first.
                writeText("Press any key to continue...");
                beep();
                waitKey();
                return true;
            }
    return false;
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

void runDatasetDialogue()
{
    for (;;) {
        for (int v = 1; v <= maxVariables; ++v) state.variableNames[v].clear();
        std::memset(state.valueLabels, 0, sizeof state.valueLabels);
        writeBanner();
        askDataFileName();
        if (loadDictionary()) {
            if (state.outcomeVariable == 0) askOutcomeAndTitle();
            return;
        }
        // The typed definition; with "N" the count and the earlier names are asked again.
        // (The count field starts empty: readInteger is given 0.)
        char answer;
        do {
            askVariableCount();
            askVariableNames();
            endLine();
            writeText("Data Ok? (Y/N) ");
            answer = chooseKey("YN");
        } while (answer == 'N');
        if (reportDuplicate()) continue;
        askOutcomeAndTitle();
        return;
    }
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
