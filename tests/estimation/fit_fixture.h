// Datasets in memory for the estimation tests: rows allocated here (variableCount + 1
// cells each, 1-based), matched sets counted from consecutive keys, terms set directly.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "control/state.h"
#include "estimation/contributions.h"
#include "estimation/estimation.h"
#include "model/model.h"
#include "support/keys.h"

class FitFixture : public testing::Test {
protected:
    std::vector<std::vector<Cell>> storage;
    std::vector<Cell*> rowTable;
    std::vector<std::uint16_t> sizes;
    std::vector<std::int16_t> cases;

    void SetUp() override
    {
        resetAnalysisState(true);
        resetConsoleForTest();
        state.destinationName = "CON";
    }

    void TearDown() override
    {
        state.rows = nullptr;
        state.setSizes = nullptr;
        state.setCases = nullptr;
    }

    // Names the variables and allocates the records (values given row by row).
    void makeDataset(const std::vector<std::string>& names, const std::vector<std::vector<double>>& records)
    {
        state.variableCount = std::uint16_t(names.size());
        for (std::size_t v = 0; v < names.size(); ++v) state.variableNames[v + 1] = names[v];
        storage.assign(records.size() + 1, std::vector<Cell>(names.size() + 1, Cell(0.0)));
        rowTable.assign(records.size() + 1, nullptr);
        for (std::size_t r = 1; r <= records.size(); ++r) {
            rowTable[r] = storage[r].data();
            for (std::size_t v = 0; v < names.size() && v < records[r - 1].size(); ++v)
                storage[r][v + 1] = Cell(records[r - 1][v]);
        }
        state.rows = rowTable.data();
        state.recordCount = std::uint16_t(records.size());
        state.recordCapacity = std::uint16_t(records.size());
        state.rowBytes = std::uint16_t(names.size() * sizeof(Cell));
    }

    static std::vector<std::vector<double>> readRecords(const std::string& file)
    {
        std::ifstream in(std::string(BRAXEL_SOURCE_DIR) + "/tests/estimation/reference/" + file);
        EXPECT_TRUE(in.good()) << file;
        std::vector<std::vector<double>> out;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::vector<double> rec;
            double x;
            while (words >> x) rec.push_back(x);
            if (!rec.empty()) out.push_back(rec);
        }
        return out;
    }

    // Counts the matched sets of records already ordered by the key of variable v.
    void countSetsOf(int v)
    {
        sizes.assign(std::size_t(state.recordCount) + 1, 0);
        cases.assign(std::size_t(state.recordCount) + 1, 0);
        int s = 0;
        for (int r = 1; r <= state.recordCount; ++r) {
            if (r == 1 || toDouble(cellAt(r, v)) != toDouble(cellAt(r - 1, v))) ++s;
            ++sizes[std::size_t(s)];
            cases[std::size_t(s)] = std::int16_t(cases[std::size_t(s)] + int(toDouble(cellAt(r, state.outcomeVariable))));
        }
        state.setCount = std::uint16_t(s);
        state.setSizes = sizes.data();
        state.setCases = cases.data();
    }

    // Declares v a factor with the given cutpoints and scheme (1 baseline, 2 preceding).
    static void makeFactor(int v, const std::vector<double>& cuts, int scheme)
    {
        for (std::size_t k = 0; k < cuts.size(); ++k) state.cutpoints[k + 1][v] = Cell(cuts[k]);
        state.categoryCount[v] = std::uint8_t(cuts.size() + 1);
        state.codingScheme[v] = std::uint8_t(scheme);
    }

    // Sets the terms ({first, second} pairs) and derives kinds, count and labels.
    static void setTerms(const std::vector<std::pair<int, int>>& terms)
    {
        for (int t = 0; t <= maxTerms; ++t) {
            state.termFirstVariable[t] = 0;
            state.termSecondVariable[t] = 0;
            state.termKind[t] = 0;
        }
        state.termCount = std::uint16_t(terms.size());
        for (std::size_t t = 0; t < terms.size(); ++t) {
            state.termFirstVariable[t + 1] = std::uint8_t(terms[t].first);
            state.termSecondVariable[t + 1] = std::uint8_t(terms[t].second);
        }
        deriveTermKinds();
        state.parameterCount = std::uint16_t(countParameters());
        buildParameterLabels();
    }

    // The sums of one cycle at the current coefficients.
    static CycleSums sumsAt(int p)
    {
        static CycleSums s;
        clearCycleSums(s, p);
        if (state.analysisMethod == 1)
            addConditionalContributions(s, p);
        else
            addUnconditionalContributions(s, p);
        return s;
    }

    static double coefficient(int i) { return toDouble(state.coefficients[i]); }
    static double standardError(int i) { return std::sqrt(toDouble(state.covariance[packedIndex(i, i)])); }
};
