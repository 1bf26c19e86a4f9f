// The dialogue of main menu choice 6: turns a variable into a factor by its number of
// categories, its cutpoints and its coding scheme, after showing its distinct values.
#include <string>

#include "console/console.h"
#include "core/format.h"
#include "core/record_notes.h"
#include "core/state.h"
#include "model/model.h"

namespace {

// The first category 1..n without an active record under the first n - 1 cutpoints of
// v, or 0 when every category holds one.
int firstEmptyCategory(int v, int n)
{
    bool seen[maxCategories + 2] = {};
    for (int r = 1; r <= state.recordCount; ++r)
        seen[categoryAmong(toDouble(cellAt(r, v)), v, n - 1)] = true;
    for (int i = 1; i <= n; ++i)
        if (!seen[i]) return i;
    return 0;
}

// Asks for the number of categories until it lies in 0..9.
int readCategoryCount()
{
    for (;;) {
        endLine();
        writeText("Number of categories? ");
        int n = readInteger(0, 0, 0);
        if (n >= 0 && n <= maxCategories) return n;
    }
}

// Takes the cutpoints, checks every category and takes the coding scheme of v.
void defineFactor(int v, int n)
{
    for (int i = 1; i <= n - 1; ++i) {
        endLine();
        writeText("Enter cutpoint " + std::to_string(i) + "?  ");
        state.cutpoints[i][v] = 0.0;
        state.cutpoints[i][v] = toDouble(readReal(Real(0.0), 4));
    }
    endLine();
    state.categoryCount[v] = std::uint8_t(n);

    int empty = firstEmptyCategory(v, n);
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
            state.missingValue[v] = 0.0;
            noteMissingValue(v);
            endLine();
            writeLine("WARNING: Missing value has been disallowed.");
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
