// The odds-ratio columns: the fixed-point and scientific forms, "ND" for the overflow
// value of the bounded exponential, "-  " for an interaction with a factor, the
// reference coding, and the mark for a variance that gives no standard error.
#include <cmath>
#include <limits>

#include "building/building.h"
#include "estimation/estimation.h"
#include "report/results_layout.h"
#include "results_fixture.h"

namespace {

struct RatioCase {
    double value;
    const char* ratio87;   // O.R. column in braxel87
    const char* ratioSoft; // and in braxel-soft
};

const char* pick(const RatioCase& c) { return softBuild ? c.ratioSoft : c.ratio87; }

TEST(OddsRatioColumns, FixedPointBetweenTheBoundsScientificBeyond)
{
    const RatioCase cases[] = {
        {0.001, "       0.001", "       0.001"},                 // the lower bound itself: fixed
        {0.000999, " 9.990E-0004", " 9.99000E-04"},
        {0.0, " 0.000E+0000", " 0.00000E+00"},                  // boundedExp below its bound
        {1.0, "       1.000", "       1.000"},
        {0.0625, "       0.063", "       0.063"},                 // a half rounds away from zero
        // The upper bound itself: fixed, filling the field, so a blank keeps it apart.
        {99999999.999, " 99999999.999", " 99999999.999"},
        {100000000.0, " 1.000E+0008", " 1.00000E+08"},
        {1.0e30, " 1.000E+0030", " 1.00000E+30"},               // an odds ratio has no ND
    };
    for (const RatioCase& c : cases) EXPECT_EQ(oddsRatioText(Real(c.value)), pick(c)) << "value " << c.value;
}

TEST(OddsRatioColumns, LimitAtTheOverflowValueIsNotDetermined)
{
    EXPECT_EQ(oddsLimitText(Real(1.0e30)), "          ND");
    // Only the double of braxel87 can hold an infinite exponential.
    if (!softBuild) {
        EXPECT_EQ(oddsLimitText(Real(std::numeric_limits<double>::infinity())), "          ND");
    }
    EXPECT_EQ(oddsLimitText(Real(2.5)), "       2.500");
    EXPECT_EQ(oddsLimitText(Real(0.0)), softBuild ? " 0.00000E+00" : " 0.000E+0000");
    // The bounded exponential gives the overflow value beyond its bound in both builds.
    EXPECT_EQ(oddsLimitText(boundedExp(Real(expUpperBound + 1.0))), "          ND");
}

// The report value of the fixture's fit as it stands in the state.
const FitReport& fixtureReport() { return buildFitReport(false, 0, 0, Real(-100.724), Real(30.1234), 5); }

TEST(OddsRatioColumns, InteractionWithAFactorAndReferenceCoding)
{
    loadUnconditionalFixture();
    const FitReport& report = fixtureReport();
    // b 0.3, SE 0.3: O.R. exp(0.3) = 1.34986; the limits are not shown for INTER.
    EXPECT_EQ(oddsRatioColumns(report, 4), "       1.350         -           -        INT.TERM.");
    // b -1.2, SE 0.5: exp(-1.2) = 0.30119, exp(-2.18) = 0.11304, exp(-0.22) = 0.80252.
    EXPECT_EQ(oddsRatioColumns(report, 2), "       0.301       0.113       0.803       BASELINE");
    // A single term writes no reference coding.
    EXPECT_EQ(oddsRatioColumns(report, 1), "       1.051       1.011       1.093");
}

TEST(OddsRatioColumns, VarianceWithoutAStandardErrorIsMarked)
{
    const double variances[] = {0.0, -0.25, std::numeric_limits<double>::quiet_NaN()};
    for (double v : variances) {
        loadUnconditionalFixture();
        state.covariance[packedIndex(1, 1)] = Cell(v);
        const FitReport& report = fixtureReport();
        EXPECT_FALSE(report.parameters[1].figures.defined) << "variance " << v;
        std::string row = coefficientColumns(report, 1) + oddsRatioColumns(report, 1);
        EXPECT_EQ(row, "      SINGLE               AGE      0.0500   UNDEFINED   UNDEFINED   UNDEFINED"
                       "       1.051   UNDEFINED   UNDEFINED")
            << "variance " << v;
        EXPECT_EQ(row.find("nan"), std::string::npos);
    }
    // A tiny positive variance still gives a standard error.
    loadUnconditionalFixture();
    state.covariance[packedIndex(1, 1)] = Cell(1.0e-30);
    EXPECT_TRUE(fixtureReport().parameters[1].figures.defined);
}

}  // namespace
