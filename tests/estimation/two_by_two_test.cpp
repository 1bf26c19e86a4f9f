// The crude and stratified odds ratios of two-by-two tables against R.
//
// The figures of the reference table come from tests/auxreports/reference/two_by_two.R
// (output in two_by_two.txt beside it): mantelhaen.test(correct = FALSE) for the
// Mantel-Haenszel estimate, its Robins-Breslow-Greenland limits, chi-square and P;
// Woolf's limits and Tarone's corrected Breslow-Day test written out in R;
// mcnemar.test(correct = FALSE) and binom.test for the pairs. The records are the files
// the script reads, handed to the procedures as values (no session state).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "estimation/tails.h"
#include "estimation/two_by_two.h"
#include "support/dataset.h"

namespace {

// Records of a file as the values a fit is handed, ordered by the key in column 1 (as
// the program orders matched sets) and the sets formed from it.
struct FileRecords {
    std::vector<std::vector<Cell>> cells;
    std::vector<Cell*> rows;
    std::vector<RecordCount> setSizes{0};
    std::vector<SetCaseCount> setCases{0};
    Cell cutpoints[11][maxVariables + 1] = {};
    FitRecords records;

    FileRecords(const std::string& path, int outcome)
    {
        for (const std::vector<double>& row : readNumberRows(path)) {
            std::vector<Cell> cellRow{Cell(0.0)};
            for (double x : row) cellRow.push_back(Cell(x));
            cells.push_back(cellRow);
        }
        std::stable_sort(cells.begin(), cells.end(),
                         [](const std::vector<Cell>& x, const std::vector<Cell>& y) { return toDouble(x[1]) < toDouble(y[1]); });
        rows.push_back(nullptr);
        for (std::vector<Cell>& row : cells) rows.push_back(row.data());
        for (std::size_t r = 0; r < cells.size(); ++r) {
            if (r == 0 || toDouble(cells[r][1]) != toDouble(cells[r - 1][1])) {
                setSizes.push_back(0);
                setCases.push_back(0);
            }
            ++setSizes.back();
            if (toDouble(cells[r][std::size_t(outcome)]) == 1.0) ++setCases.back();
        }
        records.rows = rows.data();
        records.count = int(cells.size());
        records.outcome = outcome;
        records.setCount = int(setSizes.size()) - 1;
        records.setSizes = setSizes.data();
        records.setCases = setCases.data();
    }
    void cut(int v, const std::vector<double>& values)
    {
        for (std::size_t k = 0; k < values.size(); ++k) cutpoints[k + 1][v] = Cell(values[k]);
    }
};

ExposureSplit single(int v)
{
    ExposureSplit e;
    e.variable = v;
    return e;
}

ExposureSplit category(const FileRecords& f, int v, int cutpointCount, int exposed)
{
    ExposureSplit e;
    e.variable = v;
    e.cutpointCount = cutpointCount;
    e.cutpoints = f.cutpoints;
    e.exposed = exposed;
    return e;
}

double z(int level) { return -normalQuantile((100.0 - level) / 200.0); }

// Relative agreement with R's 15 digits.
void expectNear(double got, double want, const char* what)
{
    EXPECT_NEAR(got, want, 1e-10 * std::fmax(1.0, std::fabs(want))) << what;
}

constexpr double none = -1;   // a figure that is not given

struct Expected {
    const char* name;
    double a, b, c, d;
    double crude, woolfLower, woolfUpper;
    int strata, uninformative;
    double mh, rbgLower, rbgUpper, chi, chiP;
    double tarone;   // none: not tested
    int taroneDf;
    double taroneP;
};

void expectFigures(const TwoByTwoFigures& f, const Expected& e)
{
    SCOPED_TRACE(e.name);
    EXPECT_EQ(f.crude.a, e.a);
    EXPECT_EQ(f.crude.b, e.b);
    EXPECT_EQ(f.crude.c, e.c);
    EXPECT_EQ(f.crude.d, e.d);
    ASSERT_TRUE(f.woolfDefined);
    expectNear(f.crudeOddsRatio, e.crude, "crude odds ratio");
    expectNear(f.woolfLower, e.woolfLower, "Woolf lower");
    expectNear(f.woolfUpper, e.woolfUpper, "Woolf upper");
    ASSERT_TRUE(f.stratified);
    EXPECT_EQ(f.strata, e.strata);
    EXPECT_EQ(f.uninformative, e.uninformative);
    ASSERT_TRUE(f.mhLimitsDefined && f.mhTestDefined);
    expectNear(f.mhOddsRatio, e.mh, "Mantel-Haenszel");
    expectNear(f.mhLower, e.rbgLower, "RBG lower");
    expectNear(f.mhUpper, e.rbgUpper, "RBG upper");
    expectNear(f.mhChiSquare, e.chi, "MH chi-square");
    expectNear(f.mhP, e.chiP, "MH P");
    if (e.tarone == none) {
        EXPECT_EQ(f.homogeneity, homogeneityOneCase);
        return;
    }
    ASSERT_EQ(f.homogeneity, homogeneityTested);
    expectNear(f.homogeneityChiSquare, e.tarone, "Tarone");
    EXPECT_EQ(f.homogeneityDegrees, e.taroneDf);
    expectNear(f.homogeneityP, e.taroneP, "Tarone P");
}

// casectl.dat: SET CASE AGEGRP SMOKE WEIGHT CHOL EXPYRS; AGEGRP cut at 1.5 2.5 3.5,
// EXPYRS at 10 20.
FileRecords sample()
{
    FileRecords f("examples/casectl.dat", 2);
    f.cut(3, {1.5, 2.5, 3.5});
    f.cut(7, {10, 20});
    return f;
}

StratumSplit byAgeGroup(const FileRecords& f)
{
    StratumSplit s;
    s.variable = 3;
    s.cutpointCount = 3;
    s.cutpoints = f.cutpoints;
    return s;
}

StratumSplit bySets()
{
    StratumSplit s;
    s.matchedSets = true;
    return s;
}

}  // namespace

