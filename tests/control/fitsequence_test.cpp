// The fit sequence: incomplete records go behind the complete ones for the fit, the
// conditional method orders the active records by set, cases first, and afterwards
// the record count is restored while the new order stays.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "control/control.h"
#include "core/datamatrix.h"
#include "model/model.h"
#include "report/report.h"
#include "support/dataset.h"
#include "support/files.h"
#include "support/keys.h"

namespace {

constexpr double missing = 999;

// SET CASE X Y: three matched sets, unsorted; record 3 has the missing code in X.
const double records[8][4] = {
    {2, 0, 1.0, 0}, {1, 1, 2.0, 0}, {2, 1, missing, 0}, {1, 0, 0.5, 0},
    {3, 0, 3.0, 0}, {3, 1, 1.5, 0}, {2, 1, 2.5, 0}, {1, 0, 0.0, 0},
};

// Checks run in a child process, so the keys the report pages wait for stay there.
int runConditionalFit(const char* reportFile)
{
    resetConsoleForTest();
    resetAnalysisState(true);
    state.variableCount = 4;
    const char* names[] = {"SET", "CASE", "X", "Y"};
    for (int v = 1; v <= 4; ++v) state.variableNames[v] = names[v - 1];
    allocateDataMatrix();
    for (int r = 1; r <= 8; ++r) {
        allocateRow(r);   // braxel-large gives a row as a record first needs it
        for (int v = 1; v <= 4; ++v) cellAt(r, v) = Cell(records[r - 1][v - 1]);
    }
    state.recordCount = 8;
    state.matchedSetVariable = 1;
    state.outcomeVariable = 2;
    state.analysisMethod = methodConditional;
    state.missingValue[3] = Cell(missing);
    setTerms({{3, 0}});
    state.destinationName = reportFile;
    for (int i = 0; i < 40; ++i) queueKey(' ');   // any MORE box of the results screens

    openForReport();
    runFitSequence();

    int status = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "failed: %s\n", what);
            status = 2;
        }
    };
    check(state.recordCount == 8, "record count restored");
    check(state.setCount == 3, "three sets counted");
    check(toDouble(cellAt(8, 3)) == missing, "the incomplete record is last");
    for (int r = 2; r <= 7; ++r) {
        double set = toDouble(cellAt(r, 1)), previousSet = toDouble(cellAt(r - 1, 1));
        check(set >= previousSet, "active records ordered by set");
        if (set == previousSet) check(toDouble(cellAt(r, 2)) <= toDouble(cellAt(r - 1, 2)), "cases first in a set");
    }
    check(state.reportStream == nullptr, "report closed");
    std::FILE* f = std::fopen(reportFile, "rb");
    check(f != nullptr && std::fgetc(f) != EOF, "report written");
    if (f) std::fclose(f);
    return status;
}

TEST(FitSequence, RestoresTheCountAndKeepsTheNewOrder)
{
    std::string reportFile = freshTestFile("fitsequence", "");
    EXPECT_EXIT(std::exit(runConditionalFit(reportFile.c_str())), testing::ExitedWithCode(0), "");
    std::remove(reportFile.c_str());
}

}  // namespace
