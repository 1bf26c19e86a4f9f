// The unconditional fit: start, cycles, limits, blocks of records and the faults it must
// survive. Expected figures are derived by hand beside each test.
#include <cmath>
#include <cstdint>

#include "building/building.h"
#include "estimation/fit_work.h"
#include "estimation/fit_fixture.h"

namespace {

class UnconditionalFit : public FitFixture {
protected:
    // CASE X: cases at x = 1..k, controls at x = k+1..n shifted so the classes overlap.
    void makeOverlapping(int n)
    {
        std::vector<std::vector<double>> recs;
        for (int r = 1; r <= n; ++r) {
            double x = double((r * 37) % 11) - 5.0;
            double y = ((r * 7) % 10) < 3 + (x > 0 ? 3 : 0) ? 1.0 : 0.0;
            recs.push_back({y, x, double(r % 2)});
        }
        makeDataset({"CASE", "X", "Z"}, recs);
        state.outcomeVariable = 1;
        state.analysisMethod = methodUnconditional;
    }
};

// Three cases among ten records: the constant starts at ln(3/7), which already solves the
// likelihood equation, so one cycle with score 0; LL = 3 ln 0.3 + 7 ln 0.7 = -6.108643021.
TEST_F(UnconditionalFit, ConstantAloneStartsAtTheLogOddsAndStopsAfterOneCycle)
{
    makeDataset({"CASE", "X"}, {{1, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 0}});
    state.outcomeVariable = 1;
    setTerms({});
    FitResult out = fitSessionModel();
    EXPECT_FALSE(out.singular);
    EXPECT_EQ(out.cycles, 1);
    EXPECT_EQ(int(state.parameterCount), 1);
    EXPECT_EQ(state.parameterLabel[1], "CONSTANT");
    EXPECT_NEAR(coefficient(1), std::log(3.0 / 7.0), 1e-6);
    EXPECT_NEAR(toDouble(state.initialLogLikelihood), -6.108643021, 1e-8);
    EXPECT_NEAR(toDouble(out.scoreStatistic), 0.0, 1e-9);
    // The variance of the log odds is 1/(N p q) = 1/2.1.
    EXPECT_NEAR(standardError(1), std::sqrt(1.0 / 2.1), 1e-6);
}

// The first cycle always runs; the limit is compared unsigned, so -1 allows 65535.
TEST_F(UnconditionalFit, IterationLimit)
{
    makeOverlapping(40);
    setTerms({{2, 0}});
    state.maxIterations = 15;
    int needed = fitSessionModel().cycles;
    ASSERT_GT(needed, 2);
    ASSERT_LT(needed, 15);
    struct Case { int limit; int cycles; } cases[] = {
        {0, 1}, {1, 1}, {2, 2}, {needed - 1, needed - 1}, {needed, needed}, {needed + 1, needed}, {-1, needed},
    };
    for (const Case& c : cases) {
        setTerms({{2, 0}});
        state.maxIterations = std::int16_t(c.limit);
        EXPECT_EQ(fitSessionModel().cycles, c.cycles) << "limit " << c.limit;
    }
}

// Records summed in blocks of 70 give the sums of one direct pass over the records,
// written out here from the definitions.
TEST_F(UnconditionalFit, BlocksOfRecordsGiveTheSumsOfOnePass)
{
    for (int n : {69, 70, 71, 141}) {
        SCOPED_TRACE(n);
        makeOverlapping(n);
        setTerms({{2, 0}, {3, 0}});
        const int p = 3;
        state.coefficients[1] = Cell(0.25);
        state.coefficients[2] = Cell(-0.5);
        state.coefficients[3] = Cell(0.125);
        CycleSums s = sumsAt(p);

        double ll = 0, u[4] = {0, 0, 0, 0}, info[7] = {0, 0, 0, 0, 0, 0, 0};
        for (int r = 1; r <= n; ++r) {
            double x[4] = {0, toDouble(cellAt(r, 2)), toDouble(cellAt(r, 3)), 1.0};
            double y = toDouble(cellAt(r, 1));
            double eta = 0.25 * x[1] - 0.5 * x[2] + 0.125;
            double pi = 1 / (1 + std::exp(-eta));
            ll += y * std::log(pi) + (1 - y) * std::log(1 - pi);
            for (int i = 1; i <= p; ++i) {
                u[i] += (y - pi) * x[i];
                for (int l = 1; l <= i; ++l) info[packedIndex(i, l)] += pi * (1 - pi) * x[i] * x[l];
            }
        }
        double tol = softBuild ? 1e-9 : 1e-12;
        EXPECT_NEAR(toDouble(s.logLikelihood), ll, tol * n);
        for (int i = 1; i <= p; ++i) EXPECT_NEAR(toDouble(s.score[i]), u[i], tol * n) << i;
        for (int k = 1; k <= 6; ++k) EXPECT_NEAR(toDouble(s.information[k]), info[k], tol * n) << k;
    }
}

// Score and information are the first and second derivatives of the log-likelihood
// (central differences, step h, error of order h^2).
TEST_F(UnconditionalFit, ScoreAndInformationAreDerivativesOfTheLogLikelihood)
{
    makeOverlapping(90);
    setTerms({{2, 0}, {3, 0}});
    const int p = 3;
    const double beta[4] = {0, 0.3, -0.7, 0.2};
    auto llAt = [&](const double* b) {
        for (int i = 1; i <= p; ++i) state.coefficients[i] = Cell(b[i]);
        return toDouble(sumsAt(p).logLikelihood);
    };
    for (int i = 1; i <= p; ++i) state.coefficients[i] = Cell(beta[i]);
    CycleSums s = sumsAt(p);
    const double h = softBuild ? 1.0 / 256 : 1.0 / 1024;   // exact in both Cells
    for (int i = 1; i <= p; ++i) {
        double up[4], down[4];
        std::copy(beta, beta + 4, up);
        std::copy(beta, beta + 4, down);
        up[i] += h;
        down[i] -= h;
        double du = (llAt(up) - llAt(down)) / (2 * h);
        EXPECT_NEAR(toDouble(s.score[i]), du, 1e-3) << i;
        for (int l = 1; l <= i; ++l) {
            double upl[4], downl[4];
            std::copy(beta, beta + 4, upl);
            std::copy(beta, beta + 4, downl);
            upl[l] += h;
            downl[l] -= h;
            for (int q = 1; q <= p; ++q) state.coefficients[q] = Cell(upl[q]);
            double su = toDouble(sumsAt(p).score[i]);
            for (int q = 1; q <= p; ++q) state.coefficients[q] = Cell(downl[q]);
            double sd = toDouble(sumsAt(p).score[i]);
            EXPECT_NEAR(toDouble(s.information[packedIndex(i, l)]), -(su - sd) / (2 * h), 1e-3) << i << "," << l;
        }
    }
}

// Complete separation: the estimates run away, every figure stays finite and the fit
// ends on the limit (the report's no-convergence remark), or on a singular matrix once
// the information has vanished, but never with a NaN.
TEST_F(UnconditionalFit, SeparationStaysFinite)
{
    // Far enough that the information (about far^2) passes the largest Cell.
    const double beyondCell = largeBuild ? 1.0e200 : 1.0e30;
    struct Case { int limit; double far; } cases[] = {{15, 2000.0}, {400, 2000.0}, {15, beyondCell}};
    for (const Case& c : cases) {
        const int limit = c.limit;
        SCOPED_TRACE(limit);
        SCOPED_TRACE(c.far);
        std::vector<std::vector<double>> recs;
        for (int r = 1; r <= 20; ++r) recs.push_back({r <= 8 ? 1.0 : 0.0, r <= 8 ? double(r) : double(r) + 5});
        // A far control whose predictor soon leaves the exponential's range; at 1.0E30
        // (1.0E200 in braxel-large) its information no longer fits a Cell and the fit
        // ends as singular.
        recs.push_back({0.0, c.far});
        makeDataset({"CASE", "X"}, recs);
        state.outcomeVariable = 1;
        setTerms({{2, 0}});
        state.maxIterations = std::int16_t(limit);
        FitResult out = fitSessionModel();
        EXPECT_TRUE(std::isfinite(toDouble(out.logLikelihood)));
        EXPECT_TRUE(std::isfinite(toDouble(state.initialLogLikelihood)));
        EXPECT_TRUE(std::isfinite(toDouble(out.scoreStatistic)));
        for (int i = 1; i <= state.parameterCount; ++i) {
            EXPECT_TRUE(std::isfinite(coefficient(i))) << i;
            EXPECT_FALSE(std::isnan(toDouble(state.covariance[packedIndex(i, i)]))) << i;
        }
        if (c.far > 1e10) {
            EXPECT_TRUE(out.singular);
        }
        if (limit == 15 && c.far < 1e10) {
            EXPECT_FALSE(out.singular);
            EXPECT_EQ(out.cycles, 15);
        }
    }
}

// Two terms with the same values give identical columns: the second pivot fails the
// tolerance test in cycle 1.
TEST_F(UnconditionalFit, IdenticalColumnsAreSingularInTheFirstCycle)
{
    makeOverlapping(30);
    for (int r = 1; r <= 30; ++r) cellAt(r, 3) = cellAt(r, 2);
    setTerms({{2, 0}, {3, 0}});
    FitResult out = fitSessionModel();
    EXPECT_TRUE(out.singular);
    EXPECT_EQ(out.cycles, 1);
    EXPECT_NE(out.inversionStatus, 0);
}

// Sixty parameters and the constant, the most a fit holds: 600 random records converge
// without a singular matrix, the constant is parameter 61, and the score vanishes at the
// estimates.
TEST_F(UnconditionalFit, SixtyParametersAndTheConstant)
{
    std::vector<std::string> names = {"CASE"};
    for (int v = 1; v <= 60; ++v) names.push_back("X" + std::to_string(v));
    std::vector<std::vector<double>> recs;
    std::uint32_t seed = 12345;
    auto next = [&]() { seed = seed * 1103515245u + 12345u; return double((seed >> 16) % 1000) / 250.0 - 2.0; };
    for (int r = 1; r <= 600; ++r) {
        std::vector<double> rec(61);
        double eta = -0.5;
        for (int v = 1; v <= 60; ++v) {
            rec[std::size_t(v)] = next();
            if (v <= 3) eta += 0.8 * rec[std::size_t(v)];
        }
        rec[0] = next() * 0.25 + 0.5 < 1 / (1 + std::exp(-eta)) ? 1.0 : 0.0;
        recs.push_back(rec);
    }
    makeDataset(names, recs);
    state.outcomeVariable = 1;
    std::vector<std::pair<int, int>> terms;
    for (int v = 2; v <= 61; ++v) terms.push_back({v, 0});
    setTerms(terms);
    ASSERT_EQ(int(state.parameterCount), 60);
    FitResult out = fitSessionModel();
    EXPECT_FALSE(out.singular);
    EXPECT_EQ(int(state.parameterCount), 61);
    EXPECT_EQ(state.parameterLabel[61], "CONSTANT");
    EXPECT_LT(out.cycles, 15);
    // At the estimates the score vanishes.
    CycleSums s = sumsAt(61);
    for (int i = 1; i <= 61; ++i) EXPECT_NEAR(toDouble(s.score[i]), 0.0, 1e-3) << i;
}

}  // namespace

