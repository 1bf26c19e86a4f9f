// Missing values: the dialogue of main menu choice 7, and the exclusion of records
// holding a missing code in a variable of the current model for the time of one fit.
#include <cstdio>
#include <string>

#include "cases/cases.h"
#include "console/console.h"
#include "core/format.h"
#include "core/record_notes.h"
#include "core/state.h"
#include "model/model.h"

namespace {

RecordTable<std::uint8_t> incompleteTable;   // 1 = the record holds a missing code

// True when the variable has a missing code in force and the record holds it exactly.
bool holdsMissingCode(int record, int variable)
{
    double code = toDouble(state.missingValue[variable]);
    return code > 0.0 && toDouble(cellAt(record, variable)) == code;
}

bool hasMissingCode(int variable) { return toDouble(state.missingValue[variable]) > 0.0; }

// True when the top category of factor v holds an active record whose value is not the
// code: a missing value there would pool that value into the category below.
bool topCategoryHoldsOtherValues(int v, double code)
{
    const int top = state.categoryCount[v];
    for (int r = 1; r <= state.recordCount; ++r) {
        double x = toDouble(cellAt(r, v));
        if (x != code && categoryOf(x, v) == top) return true;
    }
    return false;
}

}  // namespace

bool confirmPooling(int v, double code, const std::string& variableName)
{
    if (toDouble(state.missingValue[v]) != 0.0 || code == 0.0 || state.categoryCount[v] < 2) return true;
    if (!topCategoryHoldsOtherValues(v, code)) return true;
    endLine();
    beep();
    if (variableName.empty())
        writeText("WARNING: The top category holds other values as well.");
    else
        writeText("WARNING: The top category of " + variableName + " holds other values as well.");
    endLine();
    if (state.categoryCount[v] > 2)
        writeText("Its other values join category " + std::to_string(state.categoryCount[v] - 1) +
                  ". Define it anyway? (Y/N) ");
    else
        writeText("The factor loses its design variables. Define it anyway? (Y/N) ");
    return chooseKey("YN") == 'Y';
}

double largestActiveValue(int variable)
{
    double m = 0.0;
    for (int r = 1; r <= state.recordCount; ++r) {
        double x = toDouble(cellAt(r, variable));
        if (x > m) m = x;
    }
    return m;
}

void setMissingValue(int variable, double code)
{
    // A code of 0 means "none": it must not cost a factor its top category.
    if (toDouble(state.missingValue[variable]) != 0.0 || code == 0.0) return;
    state.missingValue[variable] = Cell(code);
    if (state.categoryCount[variable] > 0) --state.categoryCount[variable];
    noteMissingValue(variable);
}

void clearMissingValue(int variable)
{
    if (toDouble(state.missingValue[variable]) == 0.0) return;
    state.missingValue[variable] = Cell(0.0);
    if (state.categoryCount[variable] > 0) ++state.categoryCount[variable];
    noteMissingValue(variable);
}

void defineMissingValue()
{
    endLine();
    endLine();
    writeText("Enter variable name? ");
    std::string name;
    editLine(name, "", maxNameLength);
    int v = findVariable(name, state.variableCount);
    if (v == 0) {
        writeText("   NOT IN DATA LIST");
        beep();
        waitKey();
        return;
    }

    double m = largestActiveValue(v);
    endLine();
    writeText("Define missing value as " + formatFixed(m, 10, 3) + "? (Y/N) ");
    if (chooseKey("YN") == 'Y') {
        if (confirmPooling(v, m, "")) setMissingValue(v, m);
    } else {
        clearMissingValue(v);
    }
}

bool modelUsesMissingValues()
{
    for (int t = 1; t <= state.termCount; ++t) {
        if (hasMissingCode(state.termFirstVariable[t])) return true;
        int second = state.termSecondVariable[t];
        if (second != 0 && hasMissingCode(second)) return true;
    }
    return false;
}

RecordCount excludeRecordsWithoutSet()
{
    if (state.matchedSetVariable == 0 || !hasMissingCode(state.matchedSetVariable)) return state.recordCount;
    int kept = 0;
    std::uint8_t* withoutSet = incompleteTable.fit(state.recordCount);
    for (int r = 1; r <= state.recordCount; ++r) {
        withoutSet[r] = holdsMissingCode(r, state.matchedSetVariable) ? 1 : 0;
        if (withoutSet[r] == 0) ++kept;
    }
    if (kept != state.recordCount) partitionRecords(withoutSet);
    return RecordCount(kept);
}

RecordCount excludeIncompleteRecords()
{
    int complete = 0;
    std::uint8_t* incomplete = incompleteTable.fit(state.recordCount);
    for (int r = 1; r <= state.recordCount; ++r) {
        incomplete[r] = 0;
        for (int t = 1; t <= state.termCount && incomplete[r] == 0; ++t) {
            int second = state.termSecondVariable[t];
            if (holdsMissingCode(r, state.termFirstVariable[t]) ||
                (second != 0 && holdsMissingCode(r, second)))
                incomplete[r] = 1;
        }
        if (incomplete[r] == 0) ++complete;
    }
    partitionRecords(incomplete);
    return RecordCount(complete);
}
