// Fixtures of the tests of odds ratios within levels and of the test for trend: the
// datasets of reference/effects/ (written by reference.R) in memory, fitted with the
// program's own fit, and the R figures of reference/effects/figures.txt.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "building/building.h"
#include "estimation/effect_modification.h"
#include "estimation/fit_fixture.h"
#include "report/report.h"
#include "report/results_layout.h"

// One line "MODEL or LABEL est se or lower upper", "MODEL trend est se or lower upper p"
// or "MODEL departure lr df p" of figures.txt.
struct RFigure {
    std::string label;
    std::vector<double> values;
};

inline std::map<std::string, std::vector<RFigure>> readRFigures(const std::string& key)
{
    std::ifstream in(std::string(BRAXEL_SOURCE_DIR) + "/tests/estimation/reference/effects/figures.txt");
    std::map<std::string, std::vector<RFigure>> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string model, kind;
        words >> model >> kind;
        if (kind != key) continue;
        RFigure f;
        if (kind == "or") words >> f.label;
        double v;
        while (words >> v) f.values.push_back(v);
        out[model].push_back(f);
    }
    return out;
}

// Figures as the reports print them.
inline std::string fixed4(double x) { return formatFixed(x, 12, 4); }
inline std::string oddsText(double x) { return oddsRatioText(Real(x)); }

// An odds ratio printed as R's: the same text, or R's value lies on a half of the last
// printed decimal (a saturated model's odds ratio is a ratio of counts, such as 1.4375)
// and ours is that value to within 1e-6, so that either neighbour is a correct rounding.
inline testing::AssertionResult sameOddsText(double ours, double r)
{
    if (oddsText(ours) == oddsText(r)) return testing::AssertionSuccess();
    double scaled = r * 1000.0;
    bool half = std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-6;
    if (half && std::fabs(ours - r) < 1e-6) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "printed " << oddsText(ours) << ", R " << oddsText(r) << " (" << r << ")";
}

// An odds-ratio limit printed as R's: the same text, or R's limit lies within 2e-6 of
// its size of a half of the last printed decimal and ours is within 2e-6 of R's. The
// program's standard errors are those of the covariance of its last cycle and agree
// with R's to about 1e-6 (birthwt, smoking in race 1: 0.6057162 against 0.6057166), so
// that a limit such as exp(1.6628594 + 1.9599640 x 0.6057166) = 17.2885120 may print
// either neighbour.
inline testing::AssertionResult sameLimitText(Real ours, double r)
{
    if (oddsLimitText(ours) == oddsText(r)) return testing::AssertionSuccess();
    double scaled = r * 1000.0;
    double near = 2e-6 * std::fabs(r);
    bool half = std::fabs(scaled - std::floor(scaled) - 0.5) < near * 1000.0;
    if (half && std::fabs(toDouble(ours) - r) < near) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "printed " << oddsLimitText(ours) << ", R " << oddsText(r) << " (" << r
                                       << ")";
}

struct FactorDefinition {
    int variable;
    std::vector<double> cutpoints;
    int scheme;   // 1 baseline, 2 preceding
};

// Variables of the three datasets.
enum Dataset { birthwt, infert, casectl };

class EffectsFixture : public FitFixture {
protected:
    static std::vector<std::vector<double>> readData(const std::string& path) { return readNumberRows(path); }

    // birthwt: 1 LOW 2 AGE 3 LWT 4 RACE 5 SMOKE (unconditional). infert: 1 STRATUM 2 CASE
    // 3 SPONT 4 INDUCED 5 AGE (conditional, sets in order). casectl: the sample data,
    // 1 SET 2 CASE 3 AGEGRP 4 SMOKE 5 WEIGHT 6 CHOL 7 EXPYRS (unconditional).
    static void load(Dataset d)
    {
        // No factor of an earlier dataset stays one.
        for (int v = 0; v <= maxVariables; ++v) state.categoryCount[v] = 0;
        state.matchedSetVariable = 0;
        switch (d) {
        case birthwt:
            makeDataset({"LOW", "AGE", "LWT", "RACE", "SMOKE"}, readData("tests/estimation/reference/effects/birthwt.dat"));
            state.outcomeVariable = 1;
            state.analysisMethod = methodUnconditional;
            break;
        case infert:
            makeDataset({"STRATUM", "CASE", "SPONT", "INDUCED", "AGE"}, readData("tests/estimation/reference/effects/infert.dat"));
            state.outcomeVariable = 2;
            state.matchedSetVariable = 1;
            state.analysisMethod = methodConditional;
            countSetsOf(1);
            break;
        case casectl:
            makeDataset({"SET", "CASE", "AGEGRP", "SMOKE", "WEIGHT", "CHOL", "EXPYRS"},
                        readData("examples/casectl.dat"));
            state.outcomeVariable = 2;
            state.analysisMethod = methodUnconditional;
            break;
        }
    }

    // Loads, defines the factors, sets the terms and fits; returns the log-likelihood.
    static Real fit(Dataset d, const std::vector<FactorDefinition>& factors, const std::vector<std::pair<int, int>>& terms)
    {
        load(d);
        for (const FactorDefinition& f : factors) makeFactor(f.variable, f.cutpoints, f.scheme);
        setTerms(terms);
        FitResult out = fitSessionModel();
        EXPECT_FALSE(out.singular);
        EXPECT_LT(out.cycles, state.maxIterations);
        return out.logLikelihood;
    }
};
