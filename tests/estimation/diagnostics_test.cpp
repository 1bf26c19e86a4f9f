// Per-record diagnostics, the score test of added terms and the information criteria
// against R (reference/diagnostics.R, its output reference/diagnostics.txt):
// unconditional figures from glm's hatvalues, residuals and cooks.distance; conditional
// ones written out in R from the exact conditional likelihood of survival::clogit; the
// score tests from anova(..., test = "Rao") and coxph at the smaller estimates.
#include <algorithm>
#include <limits>

#include "dataset/dataset.h"
#include "estimation/diagnostics.h"
#include "estimation/extended.h"
#include "estimation/fit_fixture.h"

namespace {

std::string printed(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", x);
    return text;
}

struct ReferenceRecord {
    double set, outcome;
    double figures[9];   // eta, fitted, Pearson, deviance, leverage, Cook, dchisq, ddev, dbeta; NaN = NA
};

struct Reference {
    std::map<std::string, std::map<long, ReferenceRecord>> records;
    std::map<std::string, std::map<std::string, std::vector<double>>> lines;   // model -> key -> values
};

double number(const std::string& word)
{
    return word == "NA" ? std::numeric_limits<double>::quiet_NaN() : std::stod(word);
}

const Reference& reference()
{
    static Reference r;
    if (!r.records.empty()) return r;
    std::ifstream in(std::string(BRAXEL_SOURCE_DIR) + "/tests/estimation/reference/diagnostics.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string model, key, w;
        words >> model >> key;
        if (model == "#") continue;
        std::vector<std::string> rest;
        while (words >> w) rest.push_back(w);
        if (key == "rec") {
            ReferenceRecord rec{};
            rec.set = number(rest[1]);
            rec.outcome = number(rest[2]);
            for (int i = 0; i < 9; ++i) rec.figures[i] = number(rest[std::size_t(3 + i)]);
            r.records[model][std::stol(rest[0])] = rec;
        } else {
            for (const std::string& v : rest) r.lines[model][key].push_back(number(v));
        }
    }
    return r;
}

double figureOf(const RecordDiagnostics& d, int i)
{
    const double f[9] = {d.linearPredictor, d.probability, d.pearson, d.deviance, d.leverage,
                         d.cook, d.deltaChiSquare, d.deltaDeviance, d.deltaBeta};
    return f[i];
}
const char* const figureNames[9] = {"eta", "fitted", "pearson", "deviance", "leverage",
                                    "cook", "delta chi-square", "delta deviance", "delta-beta"};

// Unmatched: 1 CASE 2 AGE 3 LWT 4 SMOKE 5 RACE. Matched: 1 SET 2 CASE 3 EXPO 4 DOSE 5 GROUP.
struct Model {
    const char* name;
    const char* file;
    int method;
    std::vector<std::pair<int, int>> small;   // the smaller model of a score test
    std::vector<std::pair<int, int>> terms;
};

class Diagnostics : public FitFixture {
protected:
    // The records as the data file holds them; matched sets ordered as a fit orders them.
    void load(const Model& m)
    {
        if (m.method == methodUnconditional) {
            makeDataset({"CASE", "AGE", "LWT", "SMOKE", "RACE"}, readRecords(m.file));
            state.outcomeVariable = 1;
        } else {
            makeDataset({"SET", "CASE", "EXPO", "DOSE", "GROUP"}, readRecords(m.file));
            state.outcomeVariable = 2;
            state.matchedSetVariable = 1;
            prepareMatchedSets();
        }
        state.analysisMethod = std::int16_t(m.method);
        makeFactor(5, {1.5, 2.5}, 1);
        setTerms(m.terms);
    }