TEST(TwoByTwo, StratifiedByAVariableAgreesWithR)
{
    const FileRecords f = sample();
    const StratumSplit s = byAgeGroup(f);
    const Expected expected[] = {
        {"SMOKE 1 VS 0", 47, 69, 61, 223, 2.49014017581373, 1.56182471131226, 3.97022665238256, 4, 0, 2.49415914609006,
         1.5638645375442, 3.97785722271925, 15.0826714270064, 0.000102903593522234, 3.31654021919929, 3,
         0.345347180886839},
        {"EXPYRS 2 VS 1", 44, 112, 29, 87, 1.17857142857143, 0.68263476872409, 2.0348078883253, 4, 0, 1.17542578255357,
         0.68214559121224, 2.02541185941903, 0.336985742236501, 0.56157429756386, 1.95964786499706, 3,
         0.580824039424448},
        {"EXPYRS 3 VS 1", 35, 93, 29, 87, 1.12903225806452, 0.636944203990001, 2.00129592476874, 4, 0, 1.12863868131824,
         0.638045047101866, 1.99645037408212, 0.172067813261744, 0.678280577391805, 2.89245468964376, 3,
         0.4085054818836},
    };
    const ExposureSplit splits[] = {single(4), category(f, 7, 2, 2), category(f, 7, 2, 3)};
    for (int i = 0; i < 3; ++i) {
        TwoByTwoFigures got = twoByTwoFigures(f.records, splits[i], s, 95, z(95));
        expectFigures(got, expected[i]);
        // The records of the other category are left out.
        EXPECT_EQ(got.excluded, 400 - got.crude.total());
    }
    // 90% limits.
    TwoByTwoFigures got = twoByTwoFigures(f.records, single(4), s, 90, z(90));
    expectNear(got.woolfLower, 1.68346326653395, "Woolf lower 90");
    expectNear(got.woolfUpper, 3.68335812159914, "Woolf upper 90");
    expectNear(got.mhLower, 1.68574528358716, "RBG lower 90");
    expectNear(got.mhUpper, 3.69025493150849, "RBG upper 90");
}

