// A small dataset in memory for the model tests: named variables, rows allocated here
// (variableCount + 1 cells each, 1-based) and a fresh console.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/state.h"
#include "model/model.h"
#include "support/keys.h"

class ModelFixture : public testing::Test {
protected:
    std::vector<std::vector<Cell>> storage;
    std::vector<Cell*> rowTable;

    // Names the variables 1..n and allocates records rows of zeros.
    void makeDataset(const std::vector<std::string>& names, int records)
    {
        resetAnalysisState(true);
        resetConsoleForTest();
        state.variableCount = std::uint16_t(names.size());
        for (std::size_t v = 0; v < names.size(); ++v) state.variableNames[v + 1] = names[v];
        storage.assign(std::size_t(records) + 1, std::vector<Cell>(names.size() + 1, Cell(0.0)));
        rowTable.assign(std::size_t(records) + 1, nullptr);
        for (int r = 1; r <= records; ++r) rowTable[std::size_t(r)] = storage[std::size_t(r)].data();
        state.rows = rowTable.data();
        state.recordCount = std::uint16_t(records);
        state.recordCapacity = std::uint16_t(records);
        state.rowBytes = std::uint16_t(names.size() * sizeof(Cell));
    }

    void TearDown() override { state.rows = nullptr; }

    void setValue(int r, int v, double x) { cellAt(r, v) = x; }

    // Declares v a factor with the given cutpoints and scheme (1 baseline, 2 preceding).
    void makeFactor(int v, const std::vector<double>& cuts, int scheme)
    {
        for (std::size_t k = 0; k < cuts.size(); ++k) state.cutpoints[k + 1][v] = cuts[k];
        state.categoryCount[v] = std::uint8_t(cuts.size() + 1);
        state.codingScheme[v] = std::uint8_t(scheme);
    }

    // Sets the terms of the model: {first, second} pairs, and derives kinds and labels.
    void setTerms(const std::vector<std::pair<int, int>>& terms)
    {
        state.termCount = std::uint16_t(terms.size());
        for (std::size_t t = 0; t < terms.size(); ++t) {
            state.termFirstVariable[t + 1] = std::uint8_t(terms[t].first);
            state.termSecondVariable[t + 1] = std::uint8_t(terms[t].second);
        }
        deriveTermKinds();
        state.parameterCount = std::uint16_t(countParameters());
    }

    // Rows are read without their trailing blanks, so a message is looked for without
    // them too.
    static bool screenShows(std::string text)
    {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return screenText().find(text) != std::string::npos;
    }
};
