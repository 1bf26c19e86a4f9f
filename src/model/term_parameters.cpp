// Where each term's parameters stand in the parameter order of the model, and the term
// that holds a variable alone.
//
// termFirstParameter(t) is 1 plus
// the parameters of terms 1..t-1. mainEffectTerm(v) is the first term whose first
// variable is v and that has no second variable, or 0.
#include "core/state.h"
#include "model/model.h"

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
