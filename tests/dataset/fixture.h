// Shared set-up of the dataset tests: a data matrix allocated here (independent of the
// program's memory budget), temporary files, and a console to type into.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/state.h"
#include "dataset/dataset.h"
#include "support/dataset.h"
#include "support/files.h"
#include "support/keys.h"

namespace datasettest {

inline double value(int r, int v) { return recordValue(r, v); }

// A private folder for the files of one test.
inline std::filesystem::path tempFolder()
{
    auto* info = testing::UnitTest::GetInstance()->current_test_info();
    return freshTestFolder(std::string("dataset-") + info->test_suite_name() + "-" + info->name());
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string screenContains(const std::string& text)
{
    for (int row = 1; row <= screen.rows; ++row)
        if (screenRowText(row).find(text) != std::string::npos) return screenRowText(row);
    return "";
}

// A clean state and console for every test.
class DatasetTest : public testing::Test {
protected:
    void SetUp() override
    {
        resetConsoleForTest();
        resetAnalysisState(true);
        for (int v = 1; v <= maxVariables; ++v) state.variableNames[v].clear();
        state.reportStream = nullptr;
        dir = tempFolder();
        home = std::filesystem::current_path();
        std::filesystem::current_path(dir);   // names are typed relative to the test's folder
    }
    void TearDown() override
    {
        freeRows();
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::filesystem::path home;
};

}  // namespace datasettest
