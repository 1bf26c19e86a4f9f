// Categories, coding tables and design rows, against values worked out by hand.
#include <string>
#include <vector>

#include "model_fixture.h"

namespace {

class Categories : public ModelFixture {
protected:
    void SetUp() override { makeDataset({"CASE", "SET", "AGE", "X"}, 1); }
};

TEST_F(Categories, ValueEqualToACutpointFallsBelow)
{
    makeFactor(3, {30, 50}, 1);
    const std::pair<double, int> cases[] = {
        {-1e30, 1}, {29.5, 1}, {30, 1}, {30.5, 2}, {50, 2}, {51, 3}, {1e30, 3}};
    for (auto [x, c] : cases) EXPECT_EQ(categoryOf(x, 3), c) << "value " << x;
    // While being defined, only the cutpoints entered so far count.
    EXPECT_EQ(categoryAmong(40, 3, 1), 2);
    EXPECT_EQ(categoryAmong(40, 3, 0), 1);
}

// Cutpoints out of order are taken as they are: with 50 then 30 nothing reaches
// category 2 (50 < x <= 30 is empty).
TEST_F(Categories, CutpointsOutOfOrder)
{
    makeFactor(3, {50, 30}, 1);
    EXPECT_EQ(categoryOf(40, 3), 1);
    EXPECT_EQ(categoryOf(50, 3), 1);
    EXPECT_EQ(categoryOf(51, 3), 3);
}

// The table of a factor with 4 categories: design values f = 1, 2, 3 per category.
TEST_F(Categories, DesignValuesOfBothSchemes)
{
    const int baseline[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const int preceding[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    const double valueOfCategory[4] = {0.5, 1.5, 2.5, 3.5};
    makeFactor(3, {1, 2, 3}, 1);
    makeFactor(4, {1, 2, 3}, 2);
    for (int c = 0; c < 4; ++c)
        for (int f = 1; f <= 3; ++f) {
            EXPECT_EQ(designValue(3, f, valueOfCategory[c]), baseline[c][f - 1]) << c + 1 << "," << f;
            EXPECT_EQ(designValue(4, f, valueOfCategory[c]), preceding[c][f - 1]) << c + 1 << "," << f;
        }
}

// Variables 1 CASE, 2 SET, 3 X, 4 Y, 5 F (factor, cutpoints 1 and 2), 6 G (factor,
// cutpoints 10 and 20). Terms X; X*Y; X*G; F; F*Y; F*G give 1+1+2+2+2+4 = 12 columns.
//
// Records (X, Y, F, G) and the categories of F and G:
//   1: ( 2,    3, 1, 25)   F cat 1, G cat 3
//   2: (-1.5,  4, 2, 10)   F cat 2 (2 is its cutpoint), G cat 1 (10 is its cutpoint)
//   3: ( 0.5, -2, 3, 15)   F cat 3, G cat 2
//
// Design values: baseline cat 1 (0 0), cat 2 (1 0), cat 3 (0 1);
//                preceding cat 1 (0 0), cat 2 (1 0), cat 3 (1 1).
//
// F baseline, G preceding:
//   1: X=2, XY=6, X*G=(2,2), F=(0,0), F*Y=(0,0), F*G=(0,0,0,0)
//   2: X=-1.5, XY=-6, X*G=(0,0), F=(1,0), F*Y=(4,0), F*G=(0,0,0,0)
//   3: X=0.5, XY=-1, X*G=(0.5,0), F=(0,1), F*Y=(0,-2), F*G=(f1g1,f1g2,f2g1,f2g2)=(0,0,1,0)
// F preceding, G baseline:
//   1: X=2, XY=6, X*G=(0,2), F=(0,0), F*Y=(0,0), F*G=(0,0,0,0)
//   2: X=-1.5, XY=-6, X*G=(0,0), F=(1,0), F*Y=(4,0), F*G=(0,0,0,0)
//   3: X=0.5, XY=-1, X*G=(0.5,0), F=(1,1), F*Y=(-2,-2), F*G=(1,0,1,0)
class DesignRows : public ModelFixture {
protected:
    void SetUp() override
    {
        makeDataset({"CASE", "SET", "X", "Y", "F", "G"}, 3);
        const double values[3][4] = {{2, 3, 1, 25}, {-1.5, 4, 2, 10}, {0.5, -2, 3, 15}};
        for (int r = 1; r <= 3; ++r)
            for (int v = 3; v <= 6; ++v) setValue(r, v, values[r - 1][v - 3]);
    }

    void expectRows(const double expected[3][12])
    {
        for (int j = 1; j <= 3; ++j) {
            for (int p = 1; p <= 12; ++p)
                EXPECT_EQ(toDouble(state.designBlock[j][p]), expected[j - 1][p - 1]) << "row " << j << " column " << p;
            for (int p = 13; p <= maxParameters; ++p)
                EXPECT_EQ(toDouble(state.designBlock[j][p]), 0.0) << "row " << j << " column " << p;
        }
    }
};

TEST_F(DesignRows, AllKindsBaselineFactorPrecedingFactor)
{
    makeFactor(5, {1, 2}, 1);
    makeFactor(6, {10, 20}, 2);
    setTerms({{3, 0}, {3, 4}, {3, 6}, {5, 0}, {5, 4}, {5, 6}});
    const TermKind kinds[] = {termSingle, termSingleBySingle, termSingleByFactor,
                              termFactor, termFactorBySingle, termFactorByFactor};
    for (int t = 1; t <= 6; ++t) EXPECT_EQ(state.termKind[t], kinds[t - 1]);
    ASSERT_EQ(state.parameterCount, 12);
    const double expected[3][12] = {
        {2, 6, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0},
        {-1.5, -6, 0, 0, 1, 0, 4, 0, 0, 0, 0, 0},
        {0.5, -1, 0.5, 0, 0, 1, 0, -2, 0, 0, 1, 0},
    };
    buildDesignRows(1, 3);
    expectRows(expected);
}

TEST_F(DesignRows, AllKindsPrecedingFactorBaselineFactor)
{
    makeFactor(5, {1, 2}, 2);
    makeFactor(6, {10, 20}, 1);
    setTerms({{3, 0}, {3, 4}, {3, 6}, {5, 0}, {5, 4}, {5, 6}});
    const double expected[3][12] = {
        {2, 6, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0},
        {-1.5, -6, 0, 0, 1, 0, 4, 0, 0, 0, 0, 0},
        {0.5, -1, 0.5, 0, 1, 1, -2, -2, 1, 0, 1, 0},
    };
    buildDesignRows(1, 3);
    expectRows(expected);
}

// A product is formed at working precision and stored at Cell width: 0.1 x 0.3 of two
// stored values, rounded once to a Cell.
TEST_F(DesignRows, ProductIsRoundedOnceToACell)
{
    setValue(1, 3, 0.1);
    setValue(1, 4, 0.3);
    setTerms({{3, 4}});
    buildDesignRows(1, 1);
    double x = toDouble(Cell(0.1)), y = toDouble(Cell(0.3));
    EXPECT_EQ(toDouble(state.designBlock[1][1]), roundToCell(roundToReal(x * y)));
}

// 71 records in blocks of 70 and 1: record r has X = r and F in category r mod 3 + 1.
TEST_F(DesignRows, BlocksOfSeventyRecords)
{
    makeDataset({"CASE", "SET", "X", "Y", "F", "G"}, 71);
    for (int r = 1; r <= 71; ++r) {
        setValue(r, 3, r);
        setValue(r, 5, r % 3 + 1);
    }
    makeFactor(5, {1, 2}, 1);
    setTerms({{3, 0}, {5, 0}});
    auto expectRecord = [](int j, int r) {
        int c = r % 3 + 1;
        EXPECT_EQ(toDouble(state.designBlock[j][1]), r) << "record " << r;
        EXPECT_EQ(toDouble(state.designBlock[j][2]), c == 2 ? 1 : 0) << "record " << r;
        EXPECT_EQ(toDouble(state.designBlock[j][3]), c == 3 ? 1 : 0) << "record " << r;
    };
    buildDesignRows(1, 70);
    for (int r = 1; r <= 70; ++r) expectRecord(r, r);

    buildDesignRows(71, 71);
    expectRecord(1, 71);
    for (int j = 2; j <= designBlockRows; ++j)
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(toDouble(state.designBlock[j][p]), 0.0) << "row " << j;

    buildDesignRows(2, 71);
    expectRecord(1, 2);
    expectRecord(70, 71);
}

TEST_F(DesignRows, OneCategoryFactorHasNoColumn)
{
    makeFactor(5, {}, 1);
    setTerms({{5, 0}, {3, 0}, {5, 4}});
    ASSERT_EQ(state.parameterCount, 1);
    buildDesignRows(1, 3);
    EXPECT_EQ(toDouble(state.designBlock[1][1]), 2);
    EXPECT_EQ(toDouble(state.designBlock[3][1]), 0.5);
    EXPECT_EQ(toDouble(state.designBlock[1][2]), 0.0);
}

}  // namespace
