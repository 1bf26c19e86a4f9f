// The additional statistics against R (reference/extended/extended.R, figures in
// reference/extended/figures.txt): profile limits by refitting with the coefficient in
// an offset (glm, and clogit exact for the matched sets), Wald term tests from vcov,
// likelihood-ratio term tests by refitting without the term, the c-statistic from the
// Wilcoxon statistic with DeLong's standard error, Hosmer-Lemeshow and Firth's
// penalised fit written out in R. Every figure must agree at the 4 decimals the section
// prints. The limits are those of the exact quantiles of the level (z = qnorm(0.975) and
// qchisq(0.95, 1) = z^2 at 95 %), not of the results report's rounded 1.96.
#include "estimation/extended_fixture.h"

namespace {

class ExtendedFigureTest : public ExtendedFixture {
protected:
    static void expectFigure(const Figures& f, const std::string& key, double value)
    {
        auto it = f.find(key);
        ASSERT_NE(it, f.end()) << key;
        EXPECT_EQ(printed(value), printed(it->second)) << key;
    }

    static void expectLimits(const Figures& f, const std::string& model, const ProfileLimits* limits, int p)
    {
        for (int j = 1; j <= p; ++j) {
            std::string i = " " + std::to_string(j);
            EXPECT_EQ(limits[j].lower.status, limitFound) << model << " lower" << i;
            EXPECT_EQ(limits[j].upper.status, limitFound) << model << " upper" << i;
            expectFigure(f, model + " lower" + i, toDouble(limits[j].lower.value));
            expectFigure(f, model + " upper" + i, toDouble(limits[j].upper.value));
        }
    }

    static void expectTests(const Figures& f, const std::string& model, const ExtendedFigures& x)
    {
        for (int k = 1; k <= x.testCount; ++k) {
            std::string i = " " + std::to_string(k);
            ASSERT_TRUE(x.tests[k].waldDefined && x.tests[k].ratioDefined) << model << i;
            expectFigure(f, model + " wald" + i, toDouble(x.tests[k].wald));
            expectFigure(f, model + " waldp" + i, toDouble(x.tests[k].waldP));
            expectFigure(f, model + " lr" + i, toDouble(x.tests[k].likelihoodRatio));
            expectFigure(f, model + " lrp" + i, toDouble(x.tests[k].ratioP));
        }
    }

    static void expectCStatistic(const Figures& f, const std::string& model, const ExtendedFigures& x)
    {
        ASSERT_TRUE(x.discrimination);
        expectFigure(f, model + " c", toDouble(x.cStatistic));
        expectFigure(f, model + " clower", toDouble(x.cLower));
        expectFigure(f, model + " cupper", toDouble(x.cUpper));
    }

    static void expectDiscrimination(const Figures& f, const std::string& model, const ExtendedFigures& x)
    {
        expectCStatistic(f, model, x);
        expectFigure(f, model + " hl", toDouble(x.hosmerLemeshow));
        expectFigure(f, model + " hlgroups", x.hosmerGroups);
        expectFigure(f, model + " hlp", toDouble(x.hosmerP));
        EXPECT_EQ(x.hosmerDegrees, x.hosmerGroups - 2);
    }

    static void expectFirth(const Figures& f, const std::string& model, const ExtendedFigures& x)
    {
        ASSERT_TRUE(x.firth.fitted);
        for (int j = 1; j <= x.parameters; ++j) {
            std::string i = " " + std::to_string(j);
            expectFigure(f, model + " firth" + i, toDouble(x.firth.coefficient[j]));
            expectFigure(f, model + " firthse" + i, toDouble(x.firth.standardError[j]));
            ASSERT_EQ(x.firth.limits[j].lower.status, limitFound) << model << i;
            ASSERT_EQ(x.firth.limits[j].upper.status, limitFound) << model << i;
            expectFigure(f, model + " firthlower" + i, toDouble(x.firth.limits[j].lower.value));
            expectFigure(f, model + " firthupper" + i, toDouble(x.firth.limits[j].upper.value));
        }
        expectFigure(f, model + " firthpll", toDouble(x.firth.penalisedLogLikelihood));
    }
};

// SMOKE AGEGRP CHOL EXPYRS SMOKE*EXPYRS, unconditional: 10 parameters with the constant;
// tests of AGEGRP (3), EXPYRS (2) and SMOKE*EXPYRS (2).
TEST_F(ExtendedFigureTest, UnconditionalSampleFitAgreesWithR)
{
    Figures f = readFigures();
    loadSample(0);
    setTerms({{4, 0}, {3, 0}, {6, 0}, {7, 0}, {4, 7}});
    ExtendedFigures x = fitAndCompute();
    ASSERT_EQ(x.parameters, 10);
    EXPECT_EQ(x.tested, 9);
    EXPECT_FALSE(x.separation);
    EXPECT_EQ(x.extremeRecords, 0);
    expectLimits(f, "U1", x.limits, 10);
    ASSERT_EQ(x.testCount, 3);
    int terms[] = {2, 4, 5}, firsts[] = {2, 6, 8}, degrees[] = {3, 2, 2};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(x.tests[k].term, terms[k - 1]);
        EXPECT_EQ(x.tests[k].first, firsts[k - 1]);
        EXPECT_EQ(x.tests[k].degrees, degrees[k - 1]);
    }
    expectTests(f, "U1", x);
    expectDiscrimination(f, "U1", x);
}

