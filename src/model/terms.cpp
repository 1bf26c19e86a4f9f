// Term kinds, the parameter count and the terms line of the current model.
#include <cstring>

#include "core/state.h"
#include "model/model.h"

namespace {

bool isFactor(int v) { return v != 0 && state.categoryCount[v] != 0; }

}  // namespace

TermKind termKindOf(bool firstIsFactor, bool hasSecond, bool secondIsFactor)
{
    if (firstIsFactor) return !hasSecond ? termFactor : secondIsFactor ? termFactorByFactor : termFactorBySingle;
    return !hasSecond ? termSingle : secondIsFactor ? termSingleByFactor : termSingleBySingle;
}

// A factor with one category (a missing value took its other one) has no design
// variable and so contributes no parameter.
int termWidthOf(int kind, int firstCategories, int secondCategories)
{
    const int da = firstCategories - 1, db = secondCategories - 1;
    switch (kind) {
    case termSingleByFactor: return db;
    case termFactor:
    case termFactorBySingle: return da;
    case termFactorByFactor: return da * db;
    default: return 1;
    }
}

void deriveTermKinds()
{
    std::memset(state.termKind, 0, sizeof state.termKind);
    for (int t = 1; t <= state.termCount && t <= maxTerms; ++t) {
        int a = state.termFirstVariable[t], b = state.termSecondVariable[t];
        state.termKind[t] = termKindOf(isFactor(a), b != 0, isFactor(b));
    }
}

int termParameterCount(int t)
{
    return termWidthOf(state.termKind[t], state.categoryCount[state.termFirstVariable[t]],
                       state.categoryCount[state.termSecondVariable[t]]);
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
