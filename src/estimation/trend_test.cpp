// trendTest(v, fittedLogLikelihood, out): the test for a linear trend over the
// categories of factor v, by a refit of the model on the records of the last fit.
//
// The trend model is the fitted model with the design variables of v, in every term
// that holds v, replaced by one variable holding the category number less one, 0..k-1,
// of each record: v's own term becomes that one variable, an interaction with v its
// product with the score (or with the other factor's design variables). The score is 0
// at the first category, so each product is a combination of the design variables of
// the interaction it replaces and the trend model lies within the fitted model even
// when the other variable has no term of its own (a score 1..k would put the other
// variable's own effect into the trend model, and the departure would then compare two
// models neither of which holds the other). The trend coefficient is the slope over the
// categories where every product is 0: at the first category of each factor v
// interacts with (its reference under baseline coding) and at 0 of each single
// variable. The refit runs the ordinary fit (iterateFit, the same design rows,
// contributions, inversion and stopping rule, without the cycle display) on the same
// records in the same order, so matched sets keep their preparation. For it the column
// of v in records 1..recordCount holds the scores and v counts as a variable without
// design variables; afterwards the column, v's categories, the term kinds, the
// parameter count, labels and roles, coefficients, covariance, information matrix and
// the initial log-likelihood are put back as they were.
//
// Reported: the coefficient of v's own term in the trend model, its standard error and
// odds ratio per category with limits, Z and the two-sided Wald P-value; and the
// likelihood-ratio statistic 2 (fittedLogLikelihood - LL of the trend model) of the
// departure from linear trend, on as many degrees of freedom as the fitted model has
// parameters beyond the trend model, with its chi-square P-value (a factor of two
// categories: 0 on 0 degrees of freedom). trendDepartureDegrees gives each term's share
// of those degrees of freedom.
//
// Returns false, with out untouched, when v has no term of its own, fewer than two
// categories, or is the outcome or the matched-set variable (its values are then needed
// as they are).
#include <type_traits>

#include "core/state.h"
#include "estimation/effect_modification.h"
#include "estimation/estimation.h"
#include "estimation/fit_snapshot.h"
#include "estimation/tails.h"
#include "model/model.h"

namespace {

// The fitted model while the trend model is fitted: its results and the factor's
// column, which the trend model holds the category numbers in.
FitSnapshot saved;
RecordTable<Cell> savedColumn;   // the factor's column over the records of the fit
std::remove_reference_t<decltype(AnalysisState::categoryCount[0])> savedCategories;

void saveFit(int v, int n)
{
    Cell* column = savedColumn.fit(n);
    for (int r = 1; r <= n; ++r) column[r] = cellAt(r, v);
    savedCategories = state.categoryCount[v];
    keepFit(saved);
}

void restoreFit(int v, int n)
{
    Cell* column = savedColumn.fit(n);
    for (int r = 1; r <= n; ++r) cellAt(r, v) = column[r];
    state.categoryCount[v] = savedCategories;
    restoreFit(saved);
}

}  // namespace

bool trendTest(int v, Real fittedLogLikelihood, TrendTest& out)
{
    int own = mainEffectTerm(v);
    if (own == 0 || state.termKind[own] != termFactor || state.categoryCount[v] < 2) return false;
    if (v == state.outcomeVariable || v == state.matchedSetVariable) return false;

    const int n = state.recordCount;
    const int fittedParameters = state.parameterCount;
    saveFit(v, n);

    TrendTest t{};
    t.variable = v;
    t.categories = state.categoryCount[v];
    const Cell* column = savedColumn.fit(n);
    for (int r = 1; r <= n; ++r) cellAt(r, v) = Cell(double(categoryOf(toDouble(column[r]), v) - 1));
    state.categoryCount[v] = 0;
    deriveTermKinds();
    state.parameterCount = std::uint16_t(countParameters());
    buildParameterLabels();
    t.parameter = termFirstParameter(own);

    CycleOutcome fit = iterateFit();
    t.fitted = !fit.singular;
    t.cycles = fit.cycles;
    t.converged = std::uint16_t(fit.cycles) != std::uint16_t(state.maxIterations);
    if (t.fitted) {
        Real a[maxFitParameters + 1] = {};
        a[t.parameter] = Real(1.0);
        t.logLikelihood = fit.logLikelihood;
        t.perCategory = combinedOddsRatio(a, state.parameterCount);
        if (t.perCategory.defined) {
            t.zScore = t.perCategory.logOdds / t.perCategory.standardError;
            t.pValue = Real(2) * Real(normalTailProbability(toDouble(t.zScore)));
        }
        t.departureDegrees = fittedParameters - state.parameterCount;
        // With two categories the trend model is the fitted model itself; the two fits'
        // last log-likelihoods differ only by their stopping points.
        t.departure = t.departureDegrees == 0 ? Real(0.0) : Real(2) * (fittedLogLikelihood - fit.logLikelihood);
        t.departurePValue = Real(chiSquareTailProbability(toDouble(t.departure), t.departureDegrees));
    }
    restoreFit(v, n);
    out = t;
    return true;
}

int trendDepartureDegrees(int v, int t)
{
    int a = state.termFirstVariable[t], b = state.termSecondVariable[t];
    if (a != v && b != v) return 0;
    // In the trend model v is one variable; any other factor of the term keeps its
    // design variables.
    int trendWidth = 1;
    if (b != 0 && a != b) {
        int other = a == v ? b : a;
        if (state.categoryCount[other] != 0) trendWidth = int(state.categoryCount[other]) - 1;
    }
    return termParameterCount(t) - trendWidth;
}

void trendTests(Real fittedLogLikelihood, TrendTable& table)
{
    table.count = 0;
    for (int t = 1; t <= state.termCount && t <= maxTerms; ++t) {
        if (state.termKind[t] != termFactor || state.termSecondVariable[t] != 0) continue;
        int v = state.termFirstVariable[t];
        if (mainEffectTerm(v) != t) continue;   // the same factor twice is tested once
        // Two categories: the score is the one design variable, the trend model the
        // fitted model, and the departure has no degree of freedom.
        if (state.categoryCount[v] < 3) continue;
        TrendTest test;
        if (trendTest(v, fittedLogLikelihood, test)) table.tests[++table.count] = test;
    }
}