// SMOKE AGEGRP: 8 covariate patterns, ties in the ranks and in the deciles (6 groups);
// more patterns than its 5 parameters, so not saturated. With SMOKE*AGEGRP it has 8
// parameters and is saturated: every fitted probability is its pattern's proportion of
// cases, and Hosmer-Lemeshow is 0 on its 6 groups.
TEST_F(ExtendedFigureTest, TiedFittedProbabilitiesStayTogether)
{
    Figures f = readFigures();
    loadSample(0);
    setTerms({{4, 0}, {3, 0}});
    ExtendedFigures x = fitAndCompute();
    expectDiscrimination(f, "U2", x);
    EXPECT_GT(x.patterns, x.parameters);   // counted no further than one past them
    EXPECT_FALSE(x.saturated);

    setTerms({{4, 0}, {3, 0}, {4, 3}});
    x = fitAndCompute();
    ASSERT_EQ(x.parameters, 8);
    expectDiscrimination(f, "U3", x);
    EXPECT_EQ(x.patterns, int(f.at("U3 patterns")));
    EXPECT_TRUE(x.saturated);
}

// SMOKE CHOL EXPYRS conditional on the 100 matched sets (92 of 1:3, 8 of 2:2).
TEST_F(ExtendedFigureTest, ConditionalSampleFitAgreesWithR)
{
    Figures f = readFigures();
    loadSample(1);
    setTerms({{4, 0}, {6, 0}, {7, 0}});
    ExtendedFigures x = fitAndCompute();
    ASSERT_EQ(x.parameters, 4);
    EXPECT_FALSE(x.separation);
    EXPECT_FALSE(x.discrimination);
    expectLimits(f, "C1", x.limits, 4);
    ASSERT_EQ(x.testCount, 1);
    expectTests(f, "C1", x);
    EXPECT_EQ(x.sets.sets, 100);
    EXPECT_EQ(x.sets.informative, 100);
    EXPECT_EQ(x.sets.cases, 92 + 16);
    EXPECT_EQ(x.sets.controls, 92 * 3 + 16);
    EXPECT_EQ(x.sets.uninformative, 0);
    EXPECT_EQ(x.sets.largest, 4);
}

// Every exposed subject a case: EXPO runs off to infinity while AGE and the constant do
// not; the upper profile limit of EXPO is infinite, its lower one and both of AGE finite.
TEST_F(ExtendedFigureTest, SeparationIsNamedAndFittedByFirth)
{
    Figures f = readFigures();
    load({"CASE", "EXPO", "AGE"}, "tests/estimation/reference/extended/separation.dat", 1, 0);
    setTerms({{2, 0}, {3, 0}});
    ExtendedFigures x = fitAndCompute();
    ASSERT_TRUE(x.separation);
    EXPECT_TRUE(x.diverging[1]);
    EXPECT_FALSE(x.diverging[2]);
    EXPECT_EQ(x.limits[1].upper.status, limitInfinite);
    ASSERT_EQ(x.limits[1].lower.status, limitFound);
    expectFigure(f, "S1 lower 1", toDouble(x.limits[1].lower.value));
    ASSERT_EQ(x.limits[2].lower.status, limitFound);
    ASSERT_EQ(x.limits[2].upper.status, limitFound);
    expectFigure(f, "S1 lower 2", toDouble(x.limits[2].lower.value));
    expectFigure(f, "S1 upper 2", toDouble(x.limits[2].upper.value));
    expectFirth(f, "S1", x);
    expectCStatistic(f, "S1", x);
}

// Pairs in which every pair discordant for EXPO has the case exposed: the conditional
// Firth fit.
TEST_F(ExtendedFigureTest, ConditionalSeparationGetsTheConditionalFirthFit)
{
    Figures f = readFigures();
    load({"SET", "CASE", "EXPO", "X"}, "tests/estimation/reference/extended/pairs.dat", 2, 1);
    setTerms({{3, 0}, {4, 0}});
    ExtendedFigures x = fitAndCompute();
    ASSERT_TRUE(x.separation);
    EXPECT_TRUE(x.diverging[1]);
    EXPECT_FALSE(x.diverging[2]);
    EXPECT_EQ(x.limits[1].upper.status, limitInfinite);
    expectFirth(f, "S2", x);
}

