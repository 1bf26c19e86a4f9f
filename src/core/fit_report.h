// The report of one completed fit as a value: everything the writers show of it (the
// screen and printed results report, the additional statistics, the effect
// modification section, the results table, the text and SVG forest plots). It is built
// once after the fit (building/fit_report.cpp), where every statistic and P-value is
// computed, and handed to each writer read-only; the writers only format it.
#pragma once

#include <string>

#include "core/config.h"
#include "core/effect_figures.h"
#include "core/exact_figures.h"
#include "core/extended_figures.h"
#include "core/state.h"

// Figures of one coefficient, or of a sum of coefficients. A variance that is not
// positive leaves the standard error undefined; Z, P and the two limits depend on it
// and are undefined too.
struct ParameterFigures {
    Real coefficient;
    bool defined;        // the variance is positive and finite
    Real standardError;
    Real zScore;
    Real pValue;         // two-sided, as the results report prints it
    double fullPValue;   // two-sided normal tail to full precision, also beyond |Z| = 5
    Real oddsRatio;
    Real lower;          // lower confidence limit of the odds ratio
    Real upper;          // upper confidence limit of the odds ratio
};

// One parameter of the fit: its labels as the model gave them and its figures.
struct ReportedParameter {
    std::string label;         // the term's label
    std::string cutpoint;      // the second label (the category of a factor)
    std::string category;      // the text of its factor category; "" = none
    int role;                  // roleBaseline, rolePreceding, roleInteraction or 0
    bool diverging;            // its estimate runs off (the separation check)
    ParameterFigures figures;
};

// Figures of the fit as a whole.
struct ResultsSummary {
    Real logLikelihood;          // last cycle
    Real scoreStatistic;         // cycle 1
    int cycles;                  // cycles run
    int degreesOfFreedom;        // parameters tested by the global tests
    Real likelihoodRatio;        // 2 (LL - LL of cycle 1)
    double scoreP;               // chi-square upper tails of the two global tests; -1
    double likelihoodRatioP;     // where the tail has no value (no degree of freedom)
    Real additionRatio;          // LR less the previous reported LR
    int additionDegrees;         // parameters added since the previous reported fit
    double additionP;            // the test of the added terms
    bool additionTested;         // both fits of the addition test saw the same records
    bool addedTermsDiverge;      // an added term's estimates run off
    int previousRecords;         // records of the previous reported fit
    bool additionScored;         // the score test of the added terms has a value
    Real additionScore;          // U' I^-1 U of the bigger model at the smaller one's estimates
    double additionScoreP;
    Real elapsedSeconds;
    bool converged;              // false when the cycle limit was reached
};

// ---- The rows of the forest plots ----

// Where a figure goes: on the axis, beyond its left end (0, the exponential's lower
// bound), beyond its right end ("ND", the overflow value), or nowhere (no limit shown).
// Beyond an end of the axis means beyond what onLogAxis holds.
enum class AxisPlace { on, below, above, none };

struct ForestFigure {
    std::string text;   // as the results table prints it, without the leading blanks
    double value;       // the printed value
    AxisPlace place;
};

struct ForestRow {
    std::string label;          // the parameter's label
    std::string category;       // the text of its factor category, UTF-8 as imported; "" = none
    bool diverging;             // its estimate runs off: no odds ratio, no limits
    ForestFigure oddsRatio;
    ForestFigure lower;
    ForestFigure upper;
};

struct ForestPlot {
    int rowCount;
    ForestRow rows[maxFitParameters + 1];   // 1..rowCount
    int confidenceLevel;                    // 90, 95 or 99
};

// The odds ratios of the limits of the additional statistics (their exponentials,
// bounded), in the places of the limits they belong to.
struct ProfileOdds {
    Real lower;
    Real upper;
};

struct ExtendedOdds {
    ProfileOdds limits[maxFitParameters + 1];        // of the ordinary profile limits
    Real firthOddsRatio[maxFitParameters + 1];       // of the Firth coefficients
    ProfileOdds firthLimits[maxFitParameters + 1];   // of the Firth profile limits
};

// Akaike's and Schwarz's criteria of the fit: -2 LL + 2k and -2 LL + k log n, k the
// parameters (the constant included), n the records or, for a conditional fit, the
// informative matched sets.
struct FitCriteria {
    Real aic;
    Real bic;
    int n;               // 0: no BIC
    int parameters;      // k
};

struct FitReport {
    int parameterCount;                               // with the constant of the unconditional method
    ReportedParameter parameters[maxFitParameters + 1];   // 1..parameterCount
    ResultsSummary summary;
    bool termDiverging[maxTerms + 1];                 // a term whose estimates run off
    bool constantDiverging;                           // unconditional: the constant runs off

    bool extended;                                    // the additional statistics were computed
    ExtendedFigures extendedFigures;
    ExtendedOdds extendedOdds;
    LevelOddsTable levels;
    ParameterFigures levelFigures[maxLevelRows + 1];  // levels.rows[i] in the results table's columns
    TrendTable trends;
    ParameterFigures trendFigures[maxTerms + 1];      // trends.tests[i]'s odds ratio per category
    int trendTermDegrees[maxTerms + 1][maxTerms + 1]; // [i][t]: term t's share of the departure
                                                      // degrees of freedom of trends.tests[i]

    ForestPlot plot;

    bool exact;                                       // exact conditional inference was asked for
    int exactCount;                                   // the model's parameters, the constant not counted
    ExactFigures exactFigures[maxFitParameters + 1];  // 1..exactCount
    int exactLevel;                                   // confidence level of the exact limits, percent
    FitCriteria criteria;
};
