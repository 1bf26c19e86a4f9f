// A data matrix and a model for tests, set straight into the state: rows allocated here
// as the program lays them out (1-based, variableCount + 1 cells each, cell 0 unused)
// but apart from its memory budget, record values, factors and model terms.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/state.h"
#include "model/model.h"
#include "support/keys.h"

// The rows of numbers of a text file of the repository (path from its top), one row for
// each line that holds any.
inline std::vector<std::vector<double>> readNumberRows(const std::string& path)
{
    std::ifstream in(std::string(BRAXEL_SOURCE_DIR) + "/" + path);
    EXPECT_TRUE(in.good()) << path;
    std::vector<std::vector<double>> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<double> row;
        double x;
        while (words >> x) row.push_back(x);
        if (!row.empty()) out.push_back(row);
    }
    return out;
}

// A fresh analysis state and console, the reports going to the screen.
inline void resetForTest()
{
    resetAnalysisState(true);
    resetConsoleForTest();
    state.destinationName = "CON";
}

// Releases what makeRows allocated; no records remain.
inline void freeRows()
{
    if (state.rows != nullptr) {
        for (int r = 1; r <= state.recordCapacity; ++r) delete[] state.rows[r];
        delete[] state.rows;
    }
    delete[] state.setSizes;
    delete[] state.setCases;
    delete[] state.recordNumbers;
    state.rows = nullptr;
    state.recordNumbers = nullptr;
    state.setSizes = nullptr;
    state.setCases = nullptr;
    state.recordCapacity = 0;
    state.recordCount = 0;
}

// Rows 1..capacity of `variables` cells each, zeroed, the two per-set arrays and the
// record numbers 1..capacity; the record count is 0.
inline void makeRows(int variables, int capacity)
{
    freeRows();
    state.variableCount = std::uint16_t(variables);
    state.rowBytes = std::uint16_t(variables * cellBytes);
    state.recordCapacity = RecordCount(capacity);
    state.rows = new Cell*[std::size_t(capacity) + 1]();
    for (int r = 1; r <= capacity; ++r) state.rows[r] = new Cell[std::size_t(variables) + 1]();
    state.setSizes = new RecordCount[std::size_t(capacity) + 1]();
    state.setCases = new SetCaseCount[std::size_t(capacity) + 1]();
    state.recordNumbers = new RecordCount[std::size_t(capacity) + 1]();
    numberRecordsInFileOrder(capacity);
}

// Names the variables 1..n; no rows are allocated.
inline void nameVariables(const std::vector<std::string>& names)
{
    state.variableCount = std::uint16_t(names.size());
    for (int v = 1; v <= int(names.size()); ++v) state.variableNames[v] = names[std::size_t(v - 1)];
}

// Names the variables 1..n and holds `records` records of zeros.
inline void makeRecords(const std::vector<std::string>& names, int records)
{
    makeRows(int(names.size()), records);
    nameVariables(names);
    state.recordCount = RecordCount(records);
}

// Stores one record's values, variables 1, 2, ... in turn.
inline void setRecord(int record, const std::vector<double>& values)
{
    for (int v = 1; v <= int(values.size()); ++v) cellAt(record, v) = Cell(values[std::size_t(v - 1)]);
}

// Records given as rows of values; the variables are as many as the first row holds.
inline void setRecords(const std::vector<std::vector<double>>& records)
{
    makeRows(int(records.front().size()), int(records.size()));
    for (int r = 1; r <= int(records.size()); ++r) setRecord(r, records[std::size_t(r - 1)]);
    state.recordCount = RecordCount(records.size());
}

inline double recordValue(int record, int variable) { return toDouble(cellAt(record, variable)); }

// The values of one variable over records 1..count, in record order.
inline std::vector<double> columnValues(int variable, int count)
{
    std::vector<double> out;
    for (int r = 1; r <= count; ++r) out.push_back(recordValue(r, variable));
    return out;
}

// Declares v a factor with the given cutpoints and scheme (1 baseline, 2 preceding).
inline void makeFactor(int v, const std::vector<double>& cuts, int scheme)
{
    for (std::size_t k = 0; k < cuts.size(); ++k) state.cutpoints[k + 1][v] = Cell(cuts[k]);
    state.categoryCount[v] = std::uint8_t(cuts.size() + 1);
    state.codingScheme[v] = std::uint8_t(scheme);
}

// Sets the terms ({first, second} pairs, second 0 for none) and derives their kinds,
// the parameter count and the labels.
inline void setTerms(const std::vector<std::pair<int, int>>& terms)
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