// Sets of two cases and two controls as well as 1:2 sets, the cases holding as many of
// their set's exposures as they can: the Firth fit of the exact conditional likelihood.
TEST_F(ExtendedFigureTest, SeveralCasesPerSetGetTheExactConditionalFirthFit)
{
    Figures f = readFigures();
    load({"SET", "CASE", "EXPO", "X"}, "tests/estimation/reference/extended/sets.dat", 2, 1);
    setTerms({{3, 0}, {4, 0}});
    ExtendedFigures x = fitAndCompute();
    ASSERT_TRUE(x.separation);
    EXPECT_TRUE(x.diverging[1]);
    EXPECT_FALSE(x.diverging[2]);
    EXPECT_EQ(x.sets.informative, 10);
    expectFirth(f, "S3", x);
}

// At 90 % and 99 % the limits are those of the exact quantiles, z = qnorm(0.95) =
// 1.6448536 and qnorm(0.995) = 2.5758293 for the c-statistic, the profile limits where
// the likelihood-ratio statistic reaches qchisq(0.90, 1) = 2.7055 and qchisq(0.99, 1) =
// 6.6349 (models U1@90, U1@99 and so on of extended.R), while the state holds the
// rounded multiplier of the results report, as the parameters menu leaves it. At the
// rounded 1.645 and 2.576 R puts SMOKE's limits in U1 at 0.4815 2.1206 and 0.0094 2.5963
// (the "rounded" lines of figures.txt), the exact quantiles at 0.4815 2.1205 and 0.0095
// 2.5962.
TEST_F(ExtendedFigureTest, LimitsTakeTheExactQuantileOfTheLevel)
{
    Figures f = readFigures();
    struct Level {
        int level;
        double roundedZ;
    } levels[] = {{90, 1.645}, {99, 2.576}};
    for (const Level& l : levels) {
        const std::string at = "@" + std::to_string(l.level);
        SCOPED_TRACE(at);
        auto chooseLevel = [&l] {
            resetForTest();
            state.confidenceLevel = std::int16_t(l.level);
            state.confidenceZ = Real(l.roundedZ);
        };

        chooseLevel();
        loadSample(0);
        setTerms({{4, 0}, {3, 0}, {6, 0}, {7, 0}, {4, 7}});
        ExtendedFigures x = fitAndCompute();
        expectLimits(f, "U1" + at, x.limits, 10);
        expectCStatistic(f, "U1" + at, x);

        chooseLevel();
        loadSample(1);
        setTerms({{4, 0}, {6, 0}, {7, 0}});
        x = fitAndCompute();
        expectLimits(f, "C1" + at, x.limits, 4);

        chooseLevel();
        load({"CASE", "EXPO", "AGE"}, "tests/estimation/reference/extended/separation.dat", 1, 0);
        setTerms({{2, 0}, {3, 0}});
        x = fitAndCompute();
        ASSERT_TRUE(x.firth.fitted);
        EXPECT_EQ(x.limits[1].upper.status, limitInfinite);
        ASSERT_EQ(x.limits[1].lower.status, limitFound);
        expectFigure(f, "S1" + at + " lower 1", toDouble(x.limits[1].lower.value));
        expectFigure(f, "S1" + at + " lower 2", toDouble(x.limits[2].lower.value));
        expectFigure(f, "S1" + at + " upper 2", toDouble(x.limits[2].upper.value));
        for (int j = 1; j <= 3; ++j) {
            std::string i = " " + std::to_string(j);
            ASSERT_EQ(x.firth.limits[j].lower.status, limitFound) << j;
            ASSERT_EQ(x.firth.limits[j].upper.status, limitFound) << j;
            expectFigure(f, "S1" + at + " firthlower" + i, toDouble(x.firth.limits[j].lower.value));
            expectFigure(f, "S1" + at + " firthupper" + i, toDouble(x.firth.limits[j].upper.value));
        }
    }
}

// Set counts by hand: a 1:2 set, a set of two cases, one of three controls and a 2:2 set.
TEST_F(ExtendedFigureTest, MatchedSetsCountTheInformativeOnes)
{
    setRecords({{1, 1}, {1, 0}, {1, 0}, {2, 1}, {2, 1}, {3, 0}, {3, 0}, {3, 0}, {4, 1}, {4, 1}, {4, 0}, {4, 0}});
    state.outcomeVariable = 2;
    state.matchedSetVariable = 1;
    countSets();
    MatchedSetCounts c = countMatchedSets(sessionRecords());
    EXPECT_EQ(c.sets, 4);
    EXPECT_EQ(c.informative, 2);
    EXPECT_EQ(c.cases, 3);
    EXPECT_EQ(c.controls, 4);
    EXPECT_EQ(c.uninformative, 2);
    EXPECT_EQ(c.largest, 4);
}

}  // namespace
