// The test for trend against R (reference/effects/reference.R, figures in
// reference/effects/figures.txt): the model refitted with the factor's score, its
// category number less one, in place of its design variables, e.g. birthwt glm(low ~
// age + smoke + as.numeric(race)) against glm(low ~ age + smoke + r2 + r3):
//     coefficient 0.5291 se 0.2011, OR per category 1.697 (1.144, 2.518), Wald P 0.0085;
//     departure from linear trend LR 1.1399 on 1 df, P 0.2857
// In an interaction whose other variable has no term of its own the score must be 0 at
// the first category: casectl AGEGRP AGEGRP*CHOL, glm(case ~ g0 + g0:chol) with g0 =
// agegrp - 1 against the design variables and their products with CHOL, gives the
// departure 0.5945 on 4 df (P 0.9637); with agegrp 1..4 in its place the trend model holds
// CHOL's own effect and the "departure" is -0.6341 ("CTC onebased").
#include <cstring>

#include "effects_fixture.h"

namespace {

struct TrendCase {
    const char* model;   // key of figures.txt
    Dataset data;
    std::vector<FactorDefinition> factors;
    std::vector<std::pair<int, int>> terms;
    int factor;          // the factor tested
};

const TrendCase trendCases[] = {
    {"BTR", birthwt, {{4, {1.5, 2.5}, 1}}, {{2, 0}, {5, 0}, {4, 0}}, 4},
    {"BTR", birthwt, {{4, {1.5, 2.5}, 2}}, {{2, 0}, {5, 0}, {4, 0}}, 4},
    // The interaction SMOKE*RACE takes the category number as well.
    {"BTI", birthwt, {{4, {1.5, 2.5}, 1}}, {{2, 0}, {5, 0}, {4, 0}, {5, 4}}, 4},
    // Two categories: the trend model is the fitted model, 0 on 0 degrees of freedom.
    {"BT2", birthwt, {{5, {0.5}, 1}, {4, {1.5, 2.5}, 1}}, {{5, 0}, {4, 0}}, 5},
    // Conditional: infert SPONT INDUCED against clogit(method = "exact").
    {"ITR", infert, {{4, {0.5, 1.5}, 1}}, {{3, 0}, {4, 0}}, 4},
    {"CTR", casectl, {{3, {1.5, 2.5, 3.5}, 1}}, {{4, 0}, {3, 0}}, 3},
    {"CTI", casectl, {{3, {1.5, 2.5, 3.5}, 1}}, {{4, 0}, {3, 0}, {4, 3}}, 3},
    // AGEGRP*EXPYRS (EXPYRS preceding): each factor in turn, the other keeping its design.
    {"CFA", casectl, {{3, {1.5, 2.5, 3.5}, 1}, {7, {10, 20}, 2}}, {{3, 0}, {7, 0}, {3, 7}}, 3},
    {"CFE", casectl, {{7, {10, 20}, 2}, {3, {1.5, 2.5, 3.5}, 1}}, {{3, 0}, {7, 0}, {3, 7}}, 7},
    // The other variable of the interaction without a term of its own: a single
    // variable, a factor of preceding coding, and conditional.
    {"CTC", casectl, {{3, {1.5, 2.5, 3.5}, 1}}, {{3, 0}, {3, 6}}, 3},
    {"CFN", casectl, {{3, {1.5, 2.5, 3.5}, 1}, {7, {10, 20}, 2}}, {{3, 0}, {3, 7}}, 3},
    {"ITS", infert, {{4, {0.5, 1.5}, 1}}, {{4, 0}, {4, 3}}, 4},
};

// What the refit must leave as it found it.
struct Snapshot {
    std::vector<double> column, coefficients, covariance;
    std::vector<std::string> labels;
    std::vector<int> kinds;
    int parameterCount, categories;
    double initialLogLikelihood;

    static Snapshot of(int v)
    {
        Snapshot s;
        for (int r = 1; r <= state.recordCount; ++r) s.column.push_back(toDouble(cellAt(r, v)));
        for (int p = 1; p <= state.parameterCount; ++p) {
            s.coefficients.push_back(toDouble(state.coefficients[p]));
            s.labels.push_back(state.parameterLabel[p] + "|" + state.parameterCutpointLabel[p] + "|" +
                               std::to_string(state.parameterRole[p]));
        }
        for (int k = 1; k <= packedSize(state.parameterCount); ++k) s.covariance.push_back(toDouble(state.covariance[k]));
        for (int t = 1; t <= state.termCount; ++t) s.kinds.push_back(state.termKind[t]);
        s.parameterCount = state.parameterCount;
        s.categories = state.categoryCount[v];
        s.initialLogLikelihood = toDouble(state.initialLogLikelihood);
        return s;
    }

