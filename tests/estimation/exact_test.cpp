// Exact conditional inference against a direct enumeration in R (reference/exact/exact.R,
// its figures in reference/exact/figures.txt): the conditional distributions value by
// value where R listed them, and for every parameter the observed value, the range, the
// kind of estimate, the estimate, the limits and the three P-values at the decimals the
// report prints (and closer). The data: a small unmatched set enumerated over every
// choice of its cases, Hand et al.'s children (quasi-complete separation), AGE of the
// unmatched reference data (interior estimate), SMOKE and the factor RACE, 1:M sets, and
// sets with several cases with a factor; EXPO alone in the 1:M sets and in the sets with
// several cases, where sets alike (up to nine of a kind) are enumerated as one unit.
#include <cstdio>

#include "estimation/exact.h"
#include "estimation/fit_fixture.h"

namespace {

struct RFigures {
    double observed = 0, low = 0, high = 0;
    int count = 0;
    std::string kind;
    double estimate = 0, lower = 0, upper = 0, pProbability = 0, pScore = 0, pMid = 0;
    std::vector<std::pair<double, double>> dist;   // value, log count
};

using RTable = std::map<std::string, std::map<int, RFigures>>;

double parse(const std::string& word)
{
    if (word == "Inf") return INFINITY;
    if (word == "-Inf") return -INFINITY;
    return std::stod(word);
}

RTable readR(std::map<std::string, double>& extra)
{
    std::ifstream in(std::string(BRAXEL_SOURCE_DIR) + "/tests/estimation/reference/exact/figures.txt");
    EXPECT_TRUE(in.good());
    RTable out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, second;
        words >> name >> second;
        if (second == "fisher" || second == "clogit") {
            std::string key;
            double v;
            while (words >> key >> v) extra[name + " " + key] = v;
            if (second == "clogit") extra[name + " clogit"] = std::stod(line.substr(line.rfind(' ') + 1));
            continue;
        }
        RFigures& f = out[name][std::stoi(second)];
        std::string key, a, b, c, d, e, g;
        words >> key;
        if (key == "dist") {
            words >> a >> b;
            f.dist.emplace_back(parse(a), parse(b));
            continue;
        }
        words >> a >> key >> b >> c >> key >> f.count >> f.kind >> d >> e >> g;
        f.observed = parse(a);
        f.low = parse(b);
        f.high = parse(c);
        f.estimate = parse(d);
        f.lower = parse(e);
        f.upper = parse(g);
        words >> key >> a >> b >> c;
        f.pProbability = parse(a);
        f.pScore = parse(b);
        f.pMid = parse(c);
    }
    return out;
}

std::string printed(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", x);
    return text;
}

struct ExactCase {
    const char* name;
    const char* file;           // under tests/estimation/
    int method;                 // 1 conditional, 2 unconditional
    std::vector<std::string> names;
    int outcome;
    int setVariable;            // conditional: the key of the sets
    int factor;                 // a factor of three levels coded 1..3, or 0
    std::vector<std::pair<int, int>> terms;
};

const ExactCase cases[] = {
    {"tiny", "reference/exact/tiny.dat", 2, {"CASE", "X1", "X2"}, 1, 0, 0, {{2, 0}, {3, 0}}},
    {"hand", "reference/exact/hand.dat", 2, {"CASE", "ANX", "POOR"}, 1, 0, 0, {{2, 0}, {3, 0}}},
    {"age", "reference/unmatched.dat", 2, {"CASE", "AGE", "LWT", "SMOKE", "RACE"}, 1, 0, 0, {{2, 0}}},
    {"race", "reference/unmatched.dat", 2, {"CASE", "AGE", "LWT", "SMOKE", "RACE"}, 1, 0, 5, {{4, 0}, {5, 0}}},
    {"onetom", "reference/onetom.dat", 1, {"SET", "CASE", "EXPO", "DOSE", "GROUP"}, 2, 1, 0, {{3, 0}, {4, 0}}},
    {"several", "reference/several.dat", 1, {"SET", "CASE", "EXPO", "DOSE", "GROUP"}, 2, 1, 5, {{3, 0}, {5, 0}}},
    {"several-expo", "reference/several.dat", 1, {"SET", "CASE", "EXPO", "DOSE", "GROUP"}, 2, 1, 0, {{3, 0}}},
    {"onetom-expo", "reference/onetom.dat", 1, {"SET", "CASE", "EXPO", "DOSE", "GROUP"}, 2, 1, 0, {{3, 0}}},
};

class ExactInference : public FitFixture {
protected:
    void load(const ExactCase& c)
    {
        makeDataset(c.names, readNumberRows(std::string("tests/estimation/") + c.file));
        state.outcomeVariable = std::uint8_t(c.outcome);
        state.analysisMethod = std::int16_t(c.method);
        if (c.method == 1) {
            state.matchedSetVariable = std::uint8_t(c.setVariable);
            countSetsOf(c.setVariable);
        }
        if (c.factor != 0) makeFactor(c.factor, {1.5, 2.5}, 1);
        setTerms(c.terms);
    }

