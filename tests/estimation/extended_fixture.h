// The datasets of the additional-statistics tests, fitted in memory, and the figures
// of reference/extended/extended.R.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "building/building.h"
#include "core/state.h"
#include "dataset/dataset.h"
#include "estimation/estimation.h"
#include "estimation/extended.h"
#include "model/model.h"
#include "support/dataset.h"

using Figures = std::map<std::string, double>;   // "MODEL KEY [INDEX]" -> value

// Keys each figure by its words before the value: "U1 lower 3 0.52" has four words and gives "U1
// lower 3" -> 0.52, while "U1 c 0.71" has three and gives "U1 c" -> 0.71. A repeated key keeps its
// last value.
inline Figures readFigures(const std::string& name = "figures.txt")
{
    std::ifstream in(std::string(BRAXEL_SOURCE_DIR) + "/tests/estimation/reference/extended/" + name);
    Figures out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        std::string s;
        while (words >> s) w.push_back(s);
        std::string key = w[0] + " " + w[1] + (w.size() == 4 ? " " + w[2] : "");
        out[key] = std::stod(w.back());
    }
    return out;
}

inline std::vector<std::vector<double>> readRecords(const std::string& path) { return readNumberRows(path); }

// Comparing these texts makes two figures agree when they round alike: 0.12336 and 0.12344 both
// print 0.1234.
inline std::string printed(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", x);
    // -0.0000 prints as 0.0000, as the report's fields do.
    return std::string(text) == "-0.0000" ? "0.0000" : text;
}

// The data, terms and fit pass through the global state, so a test calls load, then setTerms, then
// fitAndCompute.
class ExtendedFixture : public testing::Test {
protected:
    void SetUp() override { resetForTest(); }
    void TearDown() override { freeRows(); }

    // A setVariable of 0 means unmatched data and an unconditional fit; any other value is the
    // variable holding the set.
    static void load(const std::vector<std::string>& names, const std::string& file, int outcome, int setVariable)
    {
        std::vector<std::vector<double>> records = readRecords(file);
        makeRecords(names, int(records.size()));
        for (std::size_t r = 0; r < records.size(); ++r) setRecord(int(r + 1), records[r]);
        state.outcomeVariable = std::int16_t(outcome);
        state.matchedSetVariable = std::int16_t(setVariable);
        state.analysisMethod = setVariable != 0 ? methodConditional : methodUnconditional;
        if (setVariable != 0) {
            // These calls take no arguments, so the variables above must be in the state first.
            sortBySet();
            orderWithinSets();
            countSets();
        }
    }

    // The sample data: 1 SET 2 CASE 3 AGEGRP 4 SMOKE 5 WEIGHT 6 CHOL 7 EXPYRS.
    static void loadSample(int setVariable)
    {
        load({"SET", "CASE", "AGEGRP", "SMOKE", "WEIGHT", "CHOL", "EXPYRS"}, "examples/casectl.dat", 2, setVariable);
        // Three cutpoints make four levels and so three parameters; the two of EXPYRS below make
        // three levels and two parameters.
        makeFactor(3, {1.5, 2.5, 3.5}, 1);
        makeFactor(7, {10, 20}, 2);
    }

    // Fits the model in the state; its log-likelihood.
    static Real fit()
    {
        FitResult out = fitSessionModel();
        // EXPECT, since ASSERT cannot be used in a function returning a value; a singular fit is
        // reported and the test runs on.
        EXPECT_FALSE(out.singular);
        return out.logLikelihood;
    }

    static ExtendedFigures fitAndCompute()
    {
        Real ll = fit();
        static ExtendedFigures x;
        // The multiplier comes from the confidence level, not from the state's confidenceZ, so a
        // test must set the level before this call.
        computeExtendedFigures(x, sessionProblem(), sessionFit(), ll, exactConfidenceZ(state.confidenceLevel));
        return x;
    }
};
