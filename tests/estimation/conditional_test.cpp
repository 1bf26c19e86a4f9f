// The conditional contributions of matched sets, against figures derived by hand and
// against the exact conditional likelihood written out by enumerating every subset.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "building/building.h"
#include "estimation/conditional.h"
#include "estimation/fit_work.h"
#include "estimation/fit_fixture.h"

namespace {

struct Member { double y, x1, x2; };

// Variables: 1 SET 2 CASE 3 X1 4 X2.
class ConditionalSets : public FitFixture {
protected:

    // Sets in order, each a list of members (cases first, as the set preparation leaves them).
    void makeSets(const std::vector<std::vector<Member>>& sets)
    {
        std::vector<std::vector<double>> recs;
        for (std::size_t s = 0; s < sets.size(); ++s)
            for (const Member& m : sets[s]) recs.push_back({double(s + 1), m.y, m.x1, m.x2});
        makeDataset({"SET", "CASE", "X1", "X2"}, recs);
        state.outcomeVariable = 2;
        state.matchedSetVariable = 1;
        state.analysisMethod = methodConditional;
        countSetsOf(1);
        setTerms({{3, 0}, {4, 0}});
    }

    void setBeta(double b1, double b2)
    {
        state.coefficients[1] = Cell(b1);
        state.coefficients[2] = Cell(b2);
    }
};

// The exact conditional log-likelihood of one set with its score and information,
// summed over every subset of m members in long double with the largest term factored
// out: log L = sum_cases eta - log sum_S exp(sum_S eta).
struct Exact { long double ll, u[3], info[4]; };

Exact enumerate(const std::vector<Member>& set, double b1, double b2)
{
    const int n = int(set.size());
    int m = 0;
    long double h = 0, t[3] = {0, 0, 0};
    for (const auto& mb : set)
        if (mb.y == 1) {
            ++m;
            h += b1 * mb.x1 + b2 * mb.x2;
            t[1] += mb.x1;
            t[2] += mb.x2;
        }
    std::vector<int> pick(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) pick[std::size_t(i)] = i;
    std::vector<long double> etas;
    std::vector<std::array<long double, 3>> xs;
    for (;;) {
        long double e = 0, a = 0, b = 0;
        for (int j : pick) {
            e += b1 * set[std::size_t(j)].x1 + b2 * set[std::size_t(j)].x2;
            a += set[std::size_t(j)].x1;
            b += set[std::size_t(j)].x2;
        }
        etas.push_back(e);
        xs.push_back({0, a, b});
        int i = m - 1;
        while (i >= 0 && pick[std::size_t(i)] == n - m + i) --i;
        if (i < 0) break;
        ++pick[std::size_t(i)];
        for (int k = i + 1; k < m; ++k) pick[std::size_t(k)] = pick[std::size_t(k - 1)] + 1;
    }
    long double top = *std::max_element(etas.begin(), etas.end());
    long double d = 0, s1[3] = {0, 0, 0}, s2[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; k < etas.size(); ++k) {
        long double w = std::exp(etas[k] - top);
        d += w;
        for (int i = 1; i <= 2; ++i) {
            s1[i] += w * xs[k][std::size_t(i)];
            for (int l = 1; l <= i; ++l) s2[packedIndex(i, l)] += w * xs[k][std::size_t(i)] * xs[k][std::size_t(l)];
        }
    }
    Exact r;
    r.ll = h - (top + std::log(d));
    for (int i = 1; i <= 2; ++i) {
        r.u[i] = t[i] - s1[i] / d;
        for (int l = 1; l <= i; ++l)
            r.info[packedIndex(i, l)] = s2[packedIndex(i, l)] / d - s1[i] * s1[l] / (d * d);
    }
    return r;
}

std::vector<Member> pseudoSet(int n, int m, std::uint32_t seed, double spread)
{
    std::vector<Member> set;
    for (int j = 0; j < n; ++j) {
        seed = seed * 1664525u + 1013904223u;
        double x1 = double(int(seed >> 24) % 9 - 4) * spread / 4;
        seed = seed * 1664525u + 1013904223u;
        double x2 = double((seed >> 28) & 1);
        set.push_back({j < m ? 1.0 : 0.0, x1, x2});
    }
    return set;
}

// At zero coefficients a set of n members with m cases contributes -ln C(n, m): 100 sets
// of 1:3 give -100 ln 4; two cases and two controls -ln 6; three cases and one control
// (counted through its control) -ln 4.
TEST_F(ConditionalSets, StartingLogLikelihoodCountsTheSubsets)
{
    std::vector<std::vector<Member>> sets(100, {{1, 1, 0}, {0, 2, 1}, {0, 0, 1}, {0, 3, 0}});
    makeSets(sets);
    FitResult out = fitSessionModel();
    EXPECT_NEAR(toDouble(state.initialLogLikelihood), -100 * std::log(4.0), 1e-8);
    EXPECT_EQ(int(state.parameterCount), 2);   // no constant in the conditional method

    struct Case { std::vector<Member> set; double ll; } cases[] = {
        {{{1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}}, -std::log(6.0)},
        {{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}}, -std::log(4.0)},
        {{{1, 0, 0}, {0, 0, 0}}, -std::log(2.0)},
    };
    for (const Case& c : cases) {
        makeSets({c.set});
        setBeta(0, 0);
        EXPECT_NEAR(toDouble(sumsAt(2).logLikelihood), c.ll, 1e-10) << c.set.size();
    }
    (void)out;
}