TEST(TwoByTwo, StratifiedByMatchedSetsAgreesWithR)
{
    const FileRecords casectl = sample();
    const FileRecords several("tests/estimation/reference/several.dat", 2);
    const Expected expected[] = {
        // 1:3 sets with some of two cases: too sparse for the test of homogeneity.
        {"casectl SMOKE", 47, 69, 61, 223, 2.49014017581373, 1.56182471131226, 3.97022665238256, 100, 0,
         2.70588235294118, 1.60072614202921, 4.57404868685206, 13.7493188010899, 0.000208896561827098, none, 0, 0},
        // Sets of several cases, two without controls or without cases (keys 132, 133).
        {"several EXPO", 52, 60, 47, 117, 2.15744680851064, 1.30534433569837, 3.56578460124278, 33, 2, 3.0140743702519,
         1.62935406618987, 5.57561091104843, 12.4836971655846, 0.000410518916276132, 26.0399569237375, 28,
         0.570848144192082},
    };
    const TwoByTwoFigures sets = twoByTwoFigures(casectl.records, single(4), bySets(), 95, z(95));
    expectFigures(sets, expected[0]);
    EXPECT_FALSE(sets.pairs);
    const TwoByTwoFigures many = twoByTwoFigures(several.records, single(3), bySets(), 95, z(95));
    expectFigures(many, expected[1]);
    ASSERT_EQ(many.namedStrata, 2);
    EXPECT_EQ(toDouble(several.records.cell(many.uninformativeRecord[1], 1)), 132);
    EXPECT_EQ(toDouble(several.records.cell(many.uninformativeRecord[2], 1)), 133);
}

TEST(TwoByTwo, MatchedPairsAgreeWithR)
{
    const FileRecords pairs("tests/estimation/reference/pairs.dat", 2);
    const TwoByTwoFigures f = twoByTwoFigures(pairs.records, single(3), bySets(), 95, z(95));
    expectFigures(f, {"pairs EXPO", 29, 23, 31, 37, 1.50490883590463, 0.728060970894673, 3.1106606382166, 60, 0, 1.5,
                      0.722548782407077, 3.11397659892861, 1.2, 0.273321678292298, none, 0, 0});
    ASSERT_TRUE(f.pairs);
    EXPECT_EQ(f.concordantPairs, 30);
    EXPECT_EQ(f.caseExposedPairs, 18);
    EXPECT_EQ(f.controlExposedPairs, 12);
    ASSERT_TRUE(f.mcNemarDefined);
    // McNemar without correction is the Mantel-Haenszel chi-square of the pairs.
    expectNear(f.mcNemar, 1.2, "McNemar");
    expectNear(f.mcNemarP, 0.273321678292298, "McNemar P");
    expectNear(f.pairOddsRatio, 1.5, "conditional odds ratio");
    expectNear(f.exactLower, 0.683600687305134, "exact lower");
    expectNear(f.exactUpper, 3.41388761390514, "exact upper");
    const TwoByTwoFigures f99 = twoByTwoFigures(pairs.records, single(3), bySets(), 99, z(99));
    expectNear(f99.exactLower, 0.545640859264611, "exact lower 99");
    expectNear(f99.exactUpper, 4.40458331288626, "exact upper 99");
}

// Discordant pairs all on one side: one limit without bound, the other from binom.test
// (R: binom.test(0, 7)$conf.int[2] = 0.40961639722500343; binom.test(5, 5, conf.level =
// 0.9)$conf.int[1] = 0.54928027165305882), as odds p / (1 - p).
TEST(TwoByTwo, ExactLimitsOfOneSidedPairs)
{
    TwoByTwoFigures f;
    matchedPairFigures(0, 7, 95, f);
    EXPECT_EQ(f.exactLower, 0);
    expectNear(f.exactUpper, 0.40961639722500343 / (1 - 0.40961639722500343), "upper, B = 0");
    expectNear(f.mcNemar, 7, "McNemar, B = 0");
    matchedPairFigures(5, 0, 90, f);
    EXPECT_TRUE(std::isinf(f.exactUpper));
    EXPECT_TRUE(std::isinf(f.pairOddsRatio));
    expectNear(f.exactLower, 0.54928027165305882 / (1 - 0.54928027165305882), "lower, C = 0");
    matchedPairFigures(0, 0, 95, f);
    EXPECT_FALSE(f.mcNemarDefined);
}

// R: pbeta(x, a, b).
TEST(TwoByTwo, RegularisedBetaAgreesWithR)
{
    const struct {
        double x, a, b, want;
    } cases[] = {
        {0.3, 2, 5, 0.57982500000000015},
        {0.9, 30, 2, 0.169564633100865},
        {0.001, 0.5, 200, 0.47275589297476439},
        {0.5, 500, 480, 0.26135600646786467},
    };
    for (const auto& c : cases) expectNear(regularisedBeta(c.x, c.a, c.b), c.want, "pbeta");
}

