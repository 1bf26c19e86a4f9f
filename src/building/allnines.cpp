// All-nines codes: choice 7 of the parameters menu declares, for every variable without
// a missing value, its largest active value as missing when that value's integer part
// is 9, 99, ... or 9999999.
#include <cmath>

#include "building/building.h"
#include "cases/cases.h"
#include "console/console.h"
#include "control/state.h"

bool isAllNinesCode(Real value)
{
    // Truncated as a double, so that a value beyond any integer type cannot wrap.
    double whole = std::trunc(toDouble(value));
    for (double code = 9.0; code <= 9999999.0; code = code * 10.0 + 9.0)
        if (whole == code) return true;
    return false;
}

void defineAllMissingValues()
{
    showWait(true);
    for (int v = 1; v <= state.variableCount; ++v) {
        if (v == state.matchedSetVariable || v == state.outcomeVariable) continue;
        double m = largestActiveValue(v);
        // The code is the value itself (9.7 stays 9.7), not its all-nines integer.
        if (isAllNinesCode(Real(m))) setMissingValue(v, m);
    }
    showWait(false);
}
