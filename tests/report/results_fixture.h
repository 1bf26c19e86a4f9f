// Fixtures of the results report tests: a fitted model set straight into the state, and
// the report of the file destination read back.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "building/building.h"
#include "core/state.h"
#include "report/report.h"
#include "support/dataset.h"
#include "support/files.h"
#include "support/keys.h"

struct FixtureParameter {
    const char* cutpointLabel;
    const char* label;
    int role;
    double coefficient;
    double variance;   // diagonal element of the covariance matrix
};

inline void setParameters(const std::vector<FixtureParameter>& parameters)
{
    state.parameterCount = std::uint16_t(parameters.size());
    for (int p = 1; p <= int(parameters.size()); ++p) {
        const FixtureParameter& f = parameters[p - 1];
        state.parameterCutpointLabel[p] = f.cutpointLabel;
        state.parameterLabel[p] = f.label;
        state.parameterRole[p] = std::uint8_t(f.role);
        state.coefficients[p] = Cell(f.coefficient);
        state.covariance[packedIndex(p, p)] = Cell(f.variance);
        // Off-diagonal elements are not read by the report; fill them to show that.
        for (int j = 1; j < p; ++j) state.covariance[packedIndex(p, j)] = Cell(-7.0);
    }
}

// The unconditional fit of the golden report: 8 parameters and the constant, 189
// records, 5 cycles. Its figures are worked out by hand in results_printed_test.cpp.
inline void loadUnconditionalFixture()
{
    resetAnalysisState(true);
    resetConsoleForTest();
    nameVariables({"LOW", "AGE", "RACE", "SMOKE", "LWT", "PTL", "HT"});
    state.outcomeVariable = 1;
    state.analysisMethod = methodUnconditional;
    state.termCount = 0;
    state.recordCount = 189;
    state.extendingModel = false;
    setParameters({
        {"SINGLE", "AGE", 0, 0.05, 0.0004},
        {"      1.50", "RACE(2)", 1, -1.2, 0.25},
        {"      2.50", "RACE(3)", 1, 3.0, 16.0},
        {"INTER.", "AGE*RACE(2)", 3, 0.3, 0.09},
        {"SINGLE", "SMOKE", 0, 20.0, 0.01},
        {"SINGLE", "LWT", 0, -9.0, 0.01},
        {"      1.00", "PTL(2)", 2, 2.0, 1.0e6},
        {"SINGLE", "HT", 0, 0.7, 0.0},
        {"", "CONSTANT", 0, -0.8473, 0.04},
    });
    state.initialLogLikelihood = Real(-117.336);
    state.previousLikelihoodRatio = Real(0);
    state.previousParameterCount = 0;
    state.pageNumber = 6;   // past the run header of the first page
}

// A conditional fit extended by two terms: SMOKE, then AGEGRP and CHOL*SMOKE added.
inline void loadConditionalFixture()
{
    resetAnalysisState(true);
    resetConsoleForTest();
    nameVariables({"SET", "CASE", "AGEGRP", "SMOKE", "CHOL"});
    state.outcomeVariable = 2;
    state.matchedSetVariable = 1;
    state.analysisMethod = methodConditional;
    state.recordCount = 400;
    state.termCount = 3;
    state.termFirstVariable[1] = 4;
    state.termFirstVariable[2] = 3;
    state.termFirstVariable[3] = 5;
    state.termSecondVariable[3] = 4;
    state.extendingModel = true;
    state.previousTermCount = 1;
    state.previousParameterCount = 1;
    state.previousLikelihoodRatio = Real(5.0);
    setParameters({
        {"SINGLE", "SMOKE", 0, 0.8, 0.04},
        {"      1.00", "AGEGRP(2)", 1, 0.5, 0.25},
        {"      2.00", "AGEGRP(3)", 1, 1.0, 0.25},
        {"SINGLE", "CHOL*SMOKE", 0, 0.01, 0.0001},
    });
    state.initialLogLikelihood = Real(-50.0);
    state.pageNumber = 6;
}


// A fresh file destination in the test's temporary folder.
inline std::string chooseFileDestination(const std::string& name)
{
    std::string path = freshTestFile("", name);
    state.destinationName = path;
    return path;
}


// Builds the report value of the fit in the state and runs writeResultsReport to a new
// file destination (keeping the fit for the next test of added terms, as a fit does);
// returns the file's text.
inline std::string printedReport(bool resultsOnScreen, std::int32_t startMillis, std::int32_t endMillis,
                                 double logLikelihood, double scoreStatistic, int cycles)
{
    passRunHeader();
    std::string path = chooseFileDestination("results");
    openForReport();
    const FitReport& report = buildFitReport(resultsOnScreen, startMillis, endMillis, Real(logLikelihood),
                                             Real(scoreStatistic), cycles);
    writeResultsReport(report, resultsOnScreen);
    rememberReportedFit(report);
    closeReport();
    std::string text = readWholeFile(path);
    std::remove(path.c_str());
    return text;
}

inline bool hasLine(const std::vector<std::string>& lines, const std::string& wanted)
{
    for (const std::string& l : lines)
        if (l == wanted) return true;
    return false;
}

inline bool hasLineStarting(const std::vector<std::string>& lines, const std::string& start)
{
    for (const std::string& l : lines)
        if (l.compare(0, start.size(), start) == 0) return true;
    return false;
}
