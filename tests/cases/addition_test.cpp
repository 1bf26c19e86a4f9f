// The test of added terms on the sample data (examples/casectl.dat: SET CASE AGEGRP SMOKE
// WEIGHT CHOL EXPYRS, WEIGHT 999 in 7 of the 400 records). SMOKE CHOL is fitted, then
// WEIGHT added; with WEIGHT's missing code 999 the extended fit has 393 records, and the
// test must compare it with SMOKE CHOL fitted on the same 393.
//
// Reference: R 4.2.2, d = the 400 records, c = those with WEIGHT != 999:
//   unconditional, 393 records:
//     2 * (logLik(glm(CASE ~ SMOKE + CHOL + WEIGHT, binomial, c)) -
//          logLik(glm(CASE ~ SMOKE + CHOL, binomial, c)))             8.49274453282, P 0.00356565522574
//     (the difference of the two LR statistics on 400 and 393 records is 8.2528218467)
//   unconditional, WEIGHT without a missing code (400 records both): 0.760447065407, P 0.383188650887
//   conditional, clogit(method = "exact", strata(SET)) on c:          7.49735094797, P 0.00617898153237
//     (against SMOKE CHOL on all 400 records: 6.95163655885)
//   coefficients of WEIGHT in the extended fits: -0.027880973256 (c), -0.001058602081 (d),
//   clogit -0.026264147869 (c), and -0.02598801007 in CASE ~ SMOKE + AGEGRP + WEIGHT (c)
#include <gtest/gtest.h>

#include <fstream>

#include "building/building.h"
#include "cases/cases.h"
#include "control/control.h"
#include "model/model.h"
#include "report/report.h"
#include "support/dataset.h"
#include "support/files.h"

namespace {

enum { SET = 1, CASE = 2, AGEGRP = 3, SMOKE = 4, WEIGHT = 5, CHOL = 6 };

void loadSample()
{
    std::ifstream in(std::string(BRAXEL_SOURCE_DIR) + "/examples/casectl.dat");
    std::vector<std::vector<double>> records;
    std::vector<double> row;
    double x;
    while (in >> x) {
        row.push_back(x);
        if (row.size() == 7) {
            records.push_back(row);
            row.clear();
        }
    }
    ASSERT_EQ(records.size(), 400u);
    makeRecords({"SET", "CASE", "AGEGRP", "SMOKE", "WEIGHT", "CHOL", "EXPYRS"}, 400);
    for (int r = 1; r <= 400; ++r) setRecord(r, records[std::size_t(r - 1)]);
    state.outcomeVariable = CASE;
    state.matchedSetVariable = SET;
}

struct AdditionCase {
    const char* what;
    int method;                                  // 1 conditional, 2 unconditional
    bool weightMissing;                          // 999 declared missing before the addition
    bool ageAsFactorFirst;                       // the first model has AGEGRP as a factor,
                                                 // made single before the addition
    std::vector<std::pair<int, int>> first, added;
    const char* line;                            // the addition's line of the report
    double weight;                               // WEIGHT's coefficient in the extended fit
};

const AdditionCase additionCases[] = {
    {"unconditional, 393 of 400 records", 2, true, false, {{SMOKE, 0}, {CHOL, 0}}, {{WEIGHT, 0}},
     "LIKELIHOOD RATIO           8.4927      1     0.0036   WEIGHT", -0.027880973256},
    {"unconditional, the same 400 records", 2, false, false, {{SMOKE, 0}, {CHOL, 0}}, {{WEIGHT, 0}},
     "LIKELIHOOD RATIO           0.7604      1     0.3832   WEIGHT", -0.001058602081},
    {"conditional, 393 of 400 records", 1, true, false, {{SMOKE, 0}, {CHOL, 0}}, {{WEIGHT, 0}},
     "LIKELIHOOD RATIO           7.4974      1     0.0062   WEIGHT", -0.026264147869},
    // The first model's three AGEGRP parameters are gone: it cannot be fitted again.
    {"previous model no longer defined", 2, true, true, {{SMOKE, 0}, {AGEGRP, 0}}, {{WEIGHT, 0}},
     "LIKELIHOOD RATIO     NO TEST: 393 RECORDS AGAINST 400 OF THE PREVIOUS MODEL", -0.02598801007},
};

class AddedTermsTest : public testing::Test {
protected:
    void SetUp() override { resetForTest(); }
    void TearDown() override { freeRows(); }
};

TEST_F(AddedTermsTest, ComparesFitsOfTheSameRecordsOrSaysItCannot)
{
    for (const AdditionCase& c : additionCases) {
        SCOPED_TRACE(c.what);
        resetForTest();
        loadSample();
        state.analysisMethod = std::int16_t(c.method);
        if (c.ageAsFactorFirst) makeFactor(AGEGRP, {1.5, 2.5, 3.5}, 1);
        passRunHeader();
        std::string path = freshTestFile("addition-", "report");
        state.destinationName = path;

        setTerms(c.first);
        state.extendingModel = false;
        openForReport();
        fitOnPreparedRecords(false);
        closeReport();

        if (c.weightMissing) setMissingValue(WEIGHT, 999);
        if (c.ageAsFactorFirst) state.categoryCount[AGEGRP] = 0;
        std::vector<std::pair<int, int>> all = c.first;
        all.insert(all.end(), c.added.begin(), c.added.end());
        state.previousTermCount = std::int16_t(c.first.size());
        state.extendingModel = true;
        setTerms(all);
        openForReport();
        fitOnPreparedRecords(false);
        closeReport();

        std::vector<std::string> lines = reportLines(readWholeFile(path));
        std::remove(path.c_str());
        std::vector<std::string> tests;
        for (const std::string& l : lines)
            if (l.rfind("LIKELIHOOD RATIO", 0) == 0) tests.push_back(l);
        ASSERT_EQ(tests.size(), 3u);   // one per fit, and the addition's
        EXPECT_EQ(tests[2], c.line);
        // The extended fit's own results are left as they were after the refit.
        EXPECT_EQ(state.parameterCount, std::uint16_t(all.size() + (c.method == 2 ? 1 : 0)));
        EXPECT_EQ(state.parameterLabel[3], "WEIGHT");
        EXPECT_NEAR(toDouble(state.coefficients[3]), c.weight, 5e-7);
        EXPECT_EQ(state.termCount, all.size());
    }
}

}  // namespace
