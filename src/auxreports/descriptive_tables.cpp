// The tables of the descriptive statistics: totals, cases and controls per category of
// each listed variable over records 1..recordCount.
//
// A factor has one row per category, row 1 from 0 and row k + 1 from cutpoint k; a
// value belongs to the last row whose lower bound it reaches, so a value equal to a
// cutpoint counts in the row that the cutpoint begins. When the factor has a
// missing-value code, one more row (from the next cutpoint) holds the codes and is
// marked "*". Values below 0 reach no lower bound; they are counted in row 1, as in
// category 1 of the factor, so that the totals always sum to the record count. A
// record is a case when its outcome is exactly 1, else a control.
#include "auxreports/descriptive.h"
#include "console/console.h"
#include "report/report.h"

namespace {

int lineCount;   // lines of the current page

void descriptiveHeader()
{
    if (isScreen()) {
        showMore();
        clearScreen();
        drawTitleBox();
        endLine();
    } else {
        startPage();
    }
    reportEndLine();
    reportWrite("       VARIABLE     CUTPOINT     TOTAL     CASES     CONTROLS    MISSING");
    reportEndLine();
    reportWrite("       --------     --------     -----     -----     --------    -------");
    reportEndLine();
    lineCount = isScreen() ? whereY() : 7;
}

void printVariableRows(int v, const CategoryCounts& counts)
{
    const int r = counts.rows;
    if (r + lineCount > pageLength()) descriptiveHeader();
    const std::string& name = state.variableNames[v];
    if (r == 1) {
        reportEndLine();
        reportWrite(formatText(name, 15) + formatText("SINGLE", 13) + formatInteger(counts.total[1], 10) +
                    formatInteger(counts.cases[1], 10) + formatInteger(counts.controls[1], 13));
        if (toDouble(state.missingValue[v]) != 0) reportWrite(formatText("*", 8));
    } else {
        for (int k = 1; k <= r; ++k) {
            reportEndLine();
            reportWrite(formatText(name + "(" + std::to_string(k) + ")", 15) +
                        formatFixed(counts.lowerBound[k], 13, 2) + formatInteger(counts.total[k], 10) +
                        formatInteger(counts.cases[k], 10) + formatInteger(counts.controls[k], 13));
        }
        if (toDouble(state.missingValue[v]) != 0) reportWrite(formatText("*", 8));
    }
    reportEndLine();
    lineCount += r + 1;
}

}  // namespace

void countCategories(int v, CategoryCounts& counts)
{
    for (int k = 0; k <= maxCategoryRows; ++k) {
        counts.lowerBound[k] = 0;
        counts.total[k] = counts.cases[k] = counts.controls[k] = 0;
    }
    const bool factor = state.categoryCount[v] != 0;
    int rows = 1;
    if (factor) {
        rows = state.categoryCount[v] + (toDouble(state.missingValue[v]) != 0 ? 1 : 0);
        if (rows > maxCategoryRows) rows = maxCategoryRows;   // rows the table holds
        for (int k = 1; k < rows; ++k) counts.lowerBound[k + 1] = toDouble(state.cutpoints[k][v]);
    }
    counts.rows = rows;
    const int outcome = state.outcomeVariable;
    for (int r = 1; r <= state.recordCount; ++r) {
        int k = 1;
        if (factor) {
            double x = toDouble(cellAt(r, v));
            k = rows;
            while (k > 1 && counts.lowerBound[k] > x) --k;
        }
        ++counts.total[k];
        if (outcome != 0 && toDouble(cellAt(r, outcome)) == 1.0)
            ++counts.cases[k];
        else
            ++counts.controls[k];
    }
}

void tabulateVariables(const VariableList& list)
{
    descriptiveHeader();
    CategoryCounts counts;
    for (int i = 1; i <= list.count; ++i) {
        int v = list.variables[i];
        if (v == state.matchedSetVariable || v == state.outcomeVariable) continue;
        countCategories(v, counts);
        printVariableRows(v, counts);
    }
    if (isScreen()) showMore();
}
