// Datasets in memory for the estimation tests (see support/dataset.h), matched sets
// counted from consecutive keys, and the sums and estimates of a fit.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "building/building.h"
#include "core/state.h"
#include "estimation/contributions.h"
#include "estimation/estimation.h"
#include "model/model.h"
#include "support/dataset.h"
#include "support/keys.h"

class FitFixture : public testing::Test {
protected:
    void SetUp() override { resetForTest(); }

    void TearDown() override { freeRows(); }

    // Names the variables and allocates the records (values given row by row; values
    // beyond the named variables are left out).
    static void makeDataset(const std::vector<std::string>& names, const std::vector<std::vector<double>>& records)
    {
        makeRecords(names, int(records.size()));
        for (std::size_t r = 0; r < records.size(); ++r) {
            std::vector<double> values = records[r];
            if (values.size() > names.size()) values.resize(names.size());
            setRecord(int(r + 1), values);
        }
    }

    static std::vector<std::vector<double>> readRecords(const std::string& file)
    {
        return readNumberRows("tests/estimation/reference/" + file);
    }

    // Counts the matched sets of records already ordered by the key of variable v.
    static void countSetsOf(int v)
    {
        for (int s = 0; s <= state.recordCount; ++s) {
            state.setSizes[s] = 0;
            state.setCases[s] = 0;
        }
        int s = 0;
        for (int r = 1; r <= state.recordCount; ++r) {
            if (r == 1 || toDouble(cellAt(r, v)) != toDouble(cellAt(r - 1, v))) ++s;
            ++state.setSizes[s];
            state.setCases[s] = SetCaseCount(state.setCases[s] + int(toDouble(cellAt(r, state.outcomeVariable))));
        }
        state.setCount = RecordCount(s);
    }

    // The sums of one cycle at the current coefficients.
    static CycleSums sumsAt(int p)
    {
        static CycleSums s;
        clearCycleSums(s, p);
        addContributions(s, sessionProblem(), work(), p, state.coefficients);
        return s;
    }

    // The work space of the sums above: rows kept for a fit, and centres.
    static FitWork& work()
    {
        static FitWork w;
        return w;
    }

    static double coefficient(int i) { return toDouble(state.coefficients[i]); }
    static double standardError(int i) { return std::sqrt(toDouble(state.covariance[packedIndex(i, i)])); }
};
