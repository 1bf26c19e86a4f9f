// Checks of the outcome values and of the matched-set keys.
#include <cmath>

#include "console/console.h"
#include "control/state.h"
#include "dataset/dataset.h"

void validateOutcomes()
{
    int outcome = state.outcomeVariable;
    if (outcome < 1 || outcome > state.variableCount) return;
    for (int r = 1; r <= state.recordCount; ++r) {
        double y = toDouble(cellAt(r, outcome));
        if (y == 0.0 || y == 1.0) continue;
        endLine();
        stopOnDataError("Error in Record number " + std::to_string(r) +
                        "\n   Outcome value is different than zero or one.");
    }
}

void validateMatchedSets()
{
    int key = state.matchedSetVariable;
    if (key < 1 || key > state.variableCount) return;
    for (int r = 1; r <= state.recordCount; ++r) {
        // Truncation in floating point: every key keeps its integer part, however large.
        double k = std::trunc(toDouble(cellAt(r, key))) + 0.0;   // + 0.0 turns -0 into 0
        cellAt(r, key) = Cell(k);
        if (k < 0.0) {
            endLine();
            stopOnDataError("Error in Record number " + std::to_string(r) + ".   Matset is negative");
        }
    }
}
