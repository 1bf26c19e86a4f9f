// Fits of a covariate far from zero: a calendar year 1990-2001 (constant near -382) and
// the same year restricted to 1994-1996, whose uncentred information matrix has a
// relative pivot near 1e-7. Both must converge well before the cycle limit, also with
// a tight criterion, and print R's figures to the last decimal.
//
// Reference: reference/calendar.R writes calendar.dat and prints calendar.txt (R 4.2.2,
// glm(case ~ year, family = binomial)):
//   YALL   year 0.191321340952 (S.E. 0.031483897359), constant -381.962069581112
//          (S.E. 62.833684933573), log-likelihood -255.904468007473, 400 records
//   Y9496  year 0.046985374686 (S.E. 0.243076227181), constant -93.976117281083
//          (S.E. 484.951193687226), log-likelihood -63.791934956555, 93 records
#include <cstdio>

#include "building/building.h"
#include "estimation/fit_fixture.h"

namespace {

std::string printed(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", x);
    return text;
}

std::map<std::string, std::map<std::string, double>> readCalendarFigures()
{
    std::ifstream in(std::string(BRAXEL_SOURCE_DIR) + "/tests/estimation/reference/calendar.txt");
    std::map<std::string, std::map<std::string, double>> out;
    std::string model, key, index;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        std::string x;
        while (words >> x) w.push_back(x);
        if (w.size() == 4) out[w[0]][w[1] + w[2]] = std::stod(w[3]);
        if (w.size() == 3) out[w[0]][w[1]] = std::stod(w[2]);
    }
    return out;
}

struct CalendarCase {
    const char* model;
    int firstYear, lastYear;     // the records kept
    double criterion;
};

const CalendarCase calendarCases[] = {
    {"YALL", 1990, 2001, 1e-5},
    {"YALL", 1990, 2001, 1e-8},
    {"Y9496", 1994, 1996, 1e-5},
    {"Y9496", 1994, 1996, 1e-8},
};

class CalendarFits : public FitFixture {};

TEST_F(CalendarFits, ConvergeAndAgreeWithR)
{
    auto figures = readCalendarFigures();
    std::vector<std::vector<double>> all = readRecords("calendar.dat");
    for (const CalendarCase& c : calendarCases) {
        SCOPED_TRACE(std::string(c.model) + " criterion " + std::to_string(c.criterion));
        std::vector<std::vector<double>> kept;
        for (const auto& r : all)
            if (r[1] >= c.firstYear && r[1] <= c.lastYear) kept.push_back(r);
        resetForTest();
        makeDataset({"CASE", "YEAR"}, kept);
        state.outcomeVariable = 1;
        state.analysisMethod = methodUnconditional;
        state.convergenceCriterion = Real(c.criterion);
        setTerms({{2, 0}});
        auto& f = figures[c.model];
        ASSERT_EQ(double(state.recordCount), f["records"]);

        FitResult out = fitSessionModel();
        ASSERT_FALSE(out.singular);
        EXPECT_LE(out.cycles, 8);
        ASSERT_EQ(state.parameterCount, 2);
        for (int i = 1; i <= 2; ++i) {
            std::string n = std::to_string(i);
            EXPECT_EQ(printed(coefficient(i)), printed(f["coef" + n])) << "coefficient " << i;
            EXPECT_EQ(printed(standardError(i)), printed(f["se" + n])) << "standard error " << i;
        }
        EXPECT_EQ(printed(toDouble(state.initialLogLikelihood)), printed(f["ll0"]));
        EXPECT_EQ(printed(toDouble(out.logLikelihood)), printed(f["ll"]));
        EXPECT_EQ(printed(toDouble(out.scoreStatistic)), printed(f["score"]));
    }
}

}  // namespace
