// The results report's shared pieces: the figures of one parameter, the summary of the
// fit, the row texts both layouts share and the writers of the three parts.
#pragma once

#include <cstdint>
#include <string>

#include "core/config.h"

// Where a piece of the report goes: straight to the console (screen layout) or to the
// report stream (printed layout).
enum class ResultsSink { console, stream };

void emitText(ResultsSink sink, const std::string& text);
void emitEndLine(ResultsSink sink);

// Figures of parameter p. A variance on the diagonal that is not positive leaves the
// standard error undefined; Z, P and the two limits depend on it and are undefined too.
struct ParameterFigures {
    Real coefficient;
    bool defined;        // the variance on the diagonal is positive and finite
    Real standardError;
    Real zScore;
    Real pValue;         // two-sided
    Real oddsRatio;
    Real lower;          // lower confidence limit of the odds ratio
    Real upper;          // upper confidence limit of the odds ratio
};

ParameterFigures parameterFigures(int p);

// Figures of the fit as a whole.
struct ResultsSummary {
    Real logLikelihood;          // last cycle
    Real scoreStatistic;         // cycle 1
    int cycles;                  // cycles run
    int degreesOfFreedom;        // parameters tested by the global tests
    Real likelihoodRatio;        // 2 (LL - LL of cycle 1)
    Real additionRatio;          // LR less the previous reported LR
    int additionDegrees;         // parameters added since the previous reported fit
    bool additionTested;         // both fits of the addition test saw the same records
    int previousRecords;         // records of the previous reported fit
    Real elapsedSeconds;
    bool converged;              // false when the cycle limit was reached
};

ResultsSummary summariseResults(std::int32_t startMillis, std::int32_t endMillis, Real logLikelihood,
                                Real scoreStatistic, int cycles);

// Shown in place of a figure that the covariance matrix leaves undefined.
extern const char undefinedMark[];

// Level label T(12), term label T(18), coefficient, SE, Z and P, each F(12,4).
std::string coefficientColumns(int p, const ParameterFigures& f);
// O.R., LOWER, UPPER and REF.CATEG. of parameter p.
std::string oddsRatioColumns(int p, const ParameterFigures& f);
// The program title line that opens the first screen.
extern const char reportProgramTitle[];

// An odds ratio: scientific below 0.001 or above 99999999.999, else fixed-point; a limit
// as well, except the overflow value of the bounded exponential, which shows "ND".
std::string oddsRatioText(Real value);
std::string oddsLimitText(Real value);

// The first two screens' contents on a cleared screen (the estimates of every parameter;
// the odds ratios of the tested ones), a page of either table (parameters first..last
// under the table's headings), and all screens with their MORE boxes.
void writeEstimatesTable();
void writeOddsRatioTable(const ResultsSummary& s);
void writeEstimatesTable(int first, int last);
void writeOddsRatioTable(int first, int last);
void writeResultsScreens(const ResultsSummary& s);
// The log-likelihoods, the tests and the criteria block, the same in both layouts.
void writeClosingSection(ResultsSink sink, const ResultsSummary& s);
// The 129-column table after a page header, and the closing section, to the stream.
void writePrintedResults(const ResultsSummary& s);
