// Main menu choice 9: the listing of the current dictionary.
//
// One row per variable: number, name, type (matset, outcome, single or factor) and, for
// a factor, its coding scheme, missing-value code and cutpoints. The listing is always
// shown on the screen; when the destination is the printer or a file it is written
// there a second time, with the page header. Printed pages break when the line count
// passes 60; the screen turns the page before a row would go to its last row. On the
// screen a MORE box comes before every page, the first one included, and after the
// last row.
#include "auxreports/auxreports.h"
#include "console/console.h"
#include "core/state.h"
#include "report/report.h"

namespace {

int lineCount;   // lines of the current page

void dictionaryPageHeader()
{
    lineCount = 0;
    newPage();
    if (!isScreen()) lineCount = 4;
    reportWrite(std::to_string(state.recordCount) + " records in file.");
    reportEndLine();
    reportEndLine();
    reportWrite("VARIABLES AVAILABLE FOR ANALYSIS:");
    reportEndLine();
    reportWrite(" No  Variable   Type  Contrast Miss'g  Cutpoints");
    reportEndLine();
    reportWrite("---- --------  ------ -------- ------  ---------");
    reportEndLine();
    lineCount += 5;
}

// Scheme, missing value and cutpoints of factor v.
std::string factorColumns(int v)
{
    std::string text = formatText(state.codingScheme[v] == 1 ? "baslin" : "preced", 9);
    double missing = toDouble(state.missingValue[v]);
    text += missing != 0 ? formatFixed(missing, 7, 2) : std::string(7, ' ');
    int cutpointCount = state.categoryCount[v] - 1;
    if (cutpointCount > maxCategories) cutpointCount = maxCategories;   // rows the table holds
    for (int k = 1; k <= cutpointCount; ++k) {
        text += formatFixed(toDouble(state.cutpoints[k][v]), 5, 1);
        if (k < cutpointCount) text += ",";
    }
    return text;
}

std::string dictionaryRow(int v)
{
    std::string text = formatInteger(v, 4) + formatText(state.variableNames[v], 9);
    if (v == state.matchedSetVariable) return text + formatText("matset", 8);
    if (v == state.outcomeVariable) return text + formatText("outcome", 8);
    if (state.categoryCount[v] == 0) {
        // A single variable's missing code leaves records out of fits as a factor's does.
        double missing = toDouble(state.missingValue[v]);
        text += formatText("single", 8);
        return missing != 0 ? text + std::string(9, ' ') + formatFixed(missing, 7, 2) : text;
    }
    return text + formatText("factor", 8) + factorColumns(v);
}

void dictionaryRows()
{
    for (int v = 1; v <= state.variableCount; ++v) {
        // A line ended on the screen's last row would scroll the page's first line
        // away unseen, so the screen turns the page while the last row is still free.
        if (isScreen() && lineCount >= pageLength() - 1) dictionaryPageHeader();
        reportWrite(dictionaryRow(v));
        reportEndLine();
        ++lineCount;
        if (!isScreen() && lineCount > pageLength()) dictionaryPageHeader();
    }
    if (isScreen()) showMore();
}

void writeListing(ReportCopy copy)
{
    openForReport(copy);
    dictionaryPageHeader();
    dictionaryRows();
    closeReport();
}

}  // namespace

void displayDictionary()
{
    if (!isScreen()) writeListing(ReportCopy::alsoOnScreen);
    writeListing(ReportCopy::toDestination);
}
