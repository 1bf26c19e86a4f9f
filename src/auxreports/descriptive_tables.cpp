// The tables of the descriptive statistics: totals, cases and controls per category of
// each listed variable over records 1..recordCount.
//
// A factor has one row per category, counted by the rule of its design variables: with
// cutpoints c1..ck a value falls into row 1 when it is at most c1, into row i when
// c(i-1) < x <= ci, else into row k + 1, so a value equal to a cutpoint counts in the
// row below it, as in the category the model gives it (values below 0 in row 1). Each
// row is labelled by its range: "<= 40", "(40,60]", "> 60". When the factor has a
// missing-value code, one more row (above the next cutpoint) holds the codes and is
// marked "*". A record is a case when its outcome is exactly 1, else a control.
#include "auxreports/descriptive.h"
#include "console/console.h"
#include "model/model.h"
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
    const int w = descriptiveCountWidth;
    reportWrite(formatText("VARIABLE", 15) + formatText("CUTPOINT", 13) + formatText("TOTAL", w) +
                formatText("CASES", w) + "     CONTROLS    MISSING");
    reportEndLine();
    reportWrite(formatText("--------", 15) + formatText("--------", 13) + formatText("-----", w) +
                formatText("-----", w) + "     --------    -------");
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
        reportWrite(formatText(name, 15) + formatText("SINGLE", 13) + formatInteger(counts.total[1], descriptiveCountWidth) +
                    formatInteger(counts.cases[1], descriptiveCountWidth) + formatInteger(counts.controls[1], 13));
        if (toDouble(state.missingValue[v]) != 0) reportWrite(formatText("*", 8));
    } else {
        for (int k = 1; k <= r; ++k) {
            reportEndLine();
            std::string range = categoryRangeText(v, k, r);
            // A range that fills its column keeps a blank before it.
            if (range.size() >= 13) range.insert(range.begin(), ' ');
            reportWrite(formatText(name + "(" + std::to_string(k) + ")", 15) + formatText(range, 13) +
                        formatInteger(counts.total[k], descriptiveCountWidth) +
                        formatInteger(counts.cases[k], descriptiveCountWidth) + formatInteger(counts.controls[k], 13));
        }
        if (toDouble(state.missingValue[v]) != 0) reportWrite(formatText("*", 8));
    }
    reportEndLine();
    lineCount += r + 1;
}

// A cutpoint in a range: at most two decimals (halves away from zero), no trailing zeros.
std::string cutpointText(int v, int k)
{
    std::string text = formatFixed(toDouble(state.cutpoints[k][v]), 0, 2);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

std::string categoryRangeText(int v, int k, int rows)
{
    if (k <= 1) return "<= " + cutpointText(v, 1);
    if (k >= rows) return "> " + cutpointText(v, rows - 1);
    return "(" + cutpointText(v, k - 1) + "," + cutpointText(v, k) + "]";
}

void countCategories(int v, CategoryCounts& counts)
{
    for (int k = 0; k <= maxCategoryRows; ++k) counts.total[k] = counts.cases[k] = counts.controls[k] = 0;
    const bool factor = state.categoryCount[v] != 0;
    int rows = 1;
    if (factor) {
        rows = state.categoryCount[v] + (toDouble(state.missingValue[v]) != 0 ? 1 : 0);
        if (rows > maxCategoryRows) rows = maxCategoryRows;   // rows the table holds
    }
    counts.rows = rows;
    const int outcome = state.outcomeVariable;
    for (int r = 1; r <= state.recordCount; ++r) {
        int k = 1;
        if (factor) k = categoryAmong(toDouble(cellAt(r, v)), v, rows - 1);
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
