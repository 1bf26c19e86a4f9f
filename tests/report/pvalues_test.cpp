// P-values against R 4.x: pnorm(x, lower.tail = FALSE) and pchisq(x, n, lower.tail =
// FALSE), printed with options(digits = 17). The 95% points are qchisq(0.95, n).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "estimation/tails.h"
#include "report/report.h"

namespace {

// Both tails are computed in double precision in either build. The tolerances are
// relative: tails run down to 1e-297, where any absolute tolerance would pass every
// value. The largest relative error in the tables below is 2.6e-13 (chi-square 2000 on
// 1000 degrees of freedom), the boundary table checks to 1e-13.
constexpr double normalTolerance = 1e-12;
constexpr double chiSquareTolerance = 1e-12;

// Statistics whose P-value lies within 5e-8 of a rounding boundary of the printed four
// decimals, where an approximation good to 1e-7 prints the wrong last digit. Found and
// evaluated in R 4.2.2 with options(digits = 17):
//   z <- round(seq(0.0001, 4.9999, by = 0.0001), 4); p <- 2 * pnorm(z, lower.tail = FALSE)
//   z[abs(p * 1e4 - floor(p * 1e4) - 0.5) < 5e-4]
//   (the same over x <- round(seq(0.0001, 40, by = 0.0001), 4) with pchisq(x, n,
//   lower.tail = FALSE) for n = 1..6)
struct BoundaryCase {
    double statistic;
    int degrees;          // 0 for the two-sided normal P-value
    double expected;      // R
    const char* printed;  // the expected value with four decimals, halves away from zero
};

const BoundaryCase boundaryCases[] = {
    {0.2463, 0, 8.0545000994510652e-01, "0.8055"},
    {0.9376, 0, 3.4845001138969373e-01, "0.3485"},
    {1.4137, 0, 1.5745000536160839e-01, "0.1575"},
    {1.6852, 0, 9.1949991076433160e-02, "0.0919"},
    {1.9734, 0, 4.8450007624697498e-02, "0.0485"},
    {2.4879, 0, 1.2849985916224677e-02, "0.0128"},
    {2.7975, 0, 5.1499767215108429e-03, "0.0051"},
    {2.9729, 0, 2.9500054596667976e-03, "0.0030"},
    {3.2510, 0, 1.1499985766096844e-03, "0.0011"},
    {3.7911, 0, 1.4998154728455775e-04, "0.0001"},
    {4.0556, 0, 5.0005772475312747e-05, "0.0001"},
    {4.0557, 0, 4.9984381146216301e-05, "0.0000"},
    {16.4481, 1, 5.0000269288352653e-05, "0.0001"},
    {10.5690, 1, 1.1499991987148519e-03, "0.0011"},
    {16.5881, 2, 2.4999991002552303e-04, "0.0002"},
    {0.9255, 2, 6.2955000033644881e-01, "0.6296"},
    {9.3528, 3, 2.4950000082536339e-02, "0.0250"},
    {15.4788, 3, 1.4499998801911023e-03, "0.0014"},
    {9.5391, 4, 4.8949999896367599e-02, "0.0489"},
    {1.2497, 4, 8.6984999984373468e-01, "0.8698"},
    {2.6926, 5, 7.4724999995487063e-01, "0.7472"},
    {27.2937, 5, 5.0000167280295961e-05, "0.0001"},
    {6.8405, 6, 3.3584999970760043e-01, "0.3358"},
    {29.4497, 6, 5.0000544552094493e-05, "0.0001"},
};

TEST(PValues, ExactToThePrintedDecimalNextToRoundingBoundaries)
{
    for (const BoundaryCase& c : boundaryCases) {
        double p = c.degrees == 0 ? 2 * normalTailProbability(c.statistic)
                                  : chiSquareTailProbability(c.statistic, c.degrees);
        EXPECT_NEAR(p, c.expected, 1e-13 * c.expected) << "statistic " << c.statistic << ", df " << c.degrees;
        EXPECT_EQ(formatFixed(p, 7, 4), std::string(" ") + c.printed) << "statistic " << c.statistic << ", df " << c.degrees;
    }
}

TEST(NormalTail, MatchesTheNormalDistribution)
{
    struct {
        double x, expected;
    } const cases[] = {
        {1.96, 0.024997895148220428},  {-1.96, 0.024997895148220428}, {4.99, 3.0189646252084834e-07},
        {0.5, 0.30853753872598694},    {1.0, 0.15865525393145705},    {2.5, 0.0062096653257761349},
        {3.0, 0.0013498980316300946},  {0.0, 0.5},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(normalTailProbability(c.x), c.expected, normalTolerance * c.expected) << "x = " << c.x;
    EXPECT_EQ(normalTailProbability(1.96), normalTailProbability(-1.96));
    EXPECT_EQ(formatFixed(2 * normalTailProbability(1.96), 7, 4), " 0.0500");
}

TEST(NormalTail, IsExactlyZeroFromFiveOn)
{
    EXPECT_EQ(normalTailProbability(5.0), 0.0);
    EXPECT_EQ(normalTailProbability(-5.0), 0.0);
    EXPECT_EQ(normalTailProbability(40.0), 0.0);
    EXPECT_GT(normalTailProbability(4.99), 0.0);
}

TEST(ChiSquareTail, MatchesTheChiSquareDistribution)
{
    struct {
        double x;
        int n;
        double expected;
    } const cases[] = {
        {3.841459, 1, 0.049999994653195726},
        {5.991465, 2, 0.049999988677700835},
        {1.0, 1, 0.31731050786291415},
        {10.0, 5, 0.075235246146512197},
        {25.0, 10, 0.0053455054871340644},
        {20.0, 30, 0.9165415270653372},
        {43.773, 30, 0.049999707788373295},
        {0.001, 1, 0.97477287936996038},
        // More than 30 degrees of freedom: the true tail.
        {44.98534, 31, 0.050000033589902085},
        {55.75848, 40, 0.049999993325537388},
        {40.0, 40, 0.47025726683923996},
        {79.08194, 60, 0.050000035189770621},
        {60.0, 61, 0.51218524431173995},
        {30.0, 60, 0.99958155033167229},
        // Large statistics: tiny tails, computed without overflow and to full relative
        // precision; beyond the smallest double the tail is 0 exactly.
        {100.0, 3, 1.5541594313896051e-21},
        {170.0, 2, 1.2160992992528256e-37},
        {500.0, 10, 4.4147360999137316e-101},
        {1500.0, 30, 3.9605925288243011e-297},
        {1e6, 5, 0.0},
        {std::numeric_limits<double>::infinity(), 3, 0.0},
        {2000.0, 1000, 4.1436785914549906e-69},
    };
    for (const auto& c : cases) {
        double p = chiSquareTailProbability(c.x, c.n);
        EXPECT_NEAR(p, c.expected, chiSquareTolerance * c.expected) << "x = " << c.x << ", n = " << c.n;
        EXPECT_GE(p, 0.0) << "x = " << c.x << ", n = " << c.n;
    }
}

TEST(ChiSquareTail, ZeroStatisticAndErrorValues)
{
    for (int n = 1; n <= 61; ++n) EXPECT_EQ(chiSquareTailProbability(0.0, n), 1.0) << "n = " << n;
    EXPECT_EQ(chiSquareTailProbability(1.0, 0), -1.0);
    EXPECT_EQ(chiSquareTailProbability(1.0, -4), -1.0);
    EXPECT_EQ(chiSquareTailProbability(-0.1, 3), -3.0);
    EXPECT_EQ(chiSquareTailProbability(-0.1, 0), -1.0);   // the df check comes first
}

// The tail falls as the statistic grows, across the change of method at 30 degrees of
// freedom and into the tiny tails of large statistics (the step is relative, as the
// tails at the last statistic, 323, are 2.4e-37 on 61 degrees of freedom, less on fewer:
// R pchisq(0.5 * 1.25^29, 61, lower.tail = FALSE)).
TEST(ChiSquareTail, FallsSteadilyWithTheStatistic)
{
    for (int n : {1, 2, 7, 30, 31, 45, 61}) {
        double previous = 1.0;
        for (double x = 0.5; x < 400.0; x *= 1.25) {
            double p = chiSquareTailProbability(x, n);
            EXPECT_LE(p, previous * (1 + chiSquareTolerance)) << "x = " << x << ", n = " << n;
            EXPECT_GE(p, 0.0);
            previous = p;
        }
    }
}

}  // namespace