    bool operator==(const Snapshot&) const = default;
};

class Trend : public EffectsFixture {};

TEST_F(Trend, AgreesWithRAndLeavesTheFitAsItWas)
{
    std::map<std::string, std::vector<RFigure>> trend = readRFigures("trend");
    std::map<std::string, std::vector<RFigure>> departure = readRFigures("departure");
    for (const TrendCase& c : trendCases) {
        SCOPED_TRACE(c.model);
        Real ll = fit(c.data, c.factors, c.terms);
        Snapshot before = Snapshot::of(c.factor);
        TrendTest t;
        ASSERT_TRUE(trendTest(sessionProblem(), c.factor, state.matchedSetVariable, ll, exactConfidenceZ(state.confidenceLevel), t));
        EXPECT_TRUE(Snapshot::of(c.factor) == before);

        const std::vector<double>& e = trend[c.model].at(0).values;
        const std::vector<double>& d = departure[c.model].at(0).values;
        ASSERT_TRUE(t.fitted);
        EXPECT_TRUE(t.converged);
        EXPECT_EQ(t.categories, int(c.factors[0].cutpoints.size()) + 1);
        ASSERT_TRUE(t.perCategory.defined);
        EXPECT_EQ(fixed4(toDouble(t.perCategory.logOdds)), fixed4(e[0]));
        EXPECT_EQ(fixed4(toDouble(t.perCategory.standardError)), fixed4(e[1]));
        EXPECT_EQ(oddsRatioText(t.perCategory.oddsRatio), oddsText(e[2]));
        EXPECT_EQ(oddsLimitText(t.perCategory.lower), oddsText(e[3]));
        EXPECT_EQ(oddsLimitText(t.perCategory.upper), oddsText(e[4]));
        EXPECT_EQ(fixed4(toDouble(t.pValue)), fixed4(e[5]));
        EXPECT_EQ(fixed4(toDouble(t.departure)), fixed4(d[0]));
        EXPECT_EQ(t.departureDegrees, int(d[1]));
        // The terms' shares of the degrees of freedom, as reference.R states them: k - 2
        // for the factor's own term, the rest from its interactions.
        int shares = 0;
        for (int u = 1; u <= state.termCount; ++u) shares += trendDepartureDegrees(sessionModel(), c.factor, u);
        EXPECT_EQ(shares, t.departureDegrees);
        EXPECT_EQ(trendDepartureDegrees(sessionModel(), c.factor, mainEffectTerm(c.factor)), t.categories - 2);
        if (t.departureDegrees > 0) {
            EXPECT_EQ(fixed4(toDouble(t.departurePValue)), fixed4(d[2]));
        }
    }
}

// At 90 % and 99 % the odds ratio per category has the limits of the exact quantiles
// qnorm(0.95) and qnorm(0.995), while the state holds the results report's rounded 1.645
// or 2.576: for INDUCED in infert, 2.261 7.406 and 1.616 10.362 (ITR@90, ITR@99 of
// reference.R), where the rounded multipliers give the upper limits 7.407 and 10.363
// (R: exp(1.4090116319 + 1.645 * 0.3607124362), exp(1.4090116319 + 2.576 * 0.3607124362)).
TEST_F(Trend, LimitsTakeTheExactQuantileOfTheLevel)
{
    std::map<std::string, std::vector<RFigure>> trend = readRFigures("trend");
    struct Level {
        int level;
        double roundedZ;
    } levels[] = {{90, 1.645}, {99, 2.576}};
    const TrendCase& c = trendCases[4];   // ITR
    for (const Level& l : levels) {
        std::string model = std::string(c.model) + "@" + std::to_string(l.level);
        SCOPED_TRACE(model);
        Real ll = fit(c.data, c.factors, c.terms);
        state.confidenceLevel = std::int16_t(l.level);
        state.confidenceZ = Real(l.roundedZ);
        TrendTest t;
        ASSERT_TRUE(trendTest(sessionProblem(), c.factor, state.matchedSetVariable, ll, exactConfidenceZ(state.confidenceLevel), t));
        ASSERT_TRUE(t.fitted && t.perCategory.defined);
        const std::vector<double>& e = trend[model].at(0).values;
        EXPECT_EQ(oddsLimitText(t.perCategory.lower), oddsText(e[3]));
        EXPECT_EQ(oddsLimitText(t.perCategory.upper), oddsText(e[4]));
    }
}

// Only a factor with a term of its own and two categories or more has a trend test, and
// only one of three or more a row of the table; the outcome is never replaced, even as a
// factor in an interaction.
TEST_F(Trend, FactorsWithoutATermOfTheirOwnAreNotTested)
{
    fit(birthwt, {{4, {1.5, 2.5}, 1}}, {{2, 0}, {5, 4}});
    TrendTest t{};
    t.variable = -1;
    EXPECT_FALSE(trendTest(sessionProblem(), 4, state.matchedSetVariable, Real(0), exactConfidenceZ(state.confidenceLevel), t));   // RACE only in SMOKE*RACE
    EXPECT_FALSE(trendTest(sessionProblem(), 2, state.matchedSetVariable, Real(0), exactConfidenceZ(state.confidenceLevel), t));   // AGE is no factor
    EXPECT_EQ(t.variable, -1);
    static TrendTable table;
    trendTests(sessionProblem(), state.matchedSetVariable, Real(0), exactConfidenceZ(state.confidenceLevel), table);
    EXPECT_EQ(table.count, 0);

    // SMOKE of two categories has its test (0 on 0 degrees of freedom, above) but no row
    // in the table: its trend is its own coefficient.
    fit(birthwt, {{4, {1.5, 2.5}, 1}, {5, {0.5}, 1}}, {{2, 0}, {4, 0}, {5, 0}, {4, 5}});
    trendTests(sessionProblem(), state.matchedSetVariable, Real(0), exactConfidenceZ(state.confidenceLevel), table);
    ASSERT_EQ(table.count, 1);
    EXPECT_EQ(table.tests[1].variable, 4);
}

}  // namespace