// A pair whose case and control differ by d in X1 contributes -ln(1 + e^(-b d)).
TEST_F(ConditionalSets, MatchedPairFormula)
{
    makeSets({{{1, 2.5, 1}, {0, 1.0, 1}}});
    setBeta(0.8, -3.0);
    const double b = coefficient(1);   // 0.8 at Cell width
    EXPECT_NEAR(toDouble(sumsAt(2).logLikelihood), -std::log1p(std::exp(-b * 1.5)), 1e-10);
}

// Sets of every shape against the enumeration: one case, several, more cases than
// controls (counted through the controls), predictors far beyond the range of the
// exponential, and sets of more than 70 members read in several blocks.
TEST_F(ConditionalSets, AgreesWithTheEnumeratedLikelihood)
{
    struct Case { int n, m; double spread, b1, b2; } cases[] = {
        {4, 1, 1, 0.7, -0.4},  {6, 2, 1, 0.7, -0.4},   {7, 3, 2, -1.1, 0.9},  {8, 6, 1, 0.5, 1.5},
        {9, 5, 3, 0.9, -2.0},  {10, 4, 50, 6.0, 2.0},  {10, 7, 50, -6.0, 3.0}, {5, 4, 400, 2.5, 0},
        {75, 1, 2, 0.4, 0.3},  {140, 2, 1, 0.6, -0.5}, {71, 3, 1, -0.3, 0.8},  {150, 148, 1, 0.6, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " members, " + std::to_string(c.m) + " cases, spread " +
                     std::to_string(c.spread));
        std::vector<Member> set = pseudoSet(c.n, c.m, std::uint32_t(c.n * 31 + c.m), c.spread);
        makeSets({set});
        setBeta(c.b1, c.b2);
        CycleSums s = sumsAt(2);
        Exact e = enumerate(set, toDouble(state.coefficients[1]), toDouble(state.coefficients[2]));
        double scale = 1 + std::fabs(double(e.ll));
        double tol = softBuild ? 1e-9 : 1e-11;
        ASSERT_TRUE(std::isfinite(toDouble(s.logLikelihood)));
        EXPECT_NEAR(toDouble(s.logLikelihood), double(e.ll), tol * scale);
        for (int i = 1; i <= 2; ++i)
            EXPECT_NEAR(toDouble(s.score[i]), double(e.u[i]), tol * (1 + std::fabs(double(e.u[i]))) * 100) << i;
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR(toDouble(s.information[k]), double(e.info[k]), tol * (1 + std::fabs(double(e.info[k]))) * 1000)
                << k;
    }
}

// A set whose subsets pass the largest double (C(2000, 1000) is near 10^600) still has a
// finite log-likelihood, -ln C(2000, 1000) at zero coefficients, and zero score when
// every member has the same design values.
TEST_F(ConditionalSets, HugeSetStaysFinite)
{
    std::vector<Member> set;
    for (int j = 0; j < 2000; ++j) set.push_back({j < 1000 ? 1.0 : 0.0, 1.0, 0.0});
    makeSets({set});
    setBeta(0, 0);
    CycleSums s = sumsAt(2);
    double expected = -(std::lgamma(2001.0) - 2 * std::lgamma(1001.0));
    EXPECT_NEAR(toDouble(s.logLikelihood), expected, 1e-7 * std::fabs(expected));
    // B'/B = 1000 and B''/B = 1000^2 cancel: the tolerance is the working precision of 10^6.
    const double tol = softBuild ? 1e-4 : 1e-6;
    EXPECT_NEAR(toDouble(s.score[1]), 0.0, tol);
    EXPECT_NEAR(toDouble(s.information[1]), 0.0, tol);
}

