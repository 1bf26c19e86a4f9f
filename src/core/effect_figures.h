// The figures of effect modification as the estimation routines leave them and the
// report writes them: odds ratios from sums of coefficients, the odds ratios within
// levels of the interaction terms, and the tests for trend of the factors.
#pragma once

#include <string>

#include "core/config.h"
#include "core/state.h"

// An odds ratio from a linear combination a'b of the coefficients of the last fit, with
// the variance a'Va from its covariance matrix (covariances included).
struct CombinedOddsRatio {
    Real logOdds;         // a'b
    bool defined;         // a'Va is positive and finite, so the limits exist
    Real standardError;   // sqrt(a'Va)
    Real oddsRatio;       // boundedExp(a'b)
    Real lower;           // limits at the chosen confidence level (the overflow value
    Real upper;           // of boundedExp where the exponent is beyond its bound)
};

// One row of odds ratios within levels.
struct LevelOddsRow {
    int term;            // the interaction term
    int group;           // 1; 2 for the rows of the second variable of a single x single term
    int exposure;        // variable whose odds ratio per unit is given; 0 for a combination
    int modifier;        // variable whose level or value the row belongs to
    int level;           // category of the modifier (of the first factor for a combination);
                         // the percentile (25, 50, 75) for a single x single term
    int secondLevel;     // combination: category of the second factor; else 0
    Real at;             // single x single: the modifier's value at that percentile
    bool reference;      // the combination of both reference levels (odds ratio 1)
    std::string label;   // which level or value the row belongs to
    CombinedOddsRatio figures;
};

// The rows of every interaction term of the model, in term order.
constexpr int maxLevelRows = 6 * maxParameters;
struct LevelOddsTable {
    int rowCount;
    LevelOddsRow rows[maxLevelRows + 1];   // 1-based
};

// The test for trend of one factor.
struct TrendTest {
    int variable;                  // the factor
    int categories;                // its trend variable holds 0..categories-1
    int parameter;                 // the trend variable's parameter in the refit
    bool fitted;                   // the refit completed (no singular matrix)
    bool converged;                // the refit stopped before the cycle limit
    int cycles;
    Real logLikelihood;            // maximised log-likelihood of the trend model
    CombinedOddsRatio perCategory; // coefficient of the trend variable, odds ratio per category
    Real zScore;
    Real pValue;                   // two-sided Wald P-value
    Real departure;                // 2 (LL of the fitted model - LL of the trend model)
    int departureDegrees;          // parameters of the fitted model less those of the trend model
    Real departurePValue;          // chi-square upper tail; -1 with no degree of freedom
};

// The tests for trend of the factors of the model, in term order.
struct TrendTable {
    int count;
    TrendTest tests[maxTerms + 1];   // 1-based
};
