// Automatic mode: the models it builds from the marks, fitted and reported one after
// the other into the report file, checked against R (reference/automatic: reference.R
// wrote reference.txt with glm and clogit on automatic.dat); and models too large to
// fit, reported and not fitted.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>

#include "building/automatic_fixture.h"

namespace {

struct Estimate {
    double coefficient, standardError;
};

// reference.txt: "MODEL TERM COEFFICIENT SE" lines and "MODEL LOGLIK VALUE" lines.
std::map<std::string, Estimate> readReference()
{
    std::ifstream in(std::string(BRAXEL_SOURCE_DIR) + "/tests/building/reference/automatic/reference.txt");
    std::map<std::string, Estimate> out;
    std::string model, term;
    double a = 0, b = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        words >> model >> term >> a;
        if (!(words >> b)) b = 0;
        if (term == "(Intercept)") term = "CONSTANT";
        out[model + " " + term] = Estimate{a, b};
    }
    return out;
}

// One fitted model of the report: its page's coefficient rows in order, the final
// log-likelihood (from -2 times it) and the records in the analysis.
struct ReportedModel {
    std::vector<std::string> labels;
    std::vector<Estimate> estimates;
    double logLikelihood = 0;
    int records = 0;
};

std::vector<ReportedModel> readModels(const std::string& text)
{
    std::vector<ReportedModel> models;
    const std::regex row(R"(^\s+(?:SINGLE\s+)?(\S+)\s+(-?\d+\.\d+)\s+(\d+\.\d+)\s+-?\d+\.\d+)");
    std::istringstream in(text);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find("   Page ") != std::string::npos) models.emplace_back();
        if (models.empty()) continue;
        ReportedModel& model = models.back();
        if (std::regex_search(line, m, row)) {
            model.labels.push_back(m[1]);
            model.estimates.push_back(Estimate{std::stod(m[2]), std::stod(m[3])});
        } else if (line.rfind("-2*MAXIMIZED LOG-LIKELIHOOD=", 0) == 0) {
            model.logLikelihood = -0.5 * std::stod(line.substr(28));
        } else if (line.rfind("RECORDS IN ANALYSIS", 0) == 0) {
            model.records = std::stoi(line.substr(line.find_last_of(' ') + 1));
        }
    }
    return models;
}

struct ModelCase {
    const char* name;
    int method;                            // 1 conditional, 2 unconditional
    std::vector<int> mainEffects, controls;
    std::vector<std::vector<std::string>> expectedTerms;   // per model, in report order
    std::vector<std::string> referenceNames;               // reference.txt model names
    int records;                                           // records in every analysis
};

// Variables A (outcome) B C D E F G (sets); E holds the missing code in two records.
const ModelCase modelCases[] = {
    {"main effects alone", 2, {2, 4}, {}, {{"B", "CONSTANT"}, {"D", "CONSTANT"}}, {"U_B", "U_D"}, 30},
    {"controls E and B, unconditional", 2, {2, 4}, {5, 2},
     {{"B", "E", "CONSTANT"}, {"D", "B", "E", "CONSTANT"}}, {"U_BE", "U_DBE"}, 28},
    {"controls E and B, conditional", 1, {2, 4}, {5, 2}, {{"B", "E"}, {"D", "B", "E"}}, {"C_BE", "C_DBE"}, 28},
};

