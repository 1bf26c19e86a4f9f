// The values of the crude and stratified odds ratios of the descriptive statistics: how
// a variable splits the records into exposed and unexposed ones, how they are
// stratified, the two-by-two counts and the figures computed from them. Estimation
// computes the figures from the records and these splits; the descriptive statistics
// and the results table only show them.
#pragma once

#include <string>

#include "core/config.h"
#include "core/state.h"

// Counts of one two-by-two table (doubles: the products of large counts stay exact).
struct TwoByTwo {
    double a = 0;   // exposed cases
    double b = 0;   // exposed controls
    double c = 0;   // unexposed cases
    double d = 0;   // unexposed controls
    double total() const { return a + b + c + d; }
    double cases() const { return a + c; }
    double controls() const { return b + d; }
};

// Which records of a variable's column are exposed: a single variable exposed at 1 and
// unexposed at 0; a factor exposed in one category and unexposed in its reference.
// Every other record (another value or category, or the missing-value code) is left out.
struct ExposureSplit {
    int variable = 0;
    int cutpointCount = 0;                               // 0: a single variable
    const Cell (*cutpoints)[maxVariables + 1] = nullptr; // the dictionary's ([k][v])
    int exposed = 2;                                     // categories of a factor
    int reference = 1;
    double missingCode = 0;                              // 0: none
};

// The strata of the records: the categories of a factor, the two values 0 and 1 of a
// single variable, or (matchedSets) the matched sets of the records.
struct StratumSplit {
    bool matchedSets = false;
    int variable = 0;                                    // 0 with matchedSets false: none
    int cutpointCount = 0;                               // 0: a single variable of 0 and 1
    const Cell (*cutpoints)[maxVariables + 1] = nullptr;
    double missingCode = 0;
};

// Strata named in the totals among those without cases or without controls.
constexpr int maxNamedStrata = 6;

// Why the test of homogeneity has no figure.
enum HomogeneityState {
    homogeneityTested,
    homogeneityUndefined,    // no common odds ratio above 0 and finite
    homogeneityOneCase,      // an informative stratum of one case: too sparse for the test
    homogeneityOneStratum,   // fewer than two strata whose exposed cases can vary
};

// The figures of one exposure against its reference. A figure whose flag is false has
// no value (a zero cell, no informative stratum, no discordant pair).
struct TwoByTwoFigures {
    TwoByTwo crude;                  // every record of the comparison, all strata together
    double excluded = 0;             // records left out: other values, missing codes
    bool crudeDefined = false;       // b c > 0 or a d > 0
    double crudeOddsRatio = 0;       // a d / b c; HUGE_VAL when b c = 0
    bool woolfDefined = false;       // no cell 0
    double woolfLower = 0, woolfUpper = 0;

    bool stratified = false;
    int strata = 0;                  // strata holding records of the comparison
    int uninformative = 0;           // ... of them without cases or without controls
    int namedStrata = 0;             // the first of these, by number, 1-based
    int uninformativeStratum[maxNamedStrata + 1] = {};
    int uninformativeRecord[maxNamedStrata + 1] = {};   // a record of each (1-based)
    bool mhDefined = false;          // sum of b c / n > 0
    double mhOddsRatio = 0;
    bool mhLimitsDefined = false;    // both sums of a d / n and b c / n above 0
    double mhLower = 0, mhUpper = 0;
    bool mhTestDefined = false;      // its variance above 0
    double mhChiSquare = 0, mhP = 0;
    int homogeneity = homogeneityUndefined;
    int homogeneityDegrees = 0;
    double homogeneityChiSquare = 0, homogeneityP = 0;

    bool pairs = false;              // every informative stratum one case and one control
    double concordantPairs = 0;
    double caseExposedPairs = 0;     // the case exposed, its control not
    double controlExposedPairs = 0;  // the control exposed, its case not
    bool mcNemarDefined = false;     // a discordant pair
    double mcNemar = 0, mcNemarP = 0;
    double pairOddsRatio = 0;        // caseExposed / controlExposed; HUGE_VAL when 0 below
    double exactLower = 0, exactUpper = 0;   // HUGE_VAL for an upper limit without bound
};

// One row of the odds-ratio tables as the report and the results table show it.
struct TwoByTwoRow {
    std::string variable;            // "SMOKE", "AGEGRP"
    std::string comparison;          // "1 VS 0", "2 VS 1"
    std::string label;               // the exposed category's range or text, or empty
    TwoByTwoFigures figures;
};

// The rows of one call of the descriptive statistics, for the results table.
// Every listed variable a factor of the most categories, each against its reference.
constexpr int maxTwoByTwoRows = maxVariables * (maxCategories - 1);
struct TwoByTwoTable {
    std::string stratification;      // "MATCHED SETS", a variable's name, or empty
    int confidenceLevel = 95;
    int rowCount = 0;
    TwoByTwoRow rows[maxTwoByTwoRows + 1];   // 1-based
};
