// Odds ratios within levels of interaction terms against R. The R commands are in
// reference/effects/reference.R and their figures in reference/effects/figures.txt:
// each row is a'b with se sqrt(a'Va) written out from vcov() of glm(family = binomial)
// or of clogit(method = "exact"), the limits exp(a'b -/+ z se) at the exact quantile
// z = qnorm(0.975). For example (birthwt, low ~ age + smoke + r2 + r3 + smoke:r2 +
// smoke:r3), smoking in race 2:
//     est 1.3263 se 0.8577 OR 3.767 (0.701, 20.235)
// where the rounded 1.96 would give the upper limit 20.236.
#include "effects_fixture.h"

namespace {

struct LevelCase {
    const char* model;   // key of figures.txt
    Dataset data;
    std::vector<FactorDefinition> factors;
    std::vector<std::pair<int, int>> terms;
};

const LevelCase levelCases[] = {
    // AGE SMOKE RACE SMOKE*RACE: smoking within each race, under either coding, and with
    // the factor first in the interaction.
    {"BSR", birthwt, {{4, {1.5, 2.5}, 1}}, {{2, 0}, {5, 0}, {4, 0}, {5, 4}}},
    {"BSR", birthwt, {{4, {1.5, 2.5}, 2}}, {{2, 0}, {5, 0}, {4, 0}, {5, 4}}},
    {"BSR", birthwt, {{4, {1.5, 2.5}, 1}}, {{2, 0}, {5, 0}, {4, 0}, {4, 5}}},
    // SMOKE (two categories) by RACE: each combination against SMOKE(1) RACE(1).
    {"BFF", birthwt, {{5, {0.5}, 1}, {4, {1.5, 2.5}, 1}}, {{5, 0}, {4, 0}, {5, 4}}},
    // AGE*LWT: each per unit at the quartiles of the other.
    {"BSS", birthwt, {}, {{2, 0}, {3, 0}, {2, 3}}},
    // Conditional, infert: SPONT INDUCED INDUCED*SPONT.
    {"ISF", infert, {{4, {0.5, 1.5}, 1}}, {{3, 0}, {4, 0}, {4, 3}}},
    // The sample data: SMOKE*AGEGRP, AGEGRP*EXPYRS (EXPYRS preceding), SMOKE*CHOL.
    {"CSF", casectl, {{3, {1.5, 2.5, 3.5}, 1}}, {{4, 0}, {3, 0}, {4, 3}}},
    {"CFF", casectl, {{3, {1.5, 2.5, 3.5}, 1}, {7, {10, 20}, 2}}, {{3, 0}, {7, 0}, {3, 7}}},
    {"CSS", casectl, {}, {{4, 0}, {6, 0}, {4, 6}}},
};

class LevelOdds : public EffectsFixture {};

// The R label of a row: the level as printed, or "X@P25=value" for a percentile.
std::string rLabel(const LevelOddsRow& r)
{
    if (state.termKind[r.term] != termSingleBySingle) return r.label;
    char text[64];
    std::snprintf(text, sizeof text, "%s@P%d=%.4f", state.variableNames[r.exposure].c_str(), r.level, toDouble(r.at));
    return text;
}

// The rows of the table against R's rows of one model, at the printed precision.
void expectRows(const LevelOddsTable& table, const std::vector<RFigure>& expected)
{
    ASSERT_EQ(table.rowCount, int(expected.size()));
    for (int i = 1; i <= table.rowCount; ++i) {
        const LevelOddsRow& r = table.rows[i];
        const RFigure& e = expected[std::size_t(i - 1)];
        SCOPED_TRACE(e.label);
        EXPECT_EQ(rLabel(r), e.label);
        EXPECT_EQ(r.reference, e.values[1] == 0.0);
        if (r.reference) continue;
        ASSERT_TRUE(r.figures.defined);
        EXPECT_EQ(fixed4(toDouble(r.figures.logOdds)), fixed4(e.values[0]));
        EXPECT_EQ(fixed4(toDouble(r.figures.standardError)), fixed4(e.values[1]));
        EXPECT_TRUE(sameOddsText(toDouble(r.figures.oddsRatio), e.values[2]));
        EXPECT_TRUE(sameLimitText(r.figures.lower, e.values[3]));
        EXPECT_TRUE(sameLimitText(r.figures.upper, e.values[4]));
    }
}

TEST_F(LevelOdds, AgreeWithRAtPrintedPrecision)
{
    std::map<std::string, std::vector<RFigure>> figures = readRFigures("or");
    static LevelOddsTable table;
    for (const LevelCase& c : levelCases) {
        SCOPED_TRACE(c.model);
        fit(c.data, c.factors, c.terms);
        levelOddsRatios(table, sessionProblem(), sessionFit(), state.variableNames, exactConfidenceZ(state.confidenceLevel));
        expectRows(table, figures[c.model]);
    }
}

// At 90 % and 99 % the limits are exp(a'b -/+ z se) with the exact z = qnorm(0.95) and
// qnorm(0.995) (models BSR@90, ISF@99 and so on of reference.R), while the state holds
// the results report's rounded 1.645 or 2.576: smoking in race 2 at 99 % has the limits
// 0.414 and 34.318, where 2.576 would give 0.413 and 34.323 (R: exp(1.3263247075 -/+
// 2.576 * 0.8577163501)).
TEST_F(LevelOdds, LimitsTakeTheExactQuantileOfTheLevel)
{
    std::map<std::string, std::vector<RFigure>> figures = readRFigures("or");
    static LevelOddsTable table;
    struct Level {
        int level;
        double roundedZ;
    } levels[] = {{90, 1.645}, {99, 2.576}};
    for (const Level& l : levels)
        for (const LevelCase& c : {levelCases[0], levelCases[5]}) {
            std::string model = std::string(c.model) + "@" + std::to_string(l.level);
            SCOPED_TRACE(model);
            fit(c.data, c.factors, c.terms);
            state.confidenceLevel = std::int16_t(l.level);
            state.confidenceZ = Real(l.roundedZ);
            levelOddsRatios(table, sessionProblem(), sessionFit(), state.variableNames, exactConfidenceZ(state.confidenceLevel));
            expectRows(table, figures[model]);
        }
}

// Percentiles interpolate between order statistics (hand-derived: h = (n - 1) q).
TEST_F(LevelOdds, PercentilesOfTheRecordsOfTheFit)
{
    struct Case {
        std::vector<double> values;
        int percent;
        double expected;
    } cases[] = {
        {{4, 1, 3, 2}, 25, 1.75},   // h = 0.75 between 1 and 2
        {{4, 1, 3, 2}, 50, 2.5},
        {{4, 1, 3, 2}, 75, 3.25},
        {{7}, 25, 7},               // one record
        {{0, 0, 1}, 50, 0},
        {{0, 0, 1}, 75, 0.5},
        {{5, 1, 9, 3, 7}, 50, 5},   // an order statistic itself
    };
    for (const Case& c : cases) {
        std::vector<std::vector<double>> records;
        for (double v : c.values) records.push_back({0, v});
        makeDataset({"CASE", "X"}, records);
        EXPECT_DOUBLE_EQ(toDouble(recordPercentile(sessionRecords(), 2, c.percent)), c.expected) << c.percent;
    }
    // Only the records of the fit count: the last one is outside.
    makeDataset({"CASE", "X"}, {{0, 1}, {0, 2}, {0, 100}});
    state.recordCount = 2;
    EXPECT_DOUBLE_EQ(toDouble(recordPercentile(sessionRecords(), 2, 75)), 1.75);
    state.recordCount = 0;
    EXPECT_DOUBLE_EQ(toDouble(recordPercentile(sessionRecords(), 2, 50)), 0.0);
}

// The variance of a sum takes the covariance: with V = [[4, -1.5], [-1.5, 1]] the sum
// of both has variance 4 + 1 - 3 = 2, their difference 4 + 1 + 3 = 8.
TEST_F(LevelOdds, VarianceOfTheSumIncludesTheCovariance)
{
    state.parameterCount = 2;
    state.coefficients[1] = Cell(0.5);
    state.coefficients[2] = Cell(0.25);
    state.covariance[packedIndex(1, 1)] = Real(4.0);
    state.covariance[packedIndex(2, 1)] = Real(-1.5);
    state.covariance[packedIndex(2, 2)] = Real(1.0);
    struct Case {
        Real a1, a2;
        double estimate, variance;
    } cases[] = {{Real(1), Real(1), 0.75, 2.0}, {Real(1), Real(-1), 0.25, 8.0}, {Real(0), Real(2), 0.5, 4.0}};
    for (const Case& c : cases) {
        Real a[maxFitParameters + 1] = {};
        a[1] = c.a1;
        a[2] = c.a2;
        CombinedOddsRatio r = combinedOddsRatio(a, 2, state.coefficients, state.covariance, exactConfidenceZ(state.confidenceLevel));
        ASSERT_TRUE(r.defined);
        EXPECT_NEAR(toDouble(r.logOdds), c.estimate, 1e-12);
        EXPECT_NEAR(toDouble(r.standardError), std::sqrt(c.variance), 1e-9);
        // z = qnorm(0.975) in R, the exact quantile of the default 95 %.
        EXPECT_NEAR(toDouble(r.upper), std::exp(c.estimate + 1.959963984540054 * std::sqrt(c.variance)), 1e-6);
    }
    Real zero[maxFitParameters + 1] = {};
    EXPECT_FALSE(combinedOddsRatio(zero, 2, state.coefficients, state.covariance, exactConfidenceZ(state.confidenceLevel)).defined);
}

// Terms that modify nothing give no rows: a variable with itself, and a factor whose
// single category (a missing value took the other) has no design variable.
TEST_F(LevelOdds, NoRowsWithoutAModification)
{
    static LevelOddsTable table;
    nameVariables({"CASE", "X", "F"});
    state.categoryCount[3] = 1;
    setTerms({{2, 0}, {2, 2}, {2, 3}, {3, 3}});
    levelOddsRatios(table, sessionProblem(), sessionFit(), state.variableNames, exactConfidenceZ(state.confidenceLevel));
    EXPECT_EQ(table.rowCount, 0);
}

}  // namespace