// The rows a fit keeps for all its cycles give, bit for bit, the sums of rows built
// block by block in each cycle, for counts around the block size.
TEST_F(UnconditionalFit, KeptDesignRowsGiveTheSumsOfRowsBuiltPerCycle)
{
    for (int n : {1, 70, 141}) {
        SCOPED_TRACE(n);
        makeOverlapping(n);
        setTerms({{2, 0}, {3, 0}});
        const int p = 3;
        state.coefficients[1] = Cell(0.25);
        state.coefficients[2] = Cell(-0.5);
        state.coefficients[3] = Cell(0.125);
        centreDesignColumns(work(), sessionProblem(), p);
        ASSERT_TRUE(fitDesignServes(work(), p, state.recordCount));
        CycleSums kept = sumsAt(p);
        releaseFitDesign(work());   // the centres stay
        CycleSums built = sumsAt(p);
        clearDesignCentres(work());
        EXPECT_EQ(toDouble(kept.logLikelihood), toDouble(built.logLikelihood));
        for (int i = 1; i <= p; ++i) EXPECT_EQ(toDouble(kept.score[i]), toDouble(built.score[i])) << i;
        for (int k = 1; k <= packedSize(p); ++k)
            EXPECT_EQ(toDouble(kept.information[k]), toDouble(built.information[k])) << k;
    }
}