// Sets of only cases or only controls add nothing; a model of no informative set is
// singular.
TEST_F(ConditionalSets, SetsWithoutBothOutcomesAddNothing)
{
    makeSets({{{1, 1, 0}, {1, 2, 1}}, {{0, 3, 1}, {0, 1, 0}, {0, 5, 1}}});
    setBeta(0.5, 0.5);
    CycleSums s = sumsAt(2);
    EXPECT_EQ(toDouble(s.logLikelihood), 0.0);
    for (int i = 1; i <= 2; ++i) EXPECT_EQ(toDouble(s.score[i]), 0.0);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(toDouble(s.information[k]), 0.0);
    EXPECT_TRUE(fitSessionModel().singular);
}

}  // namespace

// The rows a fit keeps for all its cycles give, bit for bit, the sums of rows built
// block by block in each cycle: sets of one case, one control, several cases, sets
// sharing a block and a set read over several blocks.
TEST_F(ConditionalSets, KeptDesignRowsGiveTheSumsOfRowsBuiltPerCycle)
{
    makeSets({pseudoSet(4, 1, 11, 1), pseudoSet(6, 5, 12, 1), pseudoSet(9, 4, 13, 2), pseudoSet(150, 3, 14, 1),
              pseudoSet(40, 2, 15, 1), pseudoSet(40, 20, 16, 1)});
    setBeta(0.6, -0.3);
    ASSERT_TRUE(keepFitDesign(work(), sessionProblem(), 2, false));
    CycleSums kept = sumsAt(2);
    releaseFitDesign(work());
    CycleSums built = sumsAt(2);
    EXPECT_EQ(toDouble(kept.logLikelihood), toDouble(built.logLikelihood));
    for (int i = 1; i <= 2; ++i) EXPECT_EQ(toDouble(kept.score[i]), toDouble(built.score[i])) << i;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(toDouble(kept.information[k]), toDouble(built.information[k])) << k;
}

// With the fit's rows kept, a set of one case (or one control) larger than a block of
// design rows is summed from its rows whole, and agrees with the enumeration as the same
// set read block by block does.
TEST_F(ConditionalSets, KeptRowsOfALargeSetWithOneCase)
{
    struct Case { int n, m; } cases[] = {{75, 1}, {150, 149}, {2000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " members, " + std::to_string(c.m) + " cases");
        std::vector<Member> set = pseudoSet(c.n, c.m, std::uint32_t(c.n + 7), 2);
        makeSets({set});
        setBeta(0.4, -0.7);
        Exact e = enumerate(set, toDouble(state.coefficients[1]), toDouble(state.coefficients[2]));
        ASSERT_TRUE(keepFitDesign(work(), sessionProblem(), 2, false));
        CycleSums s = sumsAt(2);
        releaseFitDesign(work());
        const double tol = softBuild ? 1e-9 : 1e-11;
        EXPECT_NEAR(toDouble(s.logLikelihood), double(e.ll), tol * (1 + std::fabs(double(e.ll))));
        for (int i = 1; i <= 2; ++i)
            EXPECT_NEAR(toDouble(s.score[i]), double(e.u[i]), tol * 100 * (1 + std::fabs(double(e.u[i])))) << i;
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR(toDouble(s.information[k]), double(e.info[k]), tol * 1000 * (1 + std::fabs(double(e.info[k]))))
                << k;
    }
}

// Summed in parts (whatever the work), the sets give the sums of one pass in set order
// but for the order of the additions: every set is counted once, in one part.
TEST_F(ConditionalSets, SetsSummedInPartsGiveTheSumsOfOnePass)
{
    std::vector<std::vector<Member>> sets;
    for (int s = 0; s < 400; ++s) {
        const int n = 3 + s % 9, m = 1 + s % 4;
        sets.push_back(pseudoSet(n, std::min(m, n - 1), std::uint32_t(s + 101), 1.5));
    }
    sets.push_back(pseudoSet(120, 40, 7, 1));
    makeSets(sets);
    setBeta(0.5, -0.8);
    ASSERT_TRUE(keepFitDesign(work(), sessionProblem(), 2, false));
    const double programWork = conditionalPartedWork;
    conditionalPartedWork = 1e300;
    CycleSums one = sumsAt(2);
    conditionalPartedWork = 0.0;
    CycleSums parted = sumsAt(2);
    conditionalPartedWork = programWork;
    releaseFitDesign(work());
    const double tol = softBuild ? 1e-9 : 1e-12;
    auto near = [&](Real a, Real b) { return std::fabs(toDouble(a) - toDouble(b)) <= tol * (1 + std::fabs(toDouble(a))); };
    EXPECT_TRUE(near(one.logLikelihood, parted.logLikelihood))
        << toDouble(one.logLikelihood) << " " << toDouble(parted.logLikelihood);
    for (int i = 1; i <= 2; ++i) EXPECT_TRUE(near(one.score[i], parted.score[i])) << i;
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(near(one.information[k], parted.information[k])) << k;
}
