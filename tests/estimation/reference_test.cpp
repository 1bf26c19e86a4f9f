// Fits of real-sized datasets against R: glm(family = binomial) for the unconditional
// method and survival::clogit(method = "exact") for the conditional one. The figures
// and the script that printed them are in reference/ (figures.txt, reference.R); every
// figure must agree at the decimals the results report prints.
#include <cstdio>

#include "building/building.h"
#include "estimation/fit_fixture.h"

namespace {

// One model's reference figures, with coefficients and standard errors keyed by parameter number
// from 1. The four scalars start at 0, so a key absent from the file would be compared as 0.0000.
struct Figures {
    std::map<int, double> coef, se;
    double ll0 = 0, ll = 0, score = 0, lr = 0;
};

// Each line holds a model name, a key and then either a parameter number with its value or a value
// alone. Lines of a model may stand anywhere, since they gather under its name. A file that cannot
// be opened gives an empty map, which the caller's size check catches.
std::map<std::string, Figures> readFigures()
{
    std::ifstream in(std::string(BRAXEL_SOURCE_DIR) + "/tests/estimation/reference/figures.txt");
    std::map<std::string, Figures> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string model, key;
        words >> model >> key;
        // Creates the entry on first sight of a name, so even a blank line would add a model,
        // under the empty name, and upset the count.
        Figures& f = out[model];
        if (key == "coef" || key == "se") {
            int i;
            double v;
            words >> i >> v;
            (key == "coef" ? f.coef : f.se)[i] = v;
        } else {
            double v;
            words >> v;
            if (key == "ll0") f.ll0 = v;
            if (key == "ll") f.ll = v;
            if (key == "score") f.score = v;
            if (key == "lr") f.lr = v;
        }
    }
    return out;
}

// Comparing text makes agreement mean equal rounding, not closeness: 0.12336 and 0.12344 both
// print 0.1234, while 0.12346 prints 0.1235.
std::string printed(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", x);
    return text;
}

struct ReferenceModel {
    const char* name;
    const char* file;
    int method;                                   // 1 conditional, 2 unconditional
    int scheme;                                   // coding of the factor (variable 5)
    // A pair {v, 0} is variable v alone and {a, b} the product of two, so {4, 5} in U4 is SMOKE by
    // RACE.
    std::vector<std::pair<int, int>> terms;
};

// Unmatched: 1 CASE 2 AGE 3 LWT 4 SMOKE 5 RACE. Matched: 1 SET 2 CASE 3 EXPO 4 DOSE 5 GROUP.
const ReferenceModel models[] = {
    {"U1", "unmatched.dat", 2, 1, {{2, 0}, {3, 0}, {4, 0}}},          // continuous and 0/1
    {"U2", "unmatched.dat", 2, 1, {{2, 0}, {5, 0}}},                  // factor, baseline
    {"U3", "unmatched.dat", 2, 2, {{2, 0}, {5, 0}}},                  // factor, preceding
    {"U4", "unmatched.dat", 2, 1, {{2, 0}, {4, 0}, {5, 0}, {4, 5}}},  // single by factor
    {"U5", "unmatched.dat", 2, 1, {}},                                // the constant alone
    {"U6", "unmatched.dat", 2, 1, {{4, 0}, {5, 3}}},                  // factor by single
    {"P1", "pairs.dat", 1, 1, {{3, 0}, {4, 0}}},                      // 1:1 pairs
    {"M1", "onetom.dat", 1, 1, {{3, 0}, {4, 0}, {5, 0}}},             // 1:M sets
    {"K1", "several.dat", 1, 1, {{3, 0}, {4, 0}}},                    // several cases per set
    {"K2", "several.dat", 1, 2, {{3, 0}, {5, 0}, {3, 5}}},
    {"K3", "several.dat", 1, 1, {{4, 0}, {5, 0}, {5, 4}}},
};

