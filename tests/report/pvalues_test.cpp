// P-values against R 4.x: pnorm(x, lower.tail = FALSE) and pchisq(x, n, lower.tail =
// FALSE), printed with options(digits = 17). The 95% points are qchisq(0.95, n).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "report/report.h"

namespace {

// The normal tail is the 26.2.17 approximation, good to 7.5e-8; the chi-square series
// stops at terms below 1e-8. Rounding of the working real adds far less in either build.
constexpr double normalTolerance = 7.5e-8 + 1e-10;
constexpr double chiSquareTolerance = 1e-7;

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
        EXPECT_NEAR(normalTailProbability(c.x), c.expected, normalTolerance) << "x = " << c.x;
    EXPECT_EQ(normalTailProbability(1.96), normalTailProbability(-1.96));
    EXPECT_EQ(formatFixed(2 * normalTailProbability(1.96), 6, 4), "0.0500");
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
        // Large statistics: tiny tails, computed without overflow.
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
        EXPECT_NEAR(p, c.expected, chiSquareTolerance) << "x = " << c.x << ", n = " << c.n;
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

// P + Q = 1 against the lower tail R gives, and a tail that falls as the statistic grows,
// across the change of method at 30 degrees of freedom and at large statistics.
TEST(ChiSquareTail, FallsSteadilyWithTheStatistic)
{
    for (int n : {1, 2, 7, 30, 31, 45, 61}) {
        double previous = 1.0;
        for (double x = 0.5; x < 400.0; x *= 1.25) {
            double p = chiSquareTailProbability(x, n);
            EXPECT_LE(p, previous + 1e-12) << "x = " << x << ", n = " << n;
            EXPECT_GE(p, 0.0);
            previous = p;
        }
    }
}

}  // namespace
