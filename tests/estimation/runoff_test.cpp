// Profile limits of fits whose estimates run off, and the penalised (Firth) fits and
// limits of separated data, against R (reference/extended/runoff.R, figures in
// reference/extended/runoff.txt): the limits from refits with the coefficient in an
// offset (glm, coxph exact) measured from the supremum of the log-likelihood, the
// penalised fits from brglm2 and optim, their profiles from constrained maximisation
// of the penalised likelihood written out. Every figure must agree at the 4 decimals
// the section prints.
//
// The penalised likelihood held at one coefficient can have more than one local maximum
// over the others (complete.dat at X = 2: -3.972 near Z = -3.48, -3.857 near Z = 2.60):
// the profile is the higher.
#include <cmath>

#include "building/building.h"
#include "estimation/extended_fixture.h"

namespace {

class RunOffTest : public ExtendedFixture {
protected:
    Figures f = readFigures("runoff.txt");

    void expectFigure(const std::string& key, double value) const
    {
        auto it = f.find(key);
        ASSERT_NE(it, f.end()) << key;
        EXPECT_EQ(printed(value), printed(it->second)) << key;
    }

    // One side of a profile: found at the reference figure, or infinite (key empty).
    void expectSide(const ProfileLimit& limit, const std::string& key) const
    {
        if (key.empty()) {
            EXPECT_EQ(limit.status, limitInfinite);
            return;
        }
        ASSERT_EQ(limit.status, limitFound) << key;
        expectFigure(key, toDouble(limit.value));
    }

