// trendTest(problem, v, matchedSetVariable, fittedLogLikelihood, z, out): the test for a
// linear trend over the categories of factor v, by a fit of the trend model on the
// records of the fitted one.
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
// records in the same order, so matched sets keep their preparation. The trend model is
// a model value of its own (trendModelOf: v scored 0..k-1 and counted as a variable
// without design variables); the data and the fitted model are not touched.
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
#include "estimation/effect_modification.h"
#include "estimation/estimation.h"
#include "estimation/tails.h"
#include "model/model.h"

bool trendTest(const FitProblem& problem, int v, int matchedSetVariable, Real fittedLogLikelihood, Real z,
               TrendTest& out)
{
    const FitModel& fitted = problem.model;
    int own = modelMainEffectTerm(fitted, v);
    if (own == 0 || fitted.termKind[own] != termFactor || fitted.categoryCount[v] < 2) return false;
    if (v == problem.records.outcome || v == matchedSetVariable) return false;

    TrendTest t{};
    t.variable = v;
    t.categories = fitted.categoryCount[v];
    FitProblem trend = problem;
    trend.model = trendModelOf(fitted, v);
    t.parameter = modelTermFirstParameter(trend.model, own);

    FitResult result = fit(trend);
    t.fitted = !result.singular;
    t.cycles = result.cycles;
    t.converged = std::uint16_t(result.cycles) != std::uint16_t(problem.options.maxIterations);
    if (t.fitted) {
        Real a[maxFitParameters + 1] = {};
        a[t.parameter] = Real(1.0);
        t.logLikelihood = result.logLikelihood;
        t.perCategory = combinedOddsRatio(a, result.parameters, result.coefficients, result.covariance, z);
        if (t.perCategory.defined) {
            t.zScore = t.perCategory.logOdds / t.perCategory.standardError;
            t.pValue = Real(2) * Real(normalTailProbability(toDouble(t.zScore)));
        }
        t.departureDegrees = fitted.fitParameters() - result.parameters;
        // With two categories the trend model is the fitted model itself; the two fits'
        // last log-likelihoods differ only by their stopping points.
        t.departure = t.departureDegrees == 0 ? Real(0.0) : Real(2) * (fittedLogLikelihood - result.logLikelihood);
        t.departurePValue = Real(chiSquareTailProbability(toDouble(t.departure), t.departureDegrees));
    }
    out = t;
    return true;
}

int trendDepartureDegrees(const FitModel& model, int v, int t)
{
    int a = model.termFirstVariable[t], b = model.termSecondVariable[t];
    if (a != v && b != v) return 0;
    // In the trend model v is one variable; any other factor of the term keeps its
    // design variables.
    int trendWidth = 1;
    if (b != 0 && a != b) {
        int other = a == v ? b : a;
        if (model.categoryCount[other] != 0) trendWidth = int(model.categoryCount[other]) - 1;
    }
    return modelTermParameters(model, t) - trendWidth;
}

void trendTests(const FitProblem& problem, int matchedSetVariable, Real fittedLogLikelihood, Real z,
                TrendTable& table)
{
    const FitModel& model = problem.model;
    table.count = 0;
    for (int t = 1; t <= model.termCount && t <= maxTerms; ++t) {
        if (model.termKind[t] != termFactor || model.termSecondVariable[t] != 0) continue;
        int v = model.termFirstVariable[t];
        if (modelMainEffectTerm(model, v) != t) continue;   // the same factor twice is tested once
        // Two categories: the score is the one design variable, the trend model the
        // fitted model, and the departure has no degree of freedom.
        if (model.categoryCount[v] < 3) continue;
        TrendTest test;
        if (trendTest(problem, v, matchedSetVariable, fittedLogLikelihood, z, test)) table.tests[++table.count] = test;
    }
}
