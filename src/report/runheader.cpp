// The run header: one sheet ahead of the first printed page of a run that records the
// dataset, the variables, the case selection and the program.
#include "report/report.h"

#include "core/state.h"

namespace {

// Builds one sheet from the global state and sends it down the report channel from top to bottom.
// writeRunHeader opens the sheet first, then writes whole lines through line(), while
// writeVariableList packs several entries on a line. Nothing here changes the state.
constexpr int entriesPerLine = 5;   // variables per line of the variable list

void line(const std::string& text)
{
    reportWrite(text);
    reportEndLine();
}

void writeVariableList()
{
    int onLine = 0;
    // Variables count from 1, and the second bound stops the list at maxVariables whatever the
    // count says.
    for (int v = 1; v <= state.variableCount && v <= maxVariables; ++v) {
        const std::string& name = state.variableNames[v];
        std::string entry = formatInteger(v, 4) + " " + name;
        // Padding to 10 keeps the columns aligned; a longer name is not cut and pushes the rest of
        // its line right.
        if (name.size() < 10) entry += std::string(10 - name.size(), ' ');
        reportWrite(entry);
        if (++onLine == entriesPerLine) {
            reportEndLine();
            onLine = 0;
        }
    }
    // With 7 variables the first call ends the line of two and the second leaves a blank one; with
    // 5 the loop has already ended the line, so both leave blanks.
    reportEndLine();
    reportEndLine();
}

}  // namespace

void writeRunHeader()
{
    writeSheetStart();
    line("braxel - Release 11/88");
    line("MULTIPLE LOGISTIC REGRESSION BY UNCONDITIONAL AND CONDITIONAL METHODS");
    line("The braxel project");
    line("The braxel developers");
    line("Copyright (C) the braxel developers");
    line("");
    line("");
    // An imported title keeps its case for the table and the plot; here it is in capitals.
    std::string title = state.title;
    for (char& c : title)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    line("TITLE : " + title);
    line("");
    line("VARIABLES PRESENT IN FILE");
    line("-------------------------");
    line("");
    writeVariableList();
    line("VARIABLES TO BE USED");
    line("--------------------");
    line("");
    line("OUTCOME ....................." + formatText(variableNameOrNone(state.outcomeVariable), 10));
    if (state.analysisMethod == methodConditional)
        line("MATSET ......................" + formatText(variableNameOrNone(state.matchedSetVariable), 10));
    line("");
    line("RESTRICTION");
    line("-----------");
    line("");
    if (state.restrictionVariable != 0)
        line("Variable ........... " + formatText(variableNameOrNone(state.restrictionVariable), 10));
    else
        line("Variable ...........");
    line("Value .............. " + formatFixed(toDouble(state.restrictionValue), 9, 2));
    line("Operand ............" + formatText(relationSymbol(state.relation, " "), 10));
    line("");
    line("RUNTIME CHARACTERISTICS");
    line("-----------------------");
    line("");
    line(std::string("Program ............ ") + buildLine);
    line("Dataset ............ " + state.dataFileName);
    line("Dictionary ......... " + state.dictionaryFileName);
    line("Date    ............ " + dateText());
    line("Time    ............ " + timeText());
}
