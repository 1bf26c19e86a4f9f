// A small dataset in memory for the automatic-mode tests: A the outcome, B..F
// covariates, G the matched sets (reference/automatic/automatic.dat, 30 records in 10
// sets, 99 in E the missing code), and helpers to mark variables by keys and to read
// the report file back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "building/building.h"
#include "core/state.h"
#include "report/report.h"
#include "support/files.h"
#include "support/keys.h"

class AutomaticFixture : public testing::Test {
protected:
    std::vector<std::vector<Cell>> storage;
    std::vector<Cell*> rowTable;
    std::vector<RecordCount> sizes;
    std::vector<SetCaseCount> cases;
    std::vector<RecordCount> numbers;
    std::string reportFile;

    void SetUp() override
    {
        resetAnalysisState(true);
        resetConsoleForTest();
        state.destinationName = "CON";
        // A test that starts over calls SetUp again: the file of the last start goes.
        if (!reportFile.empty()) std::remove(reportFile.c_str());
        std::string name = testFolder() + "/automatic-XXXXXX";
        int fd = mkstemp(name.data());
        ASSERT_GE(fd, 0);
        close(fd);
        reportFile = name;
    }

    void TearDown() override
    {
        state.rows = nullptr;
        state.setSizes = nullptr;
        state.setCases = nullptr;
        state.recordNumbers = nullptr;
        std::remove(reportFile.c_str());
    }

    // Names the variables and allocates the records.
    void makeDataset(const std::vector<std::string>& names, const std::vector<std::vector<double>>& records)
    {
        state.variableCount = std::uint16_t(names.size());
        for (std::size_t v = 0; v < names.size(); ++v) state.variableNames[v + 1] = names[v];
        storage.assign(records.size() + 1, std::vector<Cell>(names.size() + 1, Cell(0.0)));
        rowTable.assign(records.size() + 1, nullptr);
        sizes.assign(records.size() + 1, 0);
        cases.assign(records.size() + 1, 0);
        numbers.assign(records.size() + 1, 0);
        for (std::size_t r = 1; r <= records.size(); ++r) {
            rowTable[r] = storage[r].data();
            for (std::size_t v = 0; v < names.size() && v < records[r - 1].size(); ++v)
                storage[r][v + 1] = Cell(records[r - 1][v]);
        }
        state.rows = rowTable.data();
        state.setSizes = sizes.data();
        state.setCases = cases.data();
        state.recordNumbers = numbers.data();
        numberRecordsInFileOrder(int(records.size()));
        state.recordCount = RecordCount(records.size());
        state.recordCapacity = RecordCount(records.size());
        state.rowBytes = std::uint16_t(names.size() * sizeof(Cell));
    }

    // The reference dataset: outcome A, matched sets G, missing code 99 in E.
    void makeReferenceDataset()
    {
        std::ifstream in(std::string(BRAXEL_SOURCE_DIR) + "/tests/building/reference/automatic/automatic.dat");
        ASSERT_TRUE(in.good());
        std::vector<std::vector<double>> records;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::vector<double> record;
            double x;
            while (words >> x) record.push_back(x);
            if (!record.empty()) records.push_back(record);
        }
        makeDataset({"A", "B", "C", "D", "E", "F", "G"}, records);
        state.outcomeVariable = 1;
        state.matchedSetVariable = 7;
        state.missingValue[5] = Cell(99.0);
    }

    // Keys that mark the given variables from the pointer on variable 1, then ESC and Y.
    static std::string markKeys(std::vector<int> variables)
    {
        std::sort(variables.begin(), variables.end());
        std::string keys;
        int at = 1;
        for (int v : variables) {
            for (; at < v; ++at) keys += char(keyRight);
            keys += ' ';
        }
        return keys + "\x1bY";
    }

    void useReportFile()
    {
        state.destinationName = reportFile;
        state.pageNumber = 1;   // no run header: the tests read the models' pages only
    }

    std::string reportText() const { return readWholeFile(reportFile); }
};
