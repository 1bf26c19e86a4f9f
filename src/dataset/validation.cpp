// Checks of the outcome values and of the matched-set keys.
#include <cmath>

#include "console/console.h"
#include "core/state.h"
#include "dataset/dataset.h"

// Scans records in order up to the first bad one: a wrong outcome ends the program through
// stopOnDataError, while a bad key is returned with its record number for the caller to handle.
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

MatchedSetCheck checkMatchedSetValues(int variable)
{
    if (variable < 1 || variable > state.variableCount) return {matchedSetUsable, 0};
    for (int r = 1; r <= state.recordCount; ++r) {
        double k = toDouble(cellAt(r, variable));
        // Written as a negation so that NaN, which fails every comparison, is refused too; 2.5 is
        // refused because trunc gives 2.
        if (!(k >= 0.0) || std::trunc(k) != k) return {matchedSetNotWhole, r};
        if (k >= cellExactWholeLimit) return {matchedSetTooLarge, r};
    }
    return {matchedSetUsable, 0};
}
