// Where each term's parameters stand in the parameter order of the model, and the term
// that holds a variable alone.
//
// termParameterCount(t) follows the parameter count of the model: one for a single
// variable or an interaction of two, c - 1 for a factor of c categories (also times a
// single variable), (cA - 1)(cB - 1) for two factors. termFirstParameter(t) is 1 plus
// the parameters of terms 1..t-1. mainEffectTerm(v) is the first term whose first
// variable is v and that has no second variable, or 0.
#include "control/state.h"
#include "estimation/effect_modification.h"
#include "model/model.h"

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

int termFirstParameter(int t)
{
    int p = 1;
    for (int u = 1; u < t && u <= maxTerms; ++u) p += termParameterCount(u);
    return p;
}

int mainEffectTerm(int v)
{
    for (int t = 1; t <= state.termCount && t <= maxTerms; ++t)
        if (state.termFirstVariable[t] == v && state.termSecondVariable[t] == 0) return t;
    return 0;
}