class ReferenceFits : public FitFixture {
protected:
    // The dataset comes first because the outcome, set and factor numbers refer to its columns.
    // Variable 5 is made a factor even for models whose terms leave it out.
    void load(const ReferenceModel& m)
    {
        if (m.method == 2) {
            makeDataset({"CASE", "AGE", "LWT", "SMOKE", "RACE"}, readRecords(m.file));
            state.outcomeVariable = 1;
        } else {
            makeDataset({"SET", "CASE", "EXPO", "DOSE", "GROUP"}, readRecords(m.file));
            state.outcomeVariable = 2;
            state.matchedSetVariable = 1;
            countSetsOf(1);
        }
        state.analysisMethod = std::int16_t(m.method);
        makeFactor(5, {1.5, 2.5}, m.scheme);
        setTerms(m.terms);
    }
};

TEST_F(ReferenceFits, AgreeWithRAtPrintedPrecision)
{
    std::map<std::string, Figures> figures = readFigures();
    // Guards both ways against the table and the file drifting apart in number of models.
    ASSERT_EQ(figures.size(), std::size(models));
    for (const ReferenceModel& m : models) {
        SCOPED_TRACE(m.name);
        load(m);
        FitResult out = fitSessionModel();
        const Figures& f = figures[m.name];
        ASSERT_FALSE(out.singular);
        // A fit that used up its cycles may have stopped short of the maximum.
        EXPECT_LT(out.cycles, state.maxIterations);
        // Must precede the loop: a name unknown to the file has no coefficients and fails here,
        // before at() could throw.
        ASSERT_EQ(int(state.parameterCount), int(f.coef.size()));
        for (int i = 1; i <= state.parameterCount; ++i) {
            EXPECT_EQ(printed(coefficient(i)), printed(f.coef.at(i))) << "coefficient " << i;
            EXPECT_EQ(printed(standardError(i)), printed(f.se.at(i))) << "standard error " << i;
        }
        EXPECT_EQ(printed(toDouble(state.initialLogLikelihood)), printed(f.ll0));
        EXPECT_EQ(printed(toDouble(out.logLikelihood)), printed(f.ll));
        EXPECT_EQ(printed(toDouble(out.scoreStatistic)), printed(f.score));
        EXPECT_EQ(printed(2 * (toDouble(out.logLikelihood) - toDouble(state.initialLogLikelihood))),
                  printed(f.lr));
    }
}

// The sets of the several-cases data in reverse order give the same fit.
TEST_F(ReferenceFits, OrderOfTheSetsDoesNotMatter)
{
    // Index 8 is K1, with two single terms and so two coefficients; a row inserted above it in the
    // table would change the model tested.
    load(models[8]);
    CycleSums forward = sumsAt(2);
    // The sums are compared away from zero, and both evaluations need this same point; the
    // coefficients are not set again below.
    state.coefficients[1] = Cell(0.7);
    state.coefficients[2] = Cell(-0.2);
    forward = sumsAt(2);

    std::vector<std::vector<double>> records = readRecords("several.dat");
    std::vector<std::vector<double>> reversed;
    // Copies whole sets from the back, keeping record order within each. With set numbers 1 1 2 2
    // 2, end 5 gives begin 2 and copies records 2 to 4, then end 2 gives begin 0. Records of a set
    // must be adjacent.
    for (std::size_t end = records.size(); end > 0;) {
        std::size_t begin = end - 1;
        while (begin > 0 && records[begin - 1][0] == records[end - 1][0]) --begin;
        reversed.insert(reversed.end(), records.begin() + long(begin), records.begin() + long(end));
        end = begin;
    }
    makeDataset({"SET", "CASE", "EXPO", "DOSE", "GROUP"}, reversed);
    // The records were replaced, so the sets are counted anew, as load does.
    countSetsOf(1);
    CycleSums backward = sumsAt(2);
    // Adding the sets in another order rounds differently, so equality is not exact; the bounds
    // used are 1e-7 for the soft build and 1e-9 otherwise.
    double tol = softBuild ? 1e-9 : 1e-11;
    EXPECT_NEAR(toDouble(backward.logLikelihood), toDouble(forward.logLikelihood), tol * 100);
    for (int i = 1; i <= 2; ++i)
        EXPECT_NEAR(toDouble(backward.score[i]), toDouble(forward.score[i]), tol * 100) << i;
    // The packed triangle of a 2 by 2 matrix has 2 * 3 / 2 = 3 entries.
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(toDouble(backward.information[k]), toDouble(forward.information[k]), tol * 100) << k;
}

}  // namespace