    void expectFirth(const std::string& model, const ExtendedFigures& x) const
    {
        ASSERT_TRUE(x.firth.fitted) << model;
        expectFigure(model + " firthpll", toDouble(x.firth.penalisedLogLikelihood));
        for (int j = 1; j <= x.parameters; ++j) {
            std::string i = " " + std::to_string(j);
            expectFigure(model + " firth" + i, toDouble(x.firth.coefficient[j]));
            expectFigure(model + " firthse" + i, toDouble(x.firth.standardError[j]));
            expectSide(x.firth.limits[j].lower, model + " firthlower" + i);
            expectSide(x.firth.limits[j].upper, model + " firthupper" + i);
        }
    }
};

// The cases exactly the records with X above 30 (X Z, unconditional): the log-likelihood
// rises to 0 as X's coefficient runs off upwards, the constant's downwards; Z's profile
// stays at 0 everywhere, since X alone separates at any value of Z's coefficient.
TEST_F(RunOffTest, CompleteSeparationFindsTheFallingSide)
{
    load({"CASE", "X", "Z"}, "tests/estimation/reference/extended/complete.dat", 1, 0);
    setTerms({{2, 0}, {3, 0}});
    ExtendedFigures x = fitAndCompute();
    ASSERT_TRUE(x.separation);
    expectSide(x.limits[1].lower, "CS lower 1");
    expectSide(x.limits[1].upper, "");
    expectSide(x.limits[2].lower, "");
    expectSide(x.limits[2].upper, "");
    expectSide(x.limits[3].lower, "");
    expectSide(x.limits[3].upper, "CS upper 3");
    expectFirth("CS", x);
}

// Sets of one case and two controls, the case holding the largest X of its set (X W,
// conditional): the conditional log-likelihood rises to 0 as X's coefficient runs off.
TEST_F(RunOffTest, CompleteSeparationInMatchedSetsFindsTheFallingSide)
{
    load({"SET", "CASE", "X", "W"}, "tests/estimation/reference/extended/matched.dat", 2, 1);
    setTerms({{3, 0}, {4, 0}});
    ExtendedFigures x = fitAndCompute();
    ASSERT_TRUE(x.separation);
    expectSide(x.limits[1].lower, "MS lower 1");
    expectSide(x.limits[1].upper, "");
    expectSide(x.limits[2].lower, "");
    expectSide(x.limits[2].upper, "");
    expectFirth("MS", x);
}

// A fourth level of G holding two controls (G X): its coefficient runs off downwards
// and the supremum is the log-likelihood of the fit without those records; every other
// profile is the profile on those records, finite on both sides.
TEST_F(RunOffTest, TinyCategoryHasItsFiniteLimitAndTheOthersBoth)
{
    load({"CASE", "G", "X"}, "tests/estimation/reference/extended/tiny.dat", 1, 0);
    makeFactor(2, {1.5, 2.5, 3.5}, 1);
    setTerms({{2, 0}, {3, 0}});
    ExtendedFigures x = fitAndCompute();
    ASSERT_EQ(x.parameters, 5);
    ASSERT_TRUE(x.separation);
    EXPECT_TRUE(x.diverging[3]);
    expectSide(x.limits[3].lower, "");
    expectSide(x.limits[3].upper, "TC upper 3");
    for (int j : {1, 2, 4, 5}) {
        expectSide(x.limits[j].lower, "TC lower " + std::to_string(j));
        expectSide(x.limits[j].upper, "TC upper " + std::to_string(j));
    }
}

// Iris setosa against versicolor on the four measurements: completely separated; every
// penalised limit is finite, some far beyond the ordinary reach.
TEST_F(RunOffTest, PenalisedLimitsOfIrisAreAllFound)
{
    load({"CASE", "SL", "SW", "PL", "PW"}, "tests/estimation/reference/extended/iris.dat", 1, 0);
    setTerms({{2, 0}, {3, 0}, {4, 0}, {5, 0}});
    ExtendedFigures x = fitAndCompute();
    ASSERT_TRUE(x.separation);
    expectFirth("IR", x);
}

// The penalised likelihood of completely separated data has one maximum: held at X's
// coefficients 1, 2 and 4 (3, 7 and 14 times its estimate) its highest value over the
// others keeps falling, as R finds it with the log-determinant from the QR decomposition
// of W^(1/2) X. A higher value far out along the separating direction (R's optim and
// brglm2 started there) comes from the determinant of X'WX, which rounding cuts once the
// weights of the separated records fall below those of the others (runoff.R: at X =
// 21.9 the QR figure is -66.99 and the X'WX one -61.09). A fit started that far out
// climbs back towards the maximum, or stops short of it; it never goes above it.
TEST_F(RunOffTest, PenalisedLikelihoodHasOneMaximumAndFallsAlongTheSeparation)
{
    load({"CASE", "X", "Z"}, "tests/estimation/reference/extended/complete.dat", 1, 0);
    setTerms({{2, 0}, {3, 0}});
    fit();
    const double firth[] = {0.0, f.at("CS firth 1"), f.at("CS firth 2"), f.at("CS firth 3")};
    const double top = f.at("CS firthpll");
    Real beta[4];
    bool held[4] = {false, true, false, false};
    double previous = top;
    for (int v : {1, 2, 4}) {
        // The higher of the climbs from the estimates scaled to the held value (the path
        // they take far out) and from the estimates themselves. Between two maxima
        // Firth's iteration closes in slowly; the value it has reached within the cycles
        // is the profile's to the printed decimals, as the searches read it.
        double best = -HUGE_VAL;
        for (int start = 0; start < 2; ++start) {
            for (int j = 1; j <= 3; ++j) beta[j] = Real(start == 0 ? firth[j] * v / firth[1] : firth[j]);
            beta[1] = Real(v);
            ConstrainedOutcome out = fitConstrained(sessionProblem(), 3, held, beta, true, 200);
            if (!out.singular) best = std::fmax(best, toDouble(out.objective));
        }
        expectFigure("CS firthprofile " + std::to_string(v), best);
        EXPECT_LT(best, previous) << v;
        previous = best;
    }

    bool none[4] = {false, false, false, false};
    beta[1] = Real(40.0 * firth[1]);
    beta[2] = Real(firth[2]);
    beta[3] = Real(firth[3] - 39.0 * 31.0 * firth[1]);
    ConstrainedOutcome out = fitConstrained(sessionProblem(), 3, none, beta, true, 200);
    EXPECT_LE(toDouble(out.objective), top + 1.0e-8);
}

}  // namespace
