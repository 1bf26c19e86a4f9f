// The fit as a value: a fit reads only the model, records and options it is handed and
// changes nothing of the session; a derived model (the trend model of a factor) is
// another value, with the data as they were; a stop asked for within a long cycle
// abandons the fit there.
#include <cstring>

#include "building/building.h"
#include "estimation/contributions.h"
#include "estimation/estimation.h"
#include "estimation/fit_fixture.h"
#include "model/model.h"

namespace {

class FitValue : public FitFixture {
protected:
    // CASE X G: X a measurement, G a factor of four levels coded 1..4.
    void makeData(int n)
    {
        std::vector<std::vector<double>> recs;
        for (int r = 1; r <= n; ++r) {
            double x = double((r * 37) % 23) / 4.0 - 2.5;
            double g = double(1 + (r * 11) % 4);
            double y = ((r * 7) % 10) < 3 + (x > 0 ? 2 : 0) + (g > 2 ? 1 : 0) ? 1.0 : 0.0;
            recs.push_back({y, x, g});
        }
        makeDataset({"CASE", "X", "G"}, recs);
        state.outcomeVariable = 1;
        state.analysisMethod = methodUnconditional;
        makeFactor(3, {1.5, 2.5, 3.5}, 1);
        setTerms({{2, 0}, {3, 0}});
    }
};

// fit() of the session's own model finds what the session's fit stores, and leaves the
// session's coefficients, covariance, parameters and data untouched.
TEST_F(FitValue, AFitChangesNothingOfTheSession)
{
    makeData(200);
    FitResult stored = fitSessionModel();
    ASSERT_FALSE(stored.singular);
    const int p = state.parameterCount;
    ASSERT_EQ(p, 5);   // X, three design variables, the constant

    // A different model value (X alone) fitted while the session holds X G.
    AnalysisState before;
    std::memcpy(before.coefficients, state.coefficients, sizeof before.coefficients);
    std::memcpy(before.covariance, state.covariance, sizeof before.covariance);
    std::vector<double> g = columnValues(3, 200);
    FitProblem problem = sessionProblem();
    problem.model = modelOfFirstTerms(problem.model, 1);
    FitResult alone = fit(problem);
    ASSERT_FALSE(alone.singular);
    EXPECT_EQ(alone.parameters, 2);
    EXPECT_EQ(int(state.parameterCount), p);
    EXPECT_EQ(std::memcmp(before.coefficients, state.coefficients, sizeof before.coefficients), 0);
    EXPECT_EQ(std::memcmp(before.covariance, state.covariance, sizeof before.covariance), 0);
    EXPECT_EQ(columnValues(3, 200), g);

    // The session's model as a value gives the stored fit to the bit.
    FitResult again = fit(sessionProblem());
    for (int i = 1; i <= p; ++i) EXPECT_EQ(toDouble(again.coefficients[i]), toDouble(state.coefficients[i])) << i;
    EXPECT_EQ(toDouble(again.logLikelihood), toDouble(stored.logLikelihood));
}

// The trend model of G holds one column, the category number less one, where the model
// has G's three design variables; the data keep the codes 1..4.
TEST_F(FitValue, TheTrendModelScoresTheFactorInItsDesignRows)
{
    makeData(12);
    FitModel model = sessionModel();
    FitModel trend = trendModelOf(model, 3);
    EXPECT_EQ(model.parameterCount, 4);
    EXPECT_EQ(trend.parameterCount, 2);
    EXPECT_EQ(trend.termKind[2], termSingle);
    static DesignRow block[designBlockRows + 1];
    buildModelRows(trend, sessionRecords(), block, 1, 12);
    for (int r = 1; r <= 12; ++r) {
        EXPECT_EQ(toDouble(block[r][1]), recordValue(r, 2)) << r;
        EXPECT_EQ(toDouble(block[r][2]), recordValue(r, 3) - 1.0) << r;
        EXPECT_EQ(toDouble(block[r][3]), 0.0) << "nothing past the trend model's columns";
    }
    std::vector<double> codes = columnValues(3, 12);
    for (double c : codes) EXPECT_TRUE(c >= 1.0 && c <= 4.0);
}

int stopAfter = 0;   // the question of stopWanted that says yes
int asked = 0;
bool stopOnCall()
{
    return ++asked >= stopAfter;
}

// Asked between cycles and now and then within one: a yes at the first question within
// the first cycle (6000 records, more than one stretch of records between questions)
// abandons the fit in that cycle; a yes at the question before the third cycle abandons
// it there, after two whole cycles (the count then names the cycle that did not run).
TEST_F(FitValue, AStopAskedForAbandonsTheFitWhereItIs)
{
    makeData(6000);
    FitProblem problem = sessionProblem();
    problem.options.maxIterations = 50;
    problem.options.convergenceCriterion = Real(1e-30);
    problem.options.stopWanted = stopOnCall;

    // The questions of one cycle: the one before it and those within it.
    asked = 0;
    stopAfter = 1 << 30;
    FitProblem one = problem;
    one.options.maxIterations = 1;
    fit(one);
    const int perCycle = asked;
    ASSERT_GE(perCycle, 2) << "the cycle asks within itself";

    struct Case { int yesAt; int cycles; } cases[] = {{2, 1}, {2 * perCycle + 1, 3}};
    for (const Case& c : cases) {
        asked = 0;
        stopAfter = c.yesAt;
        FitResult r = fit(problem);
        EXPECT_TRUE(r.abandoned) << c.yesAt;
        EXPECT_FALSE(r.singular);
        EXPECT_EQ(r.cycles, c.cycles) << c.yesAt;
        EXPECT_EQ(asked, c.yesAt) << "no question after the yes";
    }

    // The same cycle cut into parts over the threads (braxel-soft sums on one thread):
    // the main thread asks before each part it takes, and the others skip theirs once
    // it has heard the yes. When the other threads take every part of the first cycle,
    // the yes comes in the second.
    const double threshold = threadedCycleWork;
    threadedCycleWork = 0.0;
    asked = 0;
    stopAfter = 2;
    FitResult parted = fit(problem);
    threadedCycleWork = threshold;
    EXPECT_TRUE(parted.abandoned);
    EXPECT_LE(parted.cycles, 2);
    EXPECT_EQ(asked, 2);
}

}  // namespace
