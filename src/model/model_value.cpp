// The model as a value: taken from the session once, then read alone by the design
// rows and the fits of estimation. The derived models (the first terms, a term left
// out, the trend model of a factor) are new values; the session's model stays as it is.
#include <cstring>

#include "core/state.h"
#include "model/model.h"

namespace {

// Variable 0 means a term has no second variable, so it is never a factor. The scored variable
// keeps its category count but is treated as single.
bool isFactorOf(const FitModel& model, int v)
{
    return v != 0 && model.categoryCount[v] != 0 && v != model.scoredVariable;
}

}  // namespace

FitModel sessionModel()
{
    FitModel m;
    m.method = state.analysisMethod;
    // Loops over the terms run to termCount, so it is held within the term tables.
    m.termCount = state.termCount > maxTerms ? maxTerms : state.termCount;
    std::memcpy(m.termFirstVariable, state.termFirstVariable, sizeof m.termFirstVariable);
    std::memcpy(m.termSecondVariable, state.termSecondVariable, sizeof m.termSecondVariable);
    std::memcpy(m.termKind, state.termKind, sizeof m.termKind);
    std::memcpy(m.categoryCount, state.categoryCount, sizeof m.categoryCount);
    std::memcpy(m.codingScheme, state.codingScheme, sizeof m.codingScheme);
    // Only the pointer is taken: a later change to the session's cutpoints shows in this model and
    // its copies.
    m.cutpoints = state.cutpoints;
    m.baselineTable = state.baselineTable;
    m.precedingTable = state.precedingTable;
    // Counted last, since it reads the terms, kinds and category counts copied above.
    m.parameterCount = modelParameters(m);
    return m;
}

void deriveModelKinds(FitModel& model)
{
    std::memset(model.termKind, 0, sizeof model.termKind);
    for (int t = 1; t <= model.termCount; ++t) {
        int a = model.termFirstVariable[t], b = model.termSecondVariable[t];
        model.termKind[t] = termKindOf(isFactorOf(model, a), b != 0, isFactorOf(model, b));
    }
    model.parameterCount = modelParameters(model);
}

int modelTermParameters(const FitModel& model, int t)
{
    // The kind decides which category counts matter, so the stored kinds must be current. A factor
    // of 4 categories times one of 3 takes 3 * 2 = 6 parameters.
    return termWidthOf(model.termKind[t], model.categoryCount[model.termFirstVariable[t]],
                       model.categoryCount[model.termSecondVariable[t]]);
}

int modelParameters(const FitModel& model)
{
    int count = 0;
    for (int t = 1; t <= model.termCount; ++t) count += modelTermParameters(model, t);
    return count;
}

int modelTermFirstParameter(const FitModel& model, int t)
{
    // With widths 1, 3 and 2, term 3 begins at 1 + 1 + 3 = 5.
    int first = 1;
    for (int u = 1; u < t; ++u) first += modelTermParameters(model, u);
    return first;
}

int modelMainEffectTerm(const FitModel& model, int v)
{
    for (int t = 1; t <= model.termCount; ++t)
        if (model.termFirstVariable[t] == v && model.termSecondVariable[t] == 0) return t;
    return 0;
}

int modelCategoryOf(const FitModel& model, double x, int v)
{
    // Four categories are divided by three cutpoints, hence the count less one.
    return categoryAmongCutpoints(x, model.cutpoints, v, int(model.categoryCount[v]) - 1);
}

FitModel modelOfFirstTerms(const FitModel& model, int terms)
{
    FitModel m = model;
    // A negative count gives an empty model; one above termCount keeps every term.
    if (terms < m.termCount) m.termCount = terms < 0 ? 0 : terms;
    for (int t = m.termCount + 1; t <= maxTerms; ++t)
        m.termFirstVariable[t] = m.termSecondVariable[t] = m.termKind[t] = 0;
    m.parameterCount = modelParameters(m);
    return m;
}

FitModel modelWithoutTerm(const FitModel& model, int t)
{
    FitModel m = model;
    // Leaving out term 2 of 4 moves terms 3 and 4 down with their kinds, then clears slot 4.
    for (int u = t; u < m.termCount; ++u) {
        m.termFirstVariable[u] = m.termFirstVariable[u + 1];
        m.termSecondVariable[u] = m.termSecondVariable[u + 1];
        m.termKind[u] = m.termKind[u + 1];
    }
    if (t >= 1 && t <= m.termCount) {
        m.termFirstVariable[m.termCount] = m.termSecondVariable[m.termCount] = m.termKind[m.termCount] = 0;
        --m.termCount;
    }
    m.parameterCount = modelParameters(m);
    return m;
}

FitModel trendModelOf(const FitModel& model, int v)
{
    FitModel m = model;
    // Set before the kinds are derived, because isFactorOf reads it. A main effect of 4 categories
    // then falls from 3 parameters to 1.
    m.scoredVariable = v;
    deriveModelKinds(m);
    return m;
}
