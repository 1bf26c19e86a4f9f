// The analysis state: the run defaults of the first reset, a later reset that keeps the
// options and clears the dataset, the coding tables of both schemes and the width of the
// build's Cell.
#include <gtest/gtest.h>

#include "core/state.h"

namespace {

TEST(AnalysisState, FirstResetSetsTheRunDefaults)
{
    resetAnalysisState(true);
    EXPECT_EQ(state.confidenceLevel, 95);
    EXPECT_DOUBLE_EQ(toDouble(state.confidenceZ), roundToReal(1.96));
    EXPECT_DOUBLE_EQ(toDouble(state.inversionTolerance), roundToReal(0.000001));
    EXPECT_DOUBLE_EQ(toDouble(state.convergenceCriterion), roundToReal(0.00001));
    EXPECT_EQ(state.maxIterations, 15);
    EXPECT_EQ(state.analysisMethod, 2);
    EXPECT_EQ(state.pageNumber, 0);
}

TEST(AnalysisState, LaterResetKeepsOptionsAndClearsTheDataset)
{
    resetAnalysisState(true);
    state.maxIterations = 30;
    state.confidenceLevel = 99;
    state.analysisMethod = methodConditional;
    state.pageNumber = 7;
    state.variableCount = 5;
    state.missingValue[3] = 9.0;
    state.categoryCount[2] = 4;
    state.codingScheme[2] = 2;
    state.cutpoints[9][2] = 1.5;
    state.restrictionVariable = 2;
    state.destinationName = "OUT.TXT";
    resetAnalysisState(false);
    EXPECT_EQ(state.maxIterations, 30);
    EXPECT_EQ(state.confidenceLevel, 99);
    EXPECT_EQ(state.pageNumber, 7);
    EXPECT_EQ(state.analysisMethod, 2);
    EXPECT_EQ(state.variableCount, 0);
    EXPECT_EQ(toDouble(state.missingValue[3]), 0.0);
    EXPECT_EQ(state.categoryCount[2], 0);
    EXPECT_EQ(state.codingScheme[2], 0);
    EXPECT_EQ(toDouble(state.cutpoints[9][2]), 0.0);
    EXPECT_EQ(state.restrictionVariable, 0);
    EXPECT_TRUE(state.destinationName.empty());
}

// [category][design variable]: baseline coding puts a 1 in design variable c - 1 of
// category c only, preceding coding in every design variable below c; category 1, the
// reference, has none, and no factor has a tenth design variable.
TEST(AnalysisState, CodingTables)
{
    resetAnalysisState(true);
    for (int f = 1; f <= 10; ++f) {
        EXPECT_EQ(state.baselineTable[1][f], 0);
        EXPECT_EQ(state.precedingTable[1][f], 0);
        EXPECT_EQ(state.precedingTable[10][f], f <= 9 ? 1 : 0);
    }
    EXPECT_EQ(state.baselineTable[3][2], 1);
    EXPECT_EQ(state.baselineTable[3][1], 0);
    EXPECT_EQ(state.precedingTable[3][1], 1);
    EXPECT_EQ(state.precedingTable[3][3], 0);
}

TEST(AnalysisState, CellHasTheWidthOfItsBuild)
{
    EXPECT_EQ(sizeof(Cell), largeBuild ? 8u : softBuild ? 6u : 4u);
    EXPECT_EQ(maxVariables, largeBuild ? 255 : softBuild ? 150 : 200);
    EXPECT_EQ(maxRecords, largeBuild ? 2147483647 : softBuild ? 9000 : 16000);
    // Counts of records and of a set's cases: 16 bits in the classic builds, 32 here.
    EXPECT_EQ(sizeof(RecordCount), largeBuild ? 4u : 2u);
    EXPECT_EQ(sizeof(SetCaseCount), largeBuild ? 4u : 2u);
}

}  // namespace