// Tables whose figures are fixed by hand: a zero cell, strata of one odds ratio, a
// stratum fixed by its margins.
TEST(TwoByTwo, EdgeTables)
{
    TwoByTwoFigures f;
    crudeOddsRatio({5, 0, 3, 4}, 1.96, f);
    EXPECT_TRUE(f.crudeDefined);
    EXPECT_TRUE(std::isinf(f.crudeOddsRatio));
    EXPECT_FALSE(f.woolfDefined);
    crudeOddsRatio({0, 2, 0, 4}, 1.96, f);
    EXPECT_FALSE(f.crudeDefined);

    // Strata of one odds ratio (2) have a Tarone statistic of 0; the expected count
    // reproduces the odds ratio it is found at.
    const TwoByTwo strata[] = {{10, 5, 5, 5}, {20, 10, 10, 10}, {4, 2, 6, 6}};
    MantelHaenszelSums sums;
    for (const TwoByTwo& t : strata) addMantelHaenszel(sums, t);
    mantelHaenszelFigures(sums, 1.96, f);
    expectNear(f.mhOddsRatio, 2, "common odds ratio");
    BreslowDaySums bd;
    for (const TwoByTwo& t : strata) addBreslowDay(bd, t, f.mhOddsRatio);
    taroneBreslowDay(bd, f);
    ASSERT_EQ(f.homogeneity, homogeneityTested);
    EXPECT_EQ(f.homogeneityDegrees, 2);
    EXPECT_NEAR(f.homogeneityChiSquare, 0, 1e-12);
    const TwoByTwo t{3, 7, 9, 2};
    const double A = breslowDayExpected(t, 0.7);
    const double n1 = t.cases(), n0 = t.controls(), m1 = t.a + t.b;
    expectNear(A * (n0 - m1 + A) / ((n1 - A) * (m1 - A)), 0.7, "odds ratio at A");
    // Every record exposed: the stratum adds nothing, and one stratum is left.
    BreslowDaySums one;
    addBreslowDay(one, {4, 3, 0, 0}, 2);
    addBreslowDay(one, {10, 5, 5, 5}, 2);
    taroneBreslowDay(one, f);
    EXPECT_EQ(f.homogeneity, homogeneityOneStratum);
}

// Records left out: a missing-value code of the exposure, a stratum's missing code, a
// value of a single variable other than 0 and 1; a stratum of cases only is counted
// and named, and adds to the crude table but not to the Mantel-Haenszel estimate.
TEST(TwoByTwo, RecordsLeftOutAndUninformativeStrata)
{
    // CASE EXPO GROUP (GROUP 0 and 1 the strata; 9 the missing code of both).
    const double data[][3] = {{1, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 9, 0},
                              {1, 1, 1}, {1, 0, 1}, {0, 2, 0}, {0, 1, 9}};
    std::vector<std::vector<Cell>> cells;
    for (const auto& row : data) cells.push_back({Cell(0.0), Cell(row[0]), Cell(row[1]), Cell(row[2])});
    std::vector<Cell*> rows{nullptr};
    for (auto& row : cells) rows.push_back(row.data());
    FitRecords records;
    records.rows = rows.data();
    records.count = int(cells.size());
    records.outcome = 1;
    ExposureSplit e = single(2);
    e.missingCode = 9;
    StratumSplit s;
    s.variable = 3;
    s.missingCode = 9;
    EXPECT_FALSE(holdsZeroOne(records, 2, 9));   // the value 2
    EXPECT_TRUE(holdsZeroOne(records, 3, 9));
    const TwoByTwoFigures f = twoByTwoFigures(records, e, s, 95, z(95));
    EXPECT_EQ(f.excluded, 3);
    EXPECT_EQ(f.crude.a, 2);
    EXPECT_EQ(f.crude.b, 1);
    EXPECT_EQ(f.crude.c, 2);
    EXPECT_EQ(f.crude.d, 1);
    EXPECT_EQ(f.strata, 2);
    ASSERT_EQ(f.uninformative, 1);
    EXPECT_EQ(f.uninformativeStratum[1], 2);   // GROUP = 1
    EXPECT_EQ(f.uninformativeRecord[1], 6);
    expectNear(f.mhOddsRatio, 1, "the informative stratum's odds ratio");
    EXPECT_EQ(f.homogeneity, homogeneityOneStratum);
}