TEST_F(AutomaticFixture, FitsOneModelPerMainEffectWithTheControls)
{
    const auto reference = readReference();
    ASSERT_FALSE(reference.empty());
    for (const ModelCase& c : modelCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        makeReferenceDataset();
        useReportFile();
        state.analysisMethod = std::int16_t(c.method);
        queueKeys(markKeys(c.mainEffects));
        queueKeys(markKeys(c.controls));
        openForReport();
        automaticMode();
        closeReport();

        const auto models = readModels(reportText());
        ASSERT_EQ(models.size(), c.expectedTerms.size());
        for (std::size_t k = 0; k < models.size(); ++k) {
            SCOPED_TRACE(c.referenceNames[k]);
            EXPECT_EQ(models[k].labels, c.expectedTerms[k]);
            EXPECT_EQ(models[k].records, c.records);
            for (std::size_t t = 0; t < models[k].labels.size() && t < models[k].estimates.size(); ++t) {
                const auto want = reference.find(c.referenceNames[k] + " " + models[k].labels[t]);
                ASSERT_NE(want, reference.end()) << models[k].labels[t];
                // Four decimals printed. The covariance is the inverse at the start of
                // the last cycle, R's at the estimate: a relative part for large ones.
                const double tolerance = 2e-4 + 2e-4 * std::fabs(want->second.standardError);
                EXPECT_NEAR(models[k].estimates[t].coefficient, want->second.coefficient, tolerance) << models[k].labels[t];
                EXPECT_NEAR(models[k].estimates[t].standardError, want->second.standardError, tolerance)
                    << models[k].labels[t];
            }
            EXPECT_NEAR(models[k].logLikelihood, reference.at(c.referenceNames[k] + " LOGLIK").coefficient, 1e-4);
        }
        // The screen shows the last model's cycle list; its results are in the file only.
        std::string shown;
        for (int row = 1; row <= 25; ++row) shown += rowText(row) + "\n";
        EXPECT_NE(shown.find("CYCLE    LOG-LIKELIHOOD"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("COEFF."), std::string::npos) << shown;
        // The count comes back after every model; the last model stays the current one.
        EXPECT_EQ(state.recordCount, 30);
        const auto& last = c.expectedTerms.back();
        EXPECT_EQ(state.termCount, c.method == 1 ? last.size() : last.size() - 1);
        EXPECT_FALSE(state.extendingModel);
        TearDown();
    }
}

// On the screen every model shows its three results screens, each closed by a key; the
// key after the last one is left for whoever reads next. The last screen is that of
// the last model, D: -2 ln L = 2 x 17.330917 (reference.txt, U_D).
TEST_F(AutomaticFixture, OnTheScreenEveryModelShowsItsResultsScreens)
{
    makeReferenceDataset();
    queueKeys(markKeys({2, 4}));
    queueKeys(markKeys({}));
    queueKeys(std::string(6, ' ') + "Z");
    openForReport();
    automaticMode();
    closeReport();

    std::string shown;
    for (int row = 1; row <= 25; ++row) shown += rowText(row) + "\n";
    EXPECT_NE(shown.find("-2*MAXIMIZED LOG-LIKELIHOOD=      34.6618"), std::string::npos) << shown;
    EXPECT_NE(shown.find("RECORDS IN ANALYSIS .........              30"), std::string::npos) << shown;
    EXPECT_EQ(readKey(), 'Z');
}

// C made a copy of B: the model B C cannot be inverted, is reported with its terms and
// the error, and the run goes on with the model D C.
TEST_F(AutomaticFixture, SingularModelIsReportedAndTheRunGoesOn)
{
    makeReferenceDataset();
    for (int r = 1; r <= state.recordCount; ++r) cellAt(r, 3) = cellAt(r, 2);
    useReportFile();
    queueKeys(markKeys({2, 4}));
    queueKeys(markKeys({3}));
    openForReport();
    automaticMode();
    closeReport();

    const std::string text = reportText();
    const std::size_t error = text.find("\r\n\r\nB C \r\nERROR: SINGULAR MATRIX. \r\n");
    EXPECT_NE(error, std::string::npos) << text;
    const auto models = readModels(text);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_TRUE(models[0].labels.empty());
    EXPECT_EQ(models[1].labels, (std::vector<std::string>{"D", "C", "CONSTANT"}));
    EXPECT_EQ(state.recordCount, 30);
}

TEST_F(AutomaticFixture, NothingMarkedFitsNothing)
{
    makeReferenceDataset();
    useReportFile();
    state.termCount = 2;
    queueKeys("\x1bY");
    openForReport();
    automaticMode();
    closeReport();
    EXPECT_EQ(readModels(reportText()).size(), 0u);
    EXPECT_EQ(rowText(4), "DEFINE INDIVIDUAL MAIN EFFECTS.");   // no second marking screen
    EXPECT_EQ(state.termCount, 2);
}

// Nine factors of nine categories: a main effect with eight controls has 72 parameters;
// the report names its terms and the limit, nothing is fitted, the run goes on.
TEST_F(AutomaticFixture, ModelOfTooManyParametersIsReportedNotFitted)
{
    std::vector<std::string> names = {"CASE"};
    for (int v = 2; v <= 10; ++v) names.push_back("V" + std::to_string(v));
    std::vector<std::vector<double>> records;
    for (int r = 0; r < 20; ++r) {
        std::vector<double> record = {double(r % 2)};
        for (int v = 2; v <= 10; ++v) record.push_back((r * v) % 9);
        records.push_back(record);
    }
    makeDataset(names, records);
    state.outcomeVariable = 1;
    for (int v = 2; v <= 10; ++v) {
        for (int k = 1; k <= 8; ++k) state.cutpoints[k][v] = Cell(k - 0.5);
        state.categoryCount[v] = 9;
        state.codingScheme[v] = 1;
    }
    useReportFile();
    queueKeys(markKeys({2}));
    queueKeys(markKeys({3, 4, 5, 6, 7, 8, 9, 10}));
    openForReport();
    automaticMode();
    closeReport();

    const std::string text = reportText();
    EXPECT_NE(text.find("\r\n\r\nV2 V3 V4 V5 V6 V7 V8 V9 V10 \r\n\r\nNUMBER OF PARAMETERS IS GT 60\r\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("COEFF."), std::string::npos);
    EXPECT_EQ(state.termCount, 9);   // the model stays the current one
    EXPECT_EQ(state.recordCount, 20);

    // On the screen the same lines, then one key so that they can be read.
    state.destinationName = "CON";
    queueKeys(markKeys({2}));
    queueKeys(markKeys({3, 4, 5, 6, 7, 8, 9, 10}));
    queueKeys(" Z");
    openForReport();
    automaticMode();
    closeReport();
    int row = 1;
    while (row < 25 && rowText(row) != "NUMBER OF PARAMETERS IS GT 60") ++row;
    EXPECT_EQ(rowText(row), "NUMBER OF PARAMETERS IS GT 60");
    EXPECT_EQ(rowText(row - 2), "V2 V3 V4 V5 V6 V7 V8 V9 V10");
    EXPECT_EQ(readKey(), 'Z');
}

// A main effect with 61 controls has more terms than the model holds: it is reported like
// a model of too many parameters, and no model is left to extend.
TEST_F(AutomaticFixture, ModelOfTooManyTermsIsReportedNotStored)
{
    std::vector<std::string> names = {"CASE"};
    for (int v = 2; v <= 63; ++v) names.push_back("V" + std::to_string(v));
    std::vector<std::vector<double>> records(10, std::vector<double>(63, 1.0));
    makeDataset(names, records);
    state.outcomeVariable = 1;
    std::vector<int> controls;
    for (int v = 3; v <= 63; ++v) controls.push_back(v);
    useReportFile();
    queueKeys(markKeys({2}));
    queueKeys(markKeys(controls));
    openForReport();
    automaticMode();
    closeReport();

    std::string terms;
    for (int v = 2; v <= 63; ++v) terms += "V" + std::to_string(v) + " ";
    const std::string text = reportText();
    EXPECT_NE(text.find(terms + "\r\n\r\nNUMBER OF TERMS IS GT 60\r\n"), std::string::npos) << text;
    EXPECT_EQ(state.termCount, 0);
}

}  // namespace
