// The checks of a parsed model: no term may start with the outcome or the matched-set
// variable, and no two terms may name the same variables, in either order.
#include <string>

#include "console/console.h"
#include "core/state.h"
#include "model/model.h"

namespace {

std::string nameOf(int v) { return v >= 1 && v <= state.variableCount ? state.variableNames[v] : ""; }

}  // namespace

bool checkModelTerms()
{
    int n = state.termCount;
    // Only the first variable of a term is examined, so AGE*CASE passes.
    for (int t = 1; t <= n; ++t) {
        int a = state.termFirstVariable[t];
        if (a == state.matchedSetVariable || a == state.outcomeVariable) {
            endLine();
            writeLine("YOUR MODEL DEFINES " +
                      (state.matchedSetVariable != 0 ? nameOf(state.matchedSetVariable) + " OR " : "") +
                      nameOf(state.outcomeVariable) + " AS PARAMETERS");
            writeLine("ILLEGAL MODEL DEFINITION.");
            return false;
        }
    }
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            int ai = state.termFirstVariable[i], bi = state.termSecondVariable[i];
            int aj = state.termFirstVariable[j], bj = state.termSecondVariable[j];
            if (ai == aj && bi == bj) {
                endLine();
                writeLine("DUPLICATE TERMS IN MODEL: " + nameOf(ai) + (bi != 0 ? "*" + nameOf(bi) : "") + " TWICE.");
                return false;
            }
            if (ai == bj && bi == aj) {
                endLine();
                writeLine("DUPLICATE TERMS IN MODEL: " + nameOf(ai) + "*" + nameOf(bi) + " AND " + nameOf(aj) + "*" +
                          nameOf(bj) + ".");
                return false;
            }
        }
    }
    return true;
}
