// Case selection (main menu choice 8): keeps the active records that satisfy one
// relation between a variable and a constant, moving them to the front and lowering
// recordCount for good. Selections accumulate; the last rule is kept for the run header.
#include <string>

#include "cases/cases.h"
#include "console/console.h"
#include "core/record_notes.h"
#include "core/state.h"

namespace {

RecordTable<std::uint8_t> unselectedTable;   // 1 = the record fails the relation

// Relation codes '1'..'6' in the order of the on-screen list.
bool relationHolds(char relation, double x, double c)
{
    switch (relation) {
    case '1': return x == c;
    case '2': return x != c;
    case '3': return x >= c;
    case '4': return x <= c;
    case '5': return x < c;
    case '6': return x > c;
    default: return false;
    }
}

}  // namespace

void selectCases()
{
    endLine();
    writeText("Name of variable for restriction ? ");
    std::string name;
    editLine(name, "", maxNameLength);
    state.restrictionVariable = std::int16_t(findVariable(name, state.variableCount));
    if (state.restrictionVariable == 0) {
        writeText("    Variable not in data list!");
        beep();
        waitKey();
        return;
    }

    endLine();
    endLine();
    writeText("Value for discrimination ? ");
    state.restrictionValue = Cell(0.0);
    state.restrictionValue = Cell(toDouble(readReal(Real(0.0), 0)));

    endLine();
    endLine();
    writeText("1)  =   2)  <>   3)  >=   4)  <=   5)  <   6)  >");
    endLine();
    writeText("Select relation operand above ? ");
    state.relation = chooseKey("123456");

    endLine();
    // There is no way back to the records left out but to load the data file again.
    writeText("The selection lasts until the dataset is loaded again (choice 12).");
    endLine();
    showWait(true);
    int v = state.restrictionVariable;
    double c = toDouble(state.restrictionValue);
    int kept = 0;
    std::uint8_t* unselected = unselectedTable.fit(state.recordCount);
    for (int r = 1; r <= state.recordCount; ++r) {
        bool holds = relationHolds(state.relation, toDouble(cellAt(r, v)), c);
        unselected[r] = holds ? 0 : 1;
        if (holds) ++kept;
    }
    partitionRecords(unselected);
    state.recordCount = RecordCount(kept);
    noteSelection();
    showWait(false);

    gotoXY(1, 25);
    writeText(std::to_string(kept) + " records active in memory. Press any key to continue.");
    beep();
    waitKey();
}