// A cycle summed in parts covers every record once: its sums agree with the one sum in
// record order to the rounding of the additions (a record left out or taken twice would
// move them by far more), with the rows kept or built in each part, for counts that
// leave the parts full, short or empty (64 parts of whole batches of 8 records). Kept
// and built rows give the same sums bit for bit.
TEST_F(UnconditionalFit, SumsInPartsAgreeWithOneSumInRecordOrder)
{
    const double threshold = threadedCycleWork;
    for (int n : {1, 9, 141, 512, 1000}) {
        SCOPED_TRACE(n);
        makeOverlapping(n);
        setTerms({{2, 0}, {3, 0}});
        const int p = 3;
        state.coefficients[1] = Cell(0.25);
        state.coefficients[2] = Cell(-0.5);
        state.coefficients[3] = Cell(0.125);
        threadedCycleWork = 1e300;
        centreDesignColumns(work(), sessionProblem(), p);
        ASSERT_FALSE(cycleInParts(state.recordCount, p));
        CycleSums one = sumsAt(p);
        clearDesignCentres(work());

        threadedCycleWork = 0.0;
        EXPECT_EQ(cycleInParts(state.recordCount, p), !softBuild);
        centreDesignColumns(work(), sessionProblem(), p);
        ASSERT_TRUE(keepFitDesign(work(), sessionProblem(), p, true));
        CycleSums kept = sumsAt(p);
        releaseFitDesign(work());   // the centres stay
        CycleSums built = sumsAt(p);
        clearDesignCentres(work());
        threadedCycleWork = threshold;

        auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * (1.0 + std::fabs(b)); };
        EXPECT_EQ(toDouble(kept.logLikelihood), toDouble(built.logLikelihood));
        EXPECT_TRUE(near(toDouble(kept.logLikelihood), toDouble(one.logLikelihood)));
        for (int i = 1; i <= p; ++i) {
            EXPECT_EQ(toDouble(kept.score[i]), toDouble(built.score[i])) << i;
            EXPECT_TRUE(near(toDouble(kept.score[i]), toDouble(one.score[i]))) << i;
        }
        for (int k = 1; k <= packedSize(p); ++k) {
            EXPECT_EQ(toDouble(kept.information[k]), toDouble(built.information[k])) << k;
            EXPECT_TRUE(near(toDouble(kept.information[k]), toDouble(one.information[k]))) << k;
        }
    }
}

