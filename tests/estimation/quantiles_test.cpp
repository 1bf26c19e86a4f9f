// The normal quantile and the exact quantile of the confidence level against R 4.2.2,
// printed at 17 significant digits:
//     sprintf("%.17g", qnorm(c(1e-300, 1e-20, 1e-10, 1e-5, 0.001, 0.025, 0.0375, 0.075,
//                              0.2, 0.4, 0.5, 0.6, 0.7875, 0.9125, 0.975, 0.9999, 1 - 1e-12)))
//     sprintf("%.17g", c(-qnorm(0.05), -qnorm(0.025), -qnorm(0.005),
//                        qchisq(0.90, 1), qchisq(0.95, 1), qchisq(0.99, 1)))
// The cases cover the centre of AS 241 (|p - 1/2| <= 0.425, 0.0375 and 0.9125 just
// outside it), its near tails and its far tails (r = sqrt(-log p) > 5 below p = 1.4e-11).
#include <gtest/gtest.h>

#include <cmath>

#include "core/state.h"
#include "estimation/estimation.h"
#include "estimation/tails.h"
#include "support/dataset.h"

namespace {

TEST(NormalQuantile, AgreesWithRToTheLastDigits)
{
    struct Case {
        double p, expected;
    } cases[] = {
        {1e-300, -37.047096299361201},   {1e-20, -9.2623400897984052},   {1e-10, -6.3613409024040557},
        {1e-5, -4.2648907939228256},     {0.001, -3.0902323061678132},   {0.025, -1.9599639845400538},
        {0.0375, -1.7804643416920256},   {0.075, -1.4395314709384557},   {0.2, -0.84162123357291418},
        {0.4, -0.25334710313579978},     {0.5, 0.0},                     {0.6, 0.25334710313579978},
        {0.7875, 0.79777684612523814},   {0.9125, 1.3563117453352471},   {0.975, 1.9599639845400536},
        {0.9999, 3.7190164854557084},    {1 - 1e-12, 7.0344869100478356},
    };
    for (const Case& c : cases) {
        double x = normalQuantile(c.p);
        // Four units in the last place: R's qnorm is the same algorithm, rounded its way.
        EXPECT_NEAR(x, c.expected, 4.0 * std::ldexp(std::fabs(c.expected), -52)) << "p = " << c.p;
    }
}

TEST(NormalQuantile, EndsAndArgumentsOutsideTheUnitInterval)
{
    EXPECT_EQ(normalQuantile(0.0), -HUGE_VAL);
    EXPECT_EQ(normalQuantile(1.0), HUGE_VAL);
    for (double p : {-0.1, 1.1, std::nan("")}) EXPECT_TRUE(std::isnan(normalQuantile(p))) << p;
}

// The exact quantile of each level, as the build's working real, and its square the
// chi-square quantile of one degree of freedom at the level, whatever rounded multiplier
// the parameters menu left for the results report.
TEST(ExactConfidenceZ, IsTheNormalQuantileOfTheLevel)
{
    struct Case {
        int level;
        double roundedZ, z, chiSquare;
    } cases[] = {
        {90, 1.645, 1.6448536269514726, 2.7055434540954155},
        {95, 1.96, 1.9599639845400538, 3.841458820694124},
        {99, 2.576, 2.5758293035488999, 6.6348966010212127},
    };
    resetForTest();
    for (const Case& c : cases) {
        state.confidenceLevel = std::int16_t(c.level);
        state.confidenceZ = Real(c.roundedZ);
        double z = toDouble(exactConfidenceZ(state.confidenceLevel));
        // The working real's own rounding of the figure, and a few units of a double.
        double tolerance = std::fabs(roundToReal(c.z) - c.z) + 4.0 * std::ldexp(c.z, -52);
        EXPECT_NEAR(z, c.z, tolerance) << c.level;
        EXPECT_NEAR(z * z, c.chiSquare, 2.0 * c.z * tolerance + 4.0 * std::ldexp(c.chiSquare, -52)) << c.level;
    }
}

}  // namespace
