// A small dataset in memory for the model tests (see support/dataset.h) and a fresh
// console.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "model/model.h"
#include "support/dataset.h"
#include "support/keys.h"

class ModelFixture : public testing::Test {
protected:
    // Names the variables 1..n and allocates records rows of zeros.
    void makeDataset(const std::vector<std::string>& names, int records)
    {
        resetAnalysisState(true);
        resetConsoleForTest();
        makeRecords(names, records);
    }

    void TearDown() override { freeRows(); }

    void setValue(int r, int v, double x) { cellAt(r, v) = x; }

    // Rows are read without their trailing blanks, so a message is looked for without
    // them too.
    static bool screenShows(std::string text)
    {
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return screenText().find(text) != std::string::npos;
    }
};