// A model of single variables reads its rows straight from the records; any other model
// builds them in blocks of design rows. X, Z and X, Z * ONE (ONE a column of 1s) have
// the same design columns, so the same centres and, bit for bit, the same sums, whether
// the rows are kept or built in each cycle, in one sum or in parts.
TEST_F(UnconditionalFit, RowsReadStraightFromTheRecordsGiveTheSumsOfBuiltRows)
{
    const double threshold = threadedCycleWork;
    for (int n : {1, 70, 141, 1000}) {
        std::vector<std::vector<double>> recs;
        for (int r = 1; r <= n; ++r) {
            double x = 0.375 * double((r * 37) % 11) + 1900.0;
            recs.push_back({((r * 7) % 10) < 4 ? 1.0 : 0.0, x, double(r % 3) - 0.5, 1.0});
        }
        makeDataset({"CASE", "X", "Z", "ONE"}, recs);
        state.outcomeVariable = 1;
        state.analysisMethod = methodUnconditional;
        const int p = 3;
        for (double cycleWork : {1e300, 0.0}) {
            SCOPED_TRACE(testing::Message() << "records " << n << " parts " << (cycleWork == 0.0));
            threadedCycleWork = cycleWork;
            CycleSums sums[2][2];   // [straight, built][kept, per cycle]
            Real centres[2][p + 1];
            for (int built = 0; built < 2; ++built) {
                if (built)
                    setTerms({{2, 0}, {3, 4}});
                else
                    setTerms({{2, 0}, {3, 0}});
                ASSERT_EQ(int(state.parameterCount), 2);
                state.coefficients[1] = Cell(0.25);
                state.coefficients[2] = Cell(-0.5);
                state.coefficients[3] = Cell(0.125);
                centreDesignColumns(work(), sessionProblem(), p);
                for (int i = 1; i <= p; ++i) centres[built][i] = work().centre[i];
                ASSERT_TRUE(keepFitDesign(work(), sessionProblem(), p, true));
                sums[built][0] = sumsAt(p);
                releaseFitDesign(work());   // the centres stay
                sums[built][1] = sumsAt(p);
                clearDesignCentres(work());
            }
            for (int i = 1; i <= p; ++i) EXPECT_EQ(toDouble(centres[0][i]), toDouble(centres[1][i])) << i;
            for (int kept = 0; kept < 2; ++kept) {
                const CycleSums &a = sums[0][kept], &b = sums[1][kept];
                EXPECT_EQ(toDouble(a.logLikelihood), toDouble(b.logLikelihood)) << kept;
                for (int i = 1; i <= p; ++i) EXPECT_EQ(toDouble(a.score[i]), toDouble(b.score[i])) << kept << " " << i;
                for (int k = 1; k <= packedSize(p); ++k)
                    EXPECT_EQ(toDouble(a.information[k]), toDouble(b.information[k])) << kept << " " << k;
            }
        }
    }
    threadedCycleWork = threshold;
}