    static std::vector<ExactDistribution> distributions()
    {
        std::vector<ExactDistribution> out(maxFitParameters + 1);
        exactDistributions(sessionProblem(), ExactOptions{}, out.data());
        return out;
    }
};

// A limit that R found infinite is infinite here; a finite one agrees.
void expectLimit(bool infinite, double value, double reference, const char* which)
{
    EXPECT_EQ(infinite, std::isinf(reference)) << which;
    if (!infinite && !std::isinf(reference)) {
        EXPECT_EQ(printed(value), printed(reference)) << which;
        EXPECT_NEAR(value, reference, 1e-7 * std::max(1.0, std::fabs(reference))) << which;
    }
}

TEST_F(ExactInference, AgreesWithTheEnumerationInR)
{
    std::map<std::string, double> extra;
    const RTable reference = readR(extra);
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(reference.count(c.name));
        load(c);
        const std::vector<ExactDistribution> d = distributions();
        const std::map<int, RFigures>& byParameter = reference.at(c.name);
        ASSERT_EQ(int(byParameter.size()), sessionModel().parameterCount);
        for (const auto& [j, r] : byParameter) {
            SCOPED_TRACE("parameter " + std::to_string(j));
            ASSERT_EQ(d[std::size_t(j)].status, exactDone);
            if (!r.dist.empty()) {
                ASSERT_EQ(d[std::size_t(j)].values.size(), r.dist.size());
                for (std::size_t i = 0; i < r.dist.size(); ++i) {
                    EXPECT_NEAR(d[std::size_t(j)].values[i], r.dist[i].first, 1e-9) << i;
                    EXPECT_NEAR(d[std::size_t(j)].logCounts[i], r.dist[i].second, 1e-9 * std::max(1.0, r.dist[i].second)) << i;
                }
            }
            const ExactFigures x = exactInference(d[std::size_t(j)], 0.95);
            EXPECT_NEAR(x.observed, r.observed, 1e-9);
            EXPECT_NEAR(x.lowest, r.low, 1e-9);
            EXPECT_NEAR(x.highest, r.high, 1e-9);
            EXPECT_EQ(x.valueCount, r.count);
            EXPECT_EQ(x.kind == exactMue ? "MUE" : x.kind == exactCmle ? "CMLE" : "none", r.kind);
            EXPECT_EQ(printed(x.estimate), printed(r.estimate));
            EXPECT_NEAR(x.estimate, r.estimate, 1e-7 * std::max(1.0, std::fabs(r.estimate)));
            expectLimit(x.lowerInfinite, x.lower, r.lower, "lower");
            expectLimit(x.upperInfinite, x.upper, r.upper, "upper");
            for (auto [mine, theirs] : {std::pair{x.pProbability, r.pProbability}, std::pair{x.pScore, r.pScore},
                                        std::pair{x.pMid, r.pMid}}) {
                EXPECT_EQ(printed(mine), printed(theirs));
                EXPECT_NEAR(mine, theirs, 1e-9);
            }
        }
    }
}

// Two figures of other routes: Fisher's exact test of POOR among the depressed children
// (all anxious children had good friendships, so ANX fixes nothing else) gives the
// probability test and the upper limit of POOR; the conditional likelihood of EXPO alone
// (clogit) is maximised at the exact estimate with the sets conditioned out.
TEST_F(ExactInference, AgreesWithFisherAndTheConditionalLikelihood)
{
    std::map<std::string, double> extra;
    readR(extra);
    load(cases[1]);
    std::vector<ExactDistribution> d = distributions();
    ExactFigures poor = exactInference(d[2], 0.95);
    EXPECT_EQ(poor.kind, exactMue);
    EXPECT_TRUE(poor.lowerInfinite);
    EXPECT_NEAR(poor.pProbability, extra.at("hand p"), 1e-9);
    // fisher.test solves for its limit with uniroot at its default tolerance.
    EXPECT_NEAR(poor.upper, extra.at("hand upper-log-odds"), 1e-5);

    load(cases[6]);
    d = distributions();
    EXPECT_NEAR(exactInference(d[1], 0.95).estimate, extra.at("several-expo clogit"), 1e-7);
}

// The distributions do not depend on the threads: one part per parameter, each the
// same on any thread; a cap too small for the tables gives DISTRIBUTION TOO LARGE, and
// a column off the grid of three decimals leaves every parameter without one.
TEST_F(ExactInference, TooLargeAndOffTheGrid)
{
    load(cases[5]);
    std::vector<ExactDistribution> out(maxFitParameters + 1);
    ExactOptions small;
    small.memoryCap = 2000.0;
    exactDistributions(sessionProblem(), small, out.data());
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(out[std::size_t(j)].status, exactTooLarge) << j;

    load(cases[0]);
    cellAt(3, 3) = Cell(1.0 / 3.0);
    exactDistributions(sessionProblem(), ExactOptions{}, out.data());
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(out[std::size_t(j)].status, exactNotOnGrid) << j;
    cellAt(3, 3) = Cell(0.125);   // three decimals: on the grid
    exactDistributions(sessionProblem(), ExactOptions{}, out.data());
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(out[std::size_t(j)].status, exactDone) << j;
}

}  // namespace
