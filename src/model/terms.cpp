// Term kinds, the parameter count and the terms line of the current model.
#include <cstring>

#include "core/state.h"
#include "model/model.h"

namespace {

bool isFactor(int v) { return v != 0 && state.categoryCount[v] != 0; }

}  // namespace

void deriveTermKinds()
{
    std::memset(state.termKind, 0, sizeof state.termKind);
    for (int t = 1; t <= state.termCount && t <= maxTerms; ++t) {
        int a = state.termFirstVariable[t], b = state.termSecondVariable[t];
        TermKind kind;
        if (isFactor(a))
            kind = b == 0 ? termFactor : isFactor(b) ? termFactorByFactor : termFactorBySingle;
        else
            kind = b == 0 ? termSingle : isFactor(b) ? termSingleByFactor : termSingleBySingle;
        state.termKind[t] = kind;
    }
}

// A factor with one category (a missing value took its other one) has no design
// variable and so contributes no parameter.
int termParameterCount(int t)
{
    int da = int(state.categoryCount[state.termFirstVariable[t]]) - 1;
    int db = int(state.categoryCount[state.termSecondVariable[t]]) - 1;
    switch (state.termKind[t]) {
    case termSingleByFactor: return db;
    case termFactor:
    case termFactorBySingle: return da;
    case termFactorByFactor: return da * db;
    default: return 1;
    }
}

int countParameters()
{
    int count = 0;
    for (int t = 1; t <= state.termCount && t <= maxTerms; ++t) count += termParameterCount(t);
    return count;
}

std::string termsLineText()
{
    std::string line;
    for (int t = 1; t <= state.termCount; ++t) {
        line += state.variableNames[state.termFirstVariable[t]];
        if (state.termSecondVariable[t] != 0) line += "*" + state.variableNames[state.termSecondVariable[t]];
        line += " ";
    }
    return line;
}
