// The dialogue of main menu choice 6: turns a variable into a factor by its number of
// categories, its cutpoints and its coding scheme, after showing its distinct values.
//
// A missing code of the variable stays out of the categories entered: it stands above
// the top one, in a category of its own that the model does not have (the one that
// removing the code gives back, and the extra last row of the descriptive statistics).
// The cutpoint after the last one entered is set to the largest other active value, so
// that this category holds the code alone. A code that the categories entered would
// take in (at or below the top cutpoint, or below other values) is asked about first:
// Y disallows it and fits it as data, N leaves the variable as it was.
#include <string>

#include "console/console.h"
#include "core/format.h"
#include "core/record_notes.h"
#include "core/state.h"
#include "model/model.h"

namespace {

// The first category 1..n without an active record under the first n - 1 cutpoints of
// v, or 0 when every category holds one. Records holding the code (other than 0) are
// not counted: they take part in no category.
int firstEmptyCategory(int v, int n, double code)
{
    bool seen[maxCategories + 2] = {};
    for (int r = 1; r <= state.recordCount; ++r) {
        double x = toDouble(cellAt(r, v));
        if (code == 0.0 || x != code) seen[categoryAmong(x, v, n - 1)] = true;
    }
    for (int i = 1; i <= n; ++i)
        if (!seen[i]) return i;
    return 0;
}

// The largest active value of v other than the code, or the code when there is none.
double largestBelowCode(int v, double code)
{
    bool found = false;
    double m = code;
    for (int r = 1; r <= state.recordCount; ++r) {
        double x = toDouble(cellAt(r, v));
        if (x != code && (!found || x > m)) {
            m = x;
            found = true;
        }
    }
    return m;
}

// True when the code lies above the top category of the n - 1 cutpoints of v and above
// every other active value, so that a category of its own can hold it.
bool codeStaysOut(int v, int n, double code)
{
    if (categoryAmong(code, v, n - 1) != n) return false;
    for (int r = 1; r <= state.recordCount; ++r)
        if (toDouble(cellAt(r, v)) > code) return false;
    return true;
}

// Asked when the categories entered would take the code in: true (Y) disallows it.
bool confirmDisallowing(double code)
{
    endLine();
    beep();
    writeLine("WARNING: The missing value " + formatFixed(code, 10, 3) + " lies among these categories.");
    writeText("Disallow it and fit it as data (N leaves the variable as it was)? (Y/N) ");
    return chooseKey("YN") == 'Y';
}

// Asks for the number of categories until it lies in 0..9.
int readCategoryCount()
{
    for (;;) {
        endLine();
        writeText("Number of categories? ");
        int n = readInteger(0, 0, maxCategories);   // a count outside 0..9 is refused in the field
        if (n >= 0 && n <= maxCategories) return n;
    }
}

// Takes the cutpoints, checks every category and takes the coding scheme of v.
void defineFactor(int v, int n)
{
    Cell before[maxCutpoints + 1];   // the cutpoints as they were, for an answer N
    for (int i = 1; i <= maxCutpoints; ++i) before[i] = state.cutpoints[i][v];
    for (int i = 1; i <= n - 1; ++i) {
        endLine();
        writeText("Enter cutpoint " + std::to_string(i) + "?  ");
        state.cutpoints[i][v] = 0.0;
        state.cutpoints[i][v] = toDouble(readReal(Real(0.0), 4));
    }
    endLine();
    // Each cutpoint closes a category from above, so one at or below the one before it
    // leaves its category empty: the message names the two.
    for (int i = 2; i <= n - 1; ++i) {
        double below = toDouble(state.cutpoints[i - 1][v]), here = toDouble(state.cutpoints[i][v]);
        if (here > below) continue;
        endLine();
        writeLine("Cutpoints out of order: cutpoint " + std::to_string(i) + " (" + formatFixed(here, 0, 4) +
                  ") is not above cutpoint " + std::to_string(i - 1) + " (" + formatFixed(below, 0, 4) + ").");
        writeLine("Design variables disallowed.");
        state.categoryCount[v] = 0;
        beep();
        return;
    }

    double code = toDouble(state.missingValue[v]);
    if (code != 0.0 && !codeStaysOut(v, n, code)) {
        if (!confirmDisallowing(code)) {
            for (int i = 1; i <= maxCutpoints; ++i) state.cutpoints[i][v] = before[i];
            endLine();
            return;
        }
        state.missingValue[v] = 0.0;
        noteMissingValue(v);
        code = 0.0;
        endLine();
        writeLine("WARNING: Missing value has been disallowed.");
    }
    state.categoryCount[v] = std::uint8_t(n);

    int empty = firstEmptyCategory(v, n, code);
    if (empty != 0) {
        // For the top category this shows the cutpoint entry after the last one entered.
        std::string level = formatFixed(toDouble(state.cutpoints[empty][v]), 12, 5);
        endLine();
        endLine();
        writeLine("No observation at level " + level + ". Design variables disallowed.");
        state.categoryCount[v] = 0;
        beep();
        return;
    }
    if (code != 0.0) state.cutpoints[n][v] = Cell(largestBelowCode(v, code));
    endLine();
    writeText("Select coding scheme (1=baseline, 2=preceding) ? ");
    state.codingScheme[v] = chooseKey("12") == '1' ? 1 : 2;
}

}  // namespace

void defineDummyVariables()
{
    endLine();
    endLine();
    for (;;) {
        writeText("Variable to be factored?  (c/r to quit) ");
        std::string name;
        editLine(name, "", maxNameLength);
        if (name.empty()) return;
        int v = findVariable(name, state.variableCount);
        if (v == 0) {
            writeText("   Variable not in data list!");
            beep();
            endLine();
            continue;
        }
        if (toDouble(state.missingValue[v]) != 0.0) {
            endLine();
            writeLine("The missing value " + formatFixed(toDouble(state.missingValue[v]), 10, 3) +
                      " is kept out of the categories.");
        }
        showDistinctLevels(v);
        int n = readCategoryCount();
        if (n < 2)
            state.categoryCount[v] = 0;
        else
            defineFactor(v, n);
        endLine();
        endLine();
    }
}