// The cases among many records are counted in parts: the count, and so the data problem
// it shows, is that of one pass, for counts on both sides of where the parts start.
TEST(UnconditionalDataProblem, CasesCountedInPartsAreThoseOfOnePass)
{
    const int most = (1 << 18) + 70;
    std::vector<Cell> outcome(std::size_t(most) + 1);
    std::vector<Cell*> rows(std::size_t(most) + 1);
    for (int r = 1; r <= most; ++r) rows[std::size_t(r)] = &outcome[std::size_t(r)];
    FitRecords records;
    records.rows = rows.data();
    records.outcome = 0;
    struct Case { int count; int every; FitDataProblem problem; int cases; } table[] = {
        {(1 << 18) - 1, 3, dataUsable, ((1 << 18) - 1) / 3},
        {most, 3, dataUsable, most / 3},
        {most, 0, dataNoCases, 0},
        {most, 1, dataNoControls, most},
    };
    for (const Case& c : table) {
        for (int r = 1; r <= most; ++r)
            outcome[std::size_t(r)] = Cell(c.every != 0 && r % c.every == 0 ? 1.0 : 0.0);
        records.count = c.count;
        int cases = -1;
        EXPECT_EQ(unconditionalDataProblem(records, cases), c.problem) << c.count << " " << c.every;
        EXPECT_EQ(cases, c.cases) << c.count << " " << c.every;
    }
}
