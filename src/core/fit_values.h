// The values a fit is made of: the records it is fitted on, the model, the options of
// the cycles, and what the fit returns. Estimation takes the first three as arguments
// and hands back the fourth; it keeps nothing of its own between calls. A refit is
// another call with another model value (a term left out, a factor scored 0..k-1), never
// a change of the session's model or of its data.
//
// Who owns what. The session (`state`) owns the dataset, the dictionary, the current
// model and the options; sessionRecords, sessionModel and sessionOptions take a value
// of each from it. building/ asks for the fit and stores its result as the session's
// current one; estimation reads only what it is handed.
#pragma once

#include <cstdint>

#include "core/config.h"
#include "core/work_tables.h"

// The analysis method (state.analysisMethod, FitModel::method): conditional on matched
// sets, or unconditional.
constexpr std::int16_t methodConditional = 1;
constexpr std::int16_t methodUnconditional = 2;

// Records 1..count of a data matrix (rows[r][v], v = 1..), the column of the 0/1
// outcome, and for the conditional method the matched sets: records ordered by set,
// set s holding setSizes[s] records of which setCases[s] are cases, s = 1..setCount.
struct FitRecords {
    Cell* const* rows = nullptr;
    int count = 0;
    int outcome = 0;
    int setCount = 0;
    const RecordCount* setSizes = nullptr;
    const SetCaseCount* setCases = nullptr;
    const RecordCount* numbers = nullptr;   // the data file's record of row r; nullptr: r itself
    // The smallest and largest value of each variable (1-based) over rows 1..count, when
    // measured before the fit; a variable not measured has low above high. nullptr: none.
    const double* low = nullptr;
    const double* high = nullptr;
    Cell cell(int r, int v) const { return rows[r][v]; }
    bool isCase(int r) const { return toDouble(rows[r][outcome]) == 1.0; }
    long recordNumber(int r) const { return numbers ? long(numbers[r]) : long(r); }
};

// The model: its terms and how each makes its design columns. The per-variable tables
// are the dictionary's as the model uses them; scoredVariable names a factor whose
// design columns are replaced by one column, its category number less one (the trend
// model of that factor), or 0.
struct FitModel {
    std::int16_t method = methodUnconditional;
    int termCount = 0;
    std::uint8_t termFirstVariable[maxTerms + 1] = {};
    std::uint8_t termSecondVariable[maxTerms + 1] = {};
    std::uint8_t termKind[maxTerms + 1] = {};
    int parameterCount = 0;                          // the model's, the constant not counted
    std::uint8_t categoryCount[maxVariables + 1] = {};
    std::uint8_t codingScheme[maxVariables + 1] = {};
    int scoredVariable = 0;
    // The dictionary's cutpoints ([k][v]) and the coding tables ([category][design
    // variable]), which the session keeps for the run.
    const Cell (*cutpoints)[maxVariables + 1] = nullptr;
    const std::uint8_t (*baselineTable)[11] = nullptr;
    const std::uint8_t (*precedingTable)[11] = nullptr;
    bool conditional() const { return method == methodConditional; }
    // Parameters of a fit of the model: the constant of the unconditional method added.
    int fitParameters() const { return conditional() ? parameterCount : parameterCount + 1; }
};

// How the cycles run. stopWanted, when set, is asked between cycles and now and then
// within a long one; true abandons the fit.
struct FitOptions {
    int maxIterations = 15;              // compared unsigned, as the stored setting
    Real convergenceCriterion = Real(0.00001);
    Real inversionTolerance = Real(0.000001);
    bool (*stopWanted)() = nullptr;
};

// Why an unconditional fit has no cycle to run.
enum FitDataProblem { dataUsable = 0, dataNoRecords, dataNoCases, dataNoControls };

// What one fit returns. The coefficients of the unconditional method end with the
// constant (parameter fitParameters()); covariance holds the inverse of the information
// only when the fit completed; information holds the work matrix of the last cycle (the
// inverse once inverted), as the cycles left it.
struct FitResult {
    int parameters = 0;                  // the constant of the unconditional method included
    Real coefficients[maxFitParameters + 1] = {};
    Real covariance[maxPacked + 1] = {};
    Real information[maxPacked + 1] = {};
    Real initialLogLikelihood = Real(0.0);   // of cycle 1
    Real logLikelihood = Real(0.0);          // of the last cycle
    Real scoreStatistic = Real(0.0);         // of cycle 1
    int cycles = 0;
    bool singular = false;               // the information matrix could not be inverted
    bool abandoned = false;              // stopped on request between or within cycles
    int inversionStatus = 0;             // status of the last inversion (0 when completed)
    int dataProblem = dataUsable;        // unconditional: why no cycle ran
    int dependentParameter = 0;          // singular: the first parameter dependent on those before it
};

// What a statistic of a fit is handed: the problem the fit solved.
struct FitProblem {
    FitRecords records;
    FitModel model;
    FitOptions options;
};

// The session's active records (1..recordCount, the sets of the last preparation).
FitRecords sessionRecords();
// The session's fit options.
FitOptions sessionOptions();
// The session's current fit: its coefficients and covariance, the parameters with the
// constant of the unconditional method (the information work matrix is not kept).
FitResult sessionFit();
