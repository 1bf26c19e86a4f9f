// The rows of the per-record table: the record number first, the set only in a
// conditional fit, a figure the record lacks as an empty cell, every number in the
// shortest text that reads back to the same double.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "report/fitted_table.h"

namespace {

TEST(FittedTable, RowsKeepEveryDigitAndLeaveMissingFiguresEmpty)
{
    const double none = std::numeric_limits<double>::quiet_NaN();
    RecordDiagnostics unmatched{3, 17, 0, true, -0.1, 0.47502081252106, 1.0 / 3.0, 1.2, 0.25, 1e-300, 2.0, 3.0, 4.0};
    EXPECT_EQ(fittedRowText(unmatched, 0.0, false),
              "17,,1,-0.1,0.47502081252106,0.3333333333333333,1.2,0.25,1e-300,2,3,4\n");
    // A conditional row: the set's value, no deviance figures; a set of cases only has
    // no residual, leverage or influence.
    RecordDiagnostics matched{1, 250, 4, false, 2.5, 0.125, -0.5, none, 0.0625, 0.01, 0.3, none, 0.02};
    EXPECT_EQ(fittedRowText(matched, 101.5, true), "250,101.5,0,2.5,0.125,-0.5,,0.0625,0.01,0.3,,0.02\n");
    RecordDiagnostics alone{2, 9, 5, true, 0.0, 1.0, none, none, none, none, none, none, none};
    EXPECT_EQ(fittedRowText(alone, 7.0, true), "9,7,1,0,1,,,,,,,\n");
    EXPECT_EQ(fittedHeaderText(false),
              "record,set,outcome,linear_predictor,fitted,pearson_residual,deviance_residual,leverage,"
              "cooks_distance,delta_chi_square,delta_deviance,delta_beta\n");
}

TEST(FittedTable, NoTableNamedOpensNothing)
{
    setFittedFileName("");
    FittedTable table;
    EXPECT_FALSE(openFittedTable(table, false));
    EXPECT_FALSE(table.open);
}

}  // namespace
