// All-nines codes: choice 7 of the parameters menu declares, for every variable without
// a missing value, its largest active value as missing when that value's integer part
// is 9, 99, ... or 9999999. A factor whose top category holds other values as well is
// asked about first, as choice 7 of the main menu asks. Before a fit, a model variable
// without a code whose largest value looks like one is warned about on the fit's screen.
#include <cmath>

#include "building/building.h"
#include "cases/cases.h"
#include "console/console.h"
#include "core/state.h"
#include "report/report.h"

bool isAllNinesCode(Real value)
{
    // Truncated as a double, so that a value beyond any integer type cannot wrap.
    double whole = std::trunc(toDouble(value));
    for (double code = 9.0; code <= 9999999.0; code = code * 10.0 + 9.0)
        if (whole == code) return true;
    return false;
}

namespace {

constexpr int entriesPerLine = 3;

// The codes the sweep set, three to a line: the name and the code as the missing-value
// dialogue shows it. A full screen waits under the MORE box and goes on on a fresh one.
void listSweptCodes(const int* variables, int count)
{
    endLine();
    if (count == 0) {
        writeLine("No all-nines codes found: no missing value was set.");
    } else {
        writeLine("Missing values set:");
        for (int i = 0; i < count; ++i) {
            // A new line of entries; the last row stays free for the closing prompt, so
            // that no line end scrolls the list.
            if (i % entriesPerLine == 0) {
                bool room = whereX() == 1 ? whereY() <= screen.rows - 1 : whereY() < screen.rows - 1;
                if (!room) {
                    showMore();
                    drawTitleBox();
                } else if (whereX() != 1) {
                    endLine();
                }
            }
            int v = variables[i];
            std::string entry = "   " + state.variableNames[v];
            entry.resize(11, ' ');
            writeText(entry + formatFixed(toDouble(state.missingValue[v]), 12, 3) + "   ");
        }
        endLine();
    }
    writeText("Press any key to continue...");
    waitKey();
}

}  // namespace

void defineAllMissingValues()
{
    int x = whereX(), y = whereY();   // the WAIT box moves the cursor
    showWait(true);
    int set[maxVariables + 1];
    int count = 0;
    for (int v = 1; v <= state.variableCount; ++v) {
        if (v == state.matchedSetVariable || v == state.outcomeVariable) continue;
        double m = largestActiveValue(v);
        // The code is the value itself (9.7 stays 9.7), not its all-nines integer.
        if (!isAllNinesCode(Real(m)) || toDouble(state.missingValue[v]) != 0.0) continue;
        // A code that would pool other values of a factor's top category is asked
        // about, as choice 7 of the main menu asks, with the WAIT box out of the way.
        showWait(false);
        gotoXY(x, y);
        bool accepted = confirmPooling(v, m, state.variableNames[v]);
        x = whereX();
        y = whereY();
        showWait(true);
        if (!accepted) continue;
        setMissingValue(v, m);
        set[count++] = v;
    }
    showWait(false);
    gotoXY(x, y);
    listSweptCodes(set, count);
}

namespace {

// True when value is 99, 999, ... or 9999999 exactly: an all-nines code with no
// fraction. 9 is left out: it is the top value of many small counts and scores.
bool isWholeAllNinesCode(double value)
{
    return value > 9.0 && value == std::trunc(value) && isAllNinesCode(Real(value));
}

}  // namespace

bool warnUndeclaredCodes()
{
    // One pass over the records for all the model's variables, kept for the fit's checks.
    measureModelVariables();
    bool warned = false;
    bool seen[maxVariables + 1] = {};
    for (int t = 1; t <= state.termCount; ++t)
        for (int v : {int(state.termFirstVariable[t]), int(state.termSecondVariable[t])}) {
            if (v == 0 || seen[v] || v == state.outcomeVariable || v == state.matchedSetVariable) continue;
            seen[v] = true;
            if (toDouble(state.missingValue[v]) != 0.0) continue;
            // The largest value counted from 0, as the missing-value dialogue offers it.
            double low = 0.0, high = 0.0;
            if (!measuredExtremes(v, low, high)) continue;   // no active record
            double m = high > 0.0 ? high : 0.0;
            if (!isWholeAllNinesCode(m) || !(low < m)) continue;
            warned = true;
            writeLine("WARNING: " + state.variableNames[v] + " reaches " + formatFixed(m, 0, 0) +
                      " above its other values, an undeclared missing code?");
        }
    if (warned) beep();
    return warned;
}
