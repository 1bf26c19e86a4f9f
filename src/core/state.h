// AnalysisState: every piece of working data of a run, in one process-wide record.
//
// Arrays are 1-based like everything the user sees: element 0 is unused, so a table of
// N entries is declared with N + 1. Text fields are std::string, bounded where they are
// entered (names 8, file names 45, title 80).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/fit_values.h"
#include "core/work_tables.h"


struct AnalysisState {
    // Temporary exit
    std::uintptr_t heapTop;              // top of the program's memory at start-up

    // Console settings
    std::uint16_t insertCursorShape;     // cursor shape in insert mode (start/end scan line)
    std::uint16_t normalCursorShape;     // cursor shape otherwise; restored at exit
    bool colourDisplay;                  // false on a monochrome display
    std::uint8_t attributeMap[256];      // requested attribute -> attribute used
    std::uint8_t screenRows;             // 25 or 43
    std::uint16_t startupTextMode;       // text mode found at start-up

    // Dataset and run counts
    std::uint16_t variableCount;         // variables per record, 4..maxVariables; 0 = none
    std::uint16_t termCount;             // terms of the current model; 0 = no model
    std::uint16_t parameterCount;        // parameters of the current model
    RecordCount recordCount;             // active records: rows 1..recordCount
    RecordCount setCount;                // matched sets of the last set preparation
    RecordCount setCodeRecords;          // records left out of the last fit: set code missing
    std::int16_t maxIterations;          // cycle limit, default 15 (compared unsigned)
    std::uint16_t rowBytes;              // bytes of one data row
    RecordCount recordCapacity;          // rows allocated for the current dataset
    std::int16_t analysisMethod;         // methodConditional or methodUnconditional
    std::int16_t confidenceLevel;        // 90, 95 or 99
    std::int16_t previousParameterCount; // parameters of the previous reported fit
    RecordCount previousRecordCount;     // records of the previous reported fit
    std::int16_t previousTermCount;      // terms before the last extension of the model
    std::uint16_t pageNumber;            // report pages started since program start
    std::string title;                   // dataset title, up to 80 characters

    // Dictionary arrays and model buffers
    Cell cutpoints[maxCutpoints + 1][maxVariables + 1];     // [k][v], k = 1..maxCutpoints
    std::string parameterCutpointLabel[maxFitParameters + 1];  // second label of a parameter
    std::string parameterLabel[maxFitParameters + 1];          // label of a parameter
    std::string parameterValueLabel[maxFitParameters + 1];     // its category's text; "" = none
    Cell designBlock[designBlockRows + 1][maxFitParameters + 1];  // design rows of a block
    std::uint8_t baselineTable[maxCutpoints + 1][maxCutpoints + 1];   // [category][design variable]
    std::uint8_t precedingTable[maxCutpoints + 1][maxCutpoints + 1];  // [category][design variable]
    // The current fit's covariance and estimates, as the fit returned them (at working
    // precision: a Cell, a float in braxel87, would lose the printed decimals of
    // ill-conditioned fits).
    Real covariance[maxPacked + 1];                         // packed covariance of the fit
    Real coefficients[maxFitParameters + 1];                // estimates of the last fit
    Real previousCoefficients[maxFitParameters + 1];        // estimates of the previous reported fit

    // Data matrix handles (allocated per dataset)
    RecordCount* setSizes;               // records in set s, s = 1..setCount
    SetCaseCount* setCases;              // cases in set s
    Cell** rows;                         // rows[r][v], r = 1..recordCapacity, v = 1..variableCount
    RecordCount* recordNumbers;          // the record of the data file row r holds; moves with its row
    std::uint32_t recordMoves;           // changes when records are loaded or rows move: what was
                                         // worked out from the rows before a change is void

    // Per-variable dictionary fields, indexed 1..variableCount
    std::uint8_t codingScheme[maxVariables + 1];    // 1 = baseline, 2 = preceding
    std::uint8_t categoryCount[maxVariables + 1];   // 0 = no design variables, else 1..maxCutpoints
    Cell missingValue[maxVariables + 1];            // missing-value code; 0 = none
    std::string variableNames[maxVariables + 1];    // up to 8 characters
    // The text of value c (1..maxCategories) of an imported text factor, from the
    // dataset's values file; "" = none. Shown for a category that holds that value alone.
    char valueLabels[maxVariables + 1][maxCategories + 1][maxValueLabelBytes + 1];

    // File names and report state
    std::string dictionaryFileName;      // last dictionary file named in a dialogue
    std::string destinationName;         // "PRN", "CON" or a file name
    std::string dataFileName;            // the data file of the current dataset

    // Scalar reals
    Real initialLogLikelihood;           // log-likelihood of cycle 1
    Real confidenceZ;                    // normal quantile of confidenceLevel
    Real previousLikelihoodRatio;        // LR statistic of the previous reported fit
    Real convergenceCriterion;           // default 0.00001
    Real inversionTolerance;             // default 0.000001

    // Remaining members
    std::FILE* reportStream;             // open only while one report is written
    std::int16_t matchedSetVariable;     // variable identifying the matched sets; 0 = none
    std::int16_t outcomeVariable;        // outcome variable (0/1); 0 = not chosen
    std::uint8_t termFirstVariable[maxTerms + 1];   // first variable of each term
    std::uint8_t termSecondVariable[maxTerms + 1];  // second variable of an interaction; 0 = none
    std::uint8_t termKind[maxTerms + 1];            // TermKind of each term
    bool extendingModel;                 // the model being entered extends the current one
    bool lastFitFailed;                  // the last fit ended without estimates (no covariance)
    bool additionUntested;               // the added terms' test has no fit of the same records
    std::uint8_t parameterRole[maxFitParameters + 1];  // role* of model/model.h
    std::int16_t restrictionVariable;    // variable of the case-selection rule; 0 = none
    Cell restrictionValue;               // comparison value of the rule
    char relation;                       // relation code '1'..'6'
    bool extendedReport;                 // --extended: additional statistics after each results report
    bool exactReport;                    // --exact: exact conditional inference after each results report
    std::uint32_t exactMemoryMiB;        // --exact-memory: cap of one enumeration; 0 = half the free memory
};

extern AnalysisState state;

// Puts the record into its no-dataset state; firstTime also sets the run's defaults.
void resetAnalysisState(bool firstTime);
// The symbol of the relation code of a case selection ('1' "=", '2' "<>", '3' ">=",
// '4' "<=", '5' "<", '6' ">"), or other for any other code.
std::string relationSymbol(char code, const char* other);
// The name of variable v of the dataset, or an empty text when v names none.
std::string variableNameOrNone(int v);
// Empties the term arrays of the model: no terms, no variables, no kinds.
void clearTermArrays();
// Fills baselineTable and precedingTable.
void buildCodingTables();

// The cell of variable v in data row r (both 1-based). A row is allocated with
// variableCount + 1 cells so that cell v is rows[r][v]; cell 0 is never used, and the
// rowBytes of a record are the cells 1..variableCount.
inline Cell& cellAt(int r, int v) { return state.rows[r][v]; }

// Copies the contents of row from into row to, and its record number; row handles
// never move.
inline void copyRow(int to, int from)
{
    std::memcpy(&state.rows[to][1], &state.rows[from][1], state.rowBytes);
    state.recordNumbers[to] = state.recordNumbers[from];
}

// Rows 1..count hold records 1..count of the data file, in the file's order.
inline void numberRecordsInFileOrder(int count)
{
    ++state.recordMoves;
    for (int r = 1; r <= count; ++r) state.recordNumbers[r] = RecordCount(r);
}
