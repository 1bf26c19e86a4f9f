// Figures an epidemiologist reports beside the coefficients of a fit: the odds ratio of
// a variable within each level (or at chosen values) of a variable it interacts with,
// and the test for a linear trend over the categories of each factor. They are computed
// from the last fit (coefficients and covariance) and, for the trend, from a refit of
// the same records; nothing here writes to the screen or the report.
#pragma once

#include <string>

#include "core/config.h"
#include "core/effect_figures.h"
#include "core/fit_values.h"
#include "model/model.h"

// a holds one weight per parameter 1..p of the fit (1-based), whose coefficients and
// packed covariance are given; limits at z.
CombinedOddsRatio combinedOddsRatio(const Real* a, int p, const Real* coefficients, const Real* covariance, Real z);

// The percent-th percentile (0..100) of variable v over the records, by
// linear interpolation between order statistics: with the n values sorted ascending,
// h = (n - 1) percent / 100 and the value x[floor h] + (h - floor h)(x[floor h + 1] -
// x[floor h]). 0 when there are no records.
Real recordPercentile(const FitRecords& records, int v, int percent);

// Rows for every interaction term of the model, in term order: a single variable X with
// a factor F gives the odds ratio of X per unit in each category of F; two factors give
// each combination of categories against both reference categories; two single
// variables X*Z give X per unit at the 25th, 50th and 75th percentiles of Z, then Z
// per unit at those of X.
// The fit is that of the problem; names are the variables' names (labels of the rows);
// limits at z.
void levelOddsRatios(LevelOddsTable& table, const FitProblem& problem, const FitResult& fit,
                     const std::string* names, Real z);

// Refits the model with the design variables of factor v, in every term that holds it,
// replaced by one variable holding its category number less one (0..k-1), and tests
// that model against the fitted one, whose maximised log-likelihood is
// fittedLogLikelihood. In a model where v interacts, the trend is the slope at the first
// category of each factor and at 0 of each single variable it interacts with. The
// trend model is another model value fitted to the same records; limits at z. False
// when v is not a factor with a term of its own and at least two categories, or is the
// outcome or the matched-set variable (matchedSetVariable, 0 for none).
bool trendTest(const FitProblem& problem, int v, int matchedSetVariable, Real fittedLogLikelihood, Real z,
               TrendTest& out);

// The degrees of freedom term t of the fitted model adds to the departure from linear
// trend of factor v: its parameters less those it keeps in the trend model (k - 2 for
// v's own term; 0 for a term without v). They add up to departureDegrees.
int trendDepartureDegrees(const FitModel& model, int v, int t);

// The test for every factor of the model that has a term of its own and at least three
// categories, in term order (with two, the trend is the factor's own coefficient).
void trendTests(const FitProblem& problem, int matchedSetVariable, Real fittedLogLikelihood, Real z,
                TrendTable& table);