    static std::vector<RecordDiagnostics> allRecords(const FitProblem& problem, const FitResult& fitted)
    {
        DiagnosticsWork work;
        EXPECT_TRUE(prepareRecordDiagnostics(work, problem, fitted));
        DiagnosticsCursor cursor;
        std::vector<RecordDiagnostics> all, block;
        for (;;) {
            nextRecordDiagnostics(work, problem, cursor, block);
            if (block.empty()) break;
            all.insert(all.end(), block.begin(), block.end());
        }
        return all;
    }
};

// The shuffled file of several cases per set makes the fit order the records by set:
// each row must still carry the record number of its line in the file. Its sets hold
// one to six cases, one set 75 records and 6 cases, some only cases or only controls.
TEST_F(Diagnostics, EveryRecordAgreesWithR)
{
    const Model models[] = {
        {"U1", "unmatched.dat", methodUnconditional, {}, {{2, 0}, {3, 0}, {4, 0}}},
        {"K1", "several_shuffled.dat", methodConditional, {}, {{3, 0}, {4, 0}}},
        {"M1", "onetom.dat", methodConditional, {}, {{3, 0}, {4, 0}, {5, 0}}},
    };
    // Relative to the figure (absolute below 1); every build agrees within 1e-11 (the
    // fit run to a criterion of 1e-10, the data whole numbers and halves, which every
    // build holds exactly).
    const double tolerance = 1e-9;
    for (const Model& m : models) {
        SCOPED_TRACE(m.name);
        load(m);
        state.convergenceCriterion = Real(1e-10);
        FitResult fitted = fitSessionModel();
        ASSERT_FALSE(fitted.singular);
        const std::map<long, ReferenceRecord>& expected = reference().records.at(m.name);
        std::vector<RecordDiagnostics> rows = allRecords(sessionProblem(), sessionFit());
        ASSERT_EQ(rows.size(), expected.size());
        std::vector<long> seen;
        for (const RecordDiagnostics& d : rows) {
            seen.push_back(d.record);
            const ReferenceRecord& r = expected.at(d.record);
            EXPECT_EQ(d.isCase ? 1.0 : 0.0, r.outcome) << "record " << d.record;
            if (m.method == methodConditional) {
                EXPECT_EQ(toDouble(cellAt(d.row, 1)), r.set) << "record " << d.record;
            }
            for (int i = 0; i < 9; ++i) {
                const double got = figureOf(d, i), want = r.figures[i];
                if (std::isnan(want)) {
                    EXPECT_TRUE(std::isnan(got)) << "record " << d.record << " " << figureNames[i] << " " << got;
                    continue;
                }
                EXPECT_NEAR(got, want, tolerance * std::max(1.0, std::fabs(want)))
                    << "record " << d.record << " " << figureNames[i];
            }
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end()) << "every record once";
    }
}

// The score test of the added terms at the smaller model's estimates, and beside it the
// likelihood-ratio test of the same two fits, at the report's four decimals.
TEST_F(Diagnostics, ScoreTestOfAddedTermsAgreesWithR)
{
    const Model tests[] = {
        {"UA1", "unmatched.dat", methodUnconditional, {{2, 0}, {3, 0}}, {{2, 0}, {3, 0}, {4, 0}}},
        {"UA2", "unmatched.dat", methodUnconditional, {{2, 0}}, {{2, 0}, {5, 0}}},
        {"KA1", "several_shuffled.dat", methodConditional, {{3, 0}}, {{3, 0}, {4, 0}}},
        {"MA1", "onetom.dat", methodConditional, {{3, 0}}, {{3, 0}, {4, 0}, {5, 0}}},
    };
    for (const Model& m : tests) {
        SCOPED_TRACE(m.name);
        Model small = m;
        small.terms = m.small;
        load(small);
        FitResult smaller = fitSessionModel();
        ASSERT_FALSE(smaller.singular);
        load(m);
        FitResult bigger = fitSessionModel();
        Real score = Real(0);
        ASSERT_TRUE(addedTermsScore(sessionProblem(), smaller.coefficients, smaller.parameters, score));
        const std::vector<double>& rao = reference().lines.at(m.name).at("score");
        const std::vector<double>& lr = reference().lines.at(m.name).at("lr");
        EXPECT_EQ(bigger.parameters - smaller.parameters, int(rao[1]));
        EXPECT_NEAR(toDouble(score), rao[0], 1e-6 * rao[0]);
        EXPECT_EQ(printed(toDouble(score)), printed(rao[0]));
        EXPECT_EQ(printed(2 * toDouble(bigger.logLikelihood - smaller.logLikelihood)), printed(lr[0]));
    }
}

// AIC and BIC; a conditional fit's n is its informative sets (R's BIC of a clogit fit
// takes the cases: K1 200.9656 with n = 99, against 198.6433 with the 31 informative sets).
TEST_F(Diagnostics, InformationCriteriaAgreeWithR)
{
    const Model models[] = {
        {"U1", "unmatched.dat", methodUnconditional, {}, {{2, 0}, {3, 0}, {4, 0}}},
        {"U2", "unmatched.dat", methodUnconditional, {}, {{2, 0}, {5, 0}}},
        {"K1", "several_shuffled.dat", methodConditional, {}, {{3, 0}, {4, 0}}},
        {"M1", "onetom.dat", methodConditional, {}, {{3, 0}, {4, 0}, {5, 0}}},
    };
    for (const Model& m : models) {
        SCOPED_TRACE(m.name);
        load(m);
        FitResult fitted = fitSessionModel();
        const FitProblem problem = sessionProblem();
        const int n = m.method == methodConditional ? countMatchedSets(problem.records).informative : problem.records.count;
        const InformationCriteria c = informationCriteria(fitted.logLikelihood, fitted.parameters, n);
        const auto& lines = reference().lines.at(m.name);
        EXPECT_EQ(printed(toDouble(c.aic)), printed(lines.at("aic")[0]));
        EXPECT_EQ(printed(toDouble(c.bic)), printed(lines.at("bic")[0]));
        EXPECT_EQ(c.n, int(lines.at("bic")[1]));
    }
    EXPECT_EQ(informationCriteria(Real(-10), 2, 0).n, 0) << "no records, no BIC";
}

}  // namespace
