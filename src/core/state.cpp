// The process-wide analysis state and its reset.
#include "core/state.h"

#include <cstring>

// Holds the one analysis record shared by the whole program and returns it to its state without a
// dataset. The first reset also sets the run's defaults and builds the coding tables; later resets
// leave those and the page count alone, so they carry over to the next dataset.
AnalysisState state;

void buildCodingTables()
{
    // Row c is the pattern of category c: category 3 gets 0 1 0 in the first baseline columns and
    // 1 1 0 in the preceding ones, category 1 all zeros.
    for (int c = 1; c <= maxCutpoints; ++c) {
        for (int f = 1; f < maxCutpoints; ++f) {
            state.baselineTable[c][f] = (c - f == 1) ? 1 : 0;
            state.precedingTable[c][f] = (c - f >= 1) ? 1 : 0;
        }
        state.baselineTable[c][maxCutpoints] = 0;
        state.precedingTable[c][maxCutpoints] = 0;
    }
}

void resetAnalysisState(bool firstTime)
{
    if (firstTime) {
        state.pageNumber = 0;
        state.confidenceLevel = 95;
        // The quantile belongs to the level above, so the two must change together.
        state.confidenceZ = 1.96;
        state.inversionTolerance = 0.000001;
        state.convergenceCriterion = 0.00001;
        state.maxIterations = 15;
        state.lastFitFailed = false;
        buildCodingTables();
    }
    // Old names stay in variableNames, but with a count of 0 variableNameOrNone returns empty text
    // for every v.
    state.variableCount = 0;
    state.termCount = 0;
    state.parameterCount = 0;
    state.matchedSetVariable = 0;
    state.setCodeRecords = 0;
    state.outcomeVariable = 0;
    state.restrictionVariable = 0;
    state.restrictionValue = 0.0;
    state.relation = 0;   // no operand is shown for a selection of records no longer loaded
    state.destinationName.clear();
    state.title.clear();
    state.dictionaryFileName.clear();
    state.analysisMethod = methodUnconditional;
    clearTermArrays();
    std::memset(state.missingValue, 0, sizeof state.missingValue);
    std::memset(state.valueLabels, 0, sizeof state.valueLabels);
    std::memset(state.categoryCount, 0, sizeof state.categoryCount);
    std::memset(state.cutpoints, 0, sizeof state.cutpoints);
    std::memset(state.codingScheme, 0, sizeof state.codingScheme);
}

void clearTermArrays()
{
    std::memset(state.termFirstVariable, 0, sizeof state.termFirstVariable);
    std::memset(state.termSecondVariable, 0, sizeof state.termSecondVariable);
    std::memset(state.termKind, 0, sizeof state.termKind);
    state.termCount = 0;
}

std::string variableNameOrNone(int v)
{
    if (v < 1 || v > state.variableCount || v > maxVariables) return "";
    return state.variableNames[v];
}

std::string relationSymbol(char code, const char* other)
{
    // The 0 left by a reset matches no case and yields other, which must not be null.
    switch (code) {
    case '1': return "=";
    case '2': return "<>";
    case '3': return ">=";
    case '4': return "<=";
    case '5': return "<";
    case '6': return ">";
    default: return other;
    }
}
