// The printed Z-scores of a fit whose information matrix is ill-conditioned (a factor,
// a 0/1 term, a continuous term near 200 and the constant). Held at Cell width in
// braxel87, the information and its inverse lose the fourth decimal of the constant's
// Z; kept in the working real, every Z agrees with R.
//
// Reference: R 4.2.2, on examples/casectl.dat (SET CASE AGEGRP SMOKE WEIGHT CHOL EXPYRS):
//   glm(CASE ~ factor(AGEGRP) + SMOKE + CHOL, family = binomial)
//                     Estimate  Std. Error    z value
//   factor(AGEGRP)2  0.00997964  0.34576903  0.0288622
//   factor(AGEGRP)3  0.10059110  0.30928132  0.3252414
//   factor(AGEGRP)4 -0.10277284  0.33281033 -0.3088031
//   SMOKE            0.95549842  0.24237488  3.9422336
//   CHOL             0.00913521  0.00336434  2.7153065
//   (Intercept)     -3.26824626  0.78278549 -4.1751492
//   log-likelihood -222.0564095
#include <gtest/gtest.h>

#include <cstdio>

#include "building/building.h"
#include "estimation/fit_fixture.h"

namespace {

std::string fourDecimals(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", x);
    return text;
}

class SampleFit : public FitFixture {};

TEST_F(SampleFit, ZScoresOfAnIllConditionedFitAgreeWithR)
{
    makeDataset({"SET", "CASE", "AGEGRP", "SMOKE", "WEIGHT", "CHOL", "EXPYRS"},
                readRecords("../../../examples/casectl.dat"));
    state.outcomeVariable = 2;
    state.analysisMethod = methodUnconditional;
    makeFactor(3, {1.5, 2.5, 3.5}, 1);
    setTerms({{3, 0}, {4, 0}, {6, 0}});
    FitResult out = fitSessionModel();
    ASSERT_FALSE(out.singular);
    const double z[] = {0, 0.0288622, 0.3252414, -0.3088031, 3.9422336, 2.7153065, -4.1751492};
    ASSERT_EQ(state.parameterCount, 6);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(fourDecimals(coefficient(i) / standardError(i)), fourDecimals(z[i])) << "parameter " << i;
    EXPECT_EQ(fourDecimals(toDouble(out.logLikelihood)), "-222.0564");
}

}  // namespace
