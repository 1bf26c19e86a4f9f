// The results table: its P-values to full precision, its rows and columns, and how the
// file is written (one header row, a write failure told once).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "building/building.h"
#include "estimation/tails.h"
#include "report/report.h"
#include "report/results_layout.h"
#include "report/results_table.h"
#include "report/results_fixture.h"

namespace {

// The fields of one CSV line without quotes (the fixture's fields hold none).
std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string f;
    while (std::getline(in, f, ',')) fields.push_back(f);
    if (!line.empty() && line.back() == ',') fields.push_back("");
    return fields;
}

// The fields of one CSV line, quoted fields unquoted.
std::vector<std::string> csvFieldsOf(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

const ClockReading noon = {2026, 3, 7, 12, 5, 9, 50};

}  // namespace

// R 4.2.2: pchisq(x, df, lower.tail = FALSE), printed with formatC(digits = 17).
TEST(ResultsTable, ChiSquareUpperTailAgreesWithR)
{
    struct Case {
        double x;
        int df;
        double tail;
    };
    const Case cases[] = {
        {0.5, 1, 0.47950012218695348},
        {3.84, 1, 0.050043521248705224},
        {35.289495495733796, 5, 1.3171721303553731e-06},
        {46.609863496257205, 2, 7.5647876350144345e-11},
        {100, 30, 1.8568023365102387e-09},
        {150, 60, 1.1612157500765538e-09},
        {2, 10, 0.99634015317265634},
        {0.001, 3, 0.99999159208094202},
        {500, 40, 8.6361447785139703e-81},
        {0.5, 45, 1.0},
        {0, 4, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(chiSquareTailProbability(c.x, c.df) / c.tail, 1.0, 1e-13) << "x = " << c.x << ", df = " << c.df;
    EXPECT_EQ(chiSquareTailProbability(-1.0, 3), -3.0);
}

// The text of a factor's category in the label column, on its design variable's row
// only; the title as it was given, not in capitals, on every row.
TEST(ResultsTable, CategoryTextsAndTheTitleKeepTheirCase)
{
    loadUnconditionalFixture();
    state.title = "Low birth weight at Baystate";
    state.parameterValueLabel[2] = "black";
    state.parameterValueLabel[3] = "=other";   // a text a spreadsheet would take for a formula
    state.termCount = 1;
    state.termFirstVariable[1] = 2;
    const FitReport& s = buildFitReport(false, 0, 1500, Real(-100.0), Real(25.5), 5);
    std::vector<std::string> lines = linesOf(resultsRowsText(s, 1, noon, true));
    std::vector<std::string> heading = fieldsOf(lines[0]);
    // label and title stand after the columns of earlier tables; the columns added
    // later (exact inference, criteria, the added terms' tests, the two-by-two tables)
    // after them.
    const std::size_t label = std::size_t(std::find(heading.begin(), heading.end(), "label") - heading.begin());
    const std::size_t title = std::size_t(std::find(heading.begin(), heading.end(), "title") - heading.begin());
    ASSERT_LT(label, heading.size());
    ASSERT_EQ(title, label + 1);
    const char* labels[] = {"", "", "black", "'=other", "", "", "", "", "", ""};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f = fieldsOf(lines[i]);
        ASSERT_EQ(f.size(), heading.size()) << lines[i];
        EXPECT_EQ(f[label], labels[i]) << lines[i];
        EXPECT_EQ(f[title], "Low birth weight at Baystate") << lines[i];
    }
}

TEST(ResultsTable, OneRowPerParameterWithItsFiguresInFullPrecision)
{
    loadUnconditionalFixture();
    state.dataFileName = "LOW,BWT.DAT";
    state.termCount = 2;
    state.termFirstVariable[1] = 2;
    state.termSecondVariable[1] = 0;
    state.termFirstVariable[2] = 2;
    state.termSecondVariable[2] = 3;
    const FitReport& s = buildFitReport(false, 0, 1500, Real(-100.0), Real(25.5), 5);
    std::vector<std::string> lines = linesOf(resultsRowsText(s, 3, noon, true));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0],
              "fit,date,time,data_file,analysis,model,term,cutpoint,coefficient,standard_error,z,p_value,"
              "odds_ratio,lower,upper,confidence_level,minus2_log_likelihood,score,score_df,score_p,"
              "likelihood_ratio,likelihood_ratio_df,likelihood_ratio_p,records,sets,cycles,warning,"
              "row,profile_lower,profile_upper,profile_note,diverging,firth_coefficient,firth_standard_error,"
              "firth_lower,firth_upper,term_test_df,term_wald,term_wald_p,term_likelihood_ratio,"
              "term_likelihood_ratio_p,informative_sets,uninformative_sets,largest_set,c_statistic,c_lower,"
              "c_upper,hosmer_lemeshow,hosmer_lemeshow_df,hosmer_lemeshow_p,label,title,exact_kind,exact_estimate,"
              "exact_lower,exact_upper,exact_p_probability,exact_p_score,exact_p_mid,aic,bic,bic_n,"
              "added_likelihood_ratio,added_score,added_df,added_score_p,"
              "stratified_by,exposed_cases,exposed_controls,unexposed_cases,unexposed_controls,records_left_out,"
              "strata,uninformative_strata,mh_odds_ratio,mh_lower,mh_upper,mh_chi_square,mh_p,"
              "homogeneity_chi_square,homogeneity_df,homogeneity_p,concordant_pairs,case_exposed_pairs,"
              "control_exposed_pairs,mcnemar,mcnemar_p,pairs_exact_lower,pairs_exact_upper");
    // A data file name with a comma is quoted; the rest of the row follows.
    EXPECT_EQ(lines[1].rfind("3,2026-03-07,12:05:09,\"LOW,BWT.DAT\",UNCONDITIONAL,AGE AGE*RACE,AGE,SINGLE,", 0), 0u)
        << lines[1];

    const double eps = 1e-6;   // the fixture's figures are stored as Cells
    struct Expected {
        int line;
        const char* term;
        const char* cutpoint;
        double se, p, oddsRatio, lower;   // NaN: the field is empty
    };
    const double none = std::nan("");
    // Hand figures: SE = sqrt(variance); P = 2 pnorm(-|b / SE|) (R: 2 * pnorm(-2.5) =
    // 0.01241933065155227, 2 * pnorm(-1) = 0.31731050786291409); limits exp(b - 1.96 SE).
    const Expected expected[] = {
        {1, "AGE", "SINGLE", 0.02, 0.01241933065155227, std::exp(0.05), std::exp(0.05 - 1.96 * 0.02)},
        {4, "AGE*RACE(2)", "INTER.", 0.3, 0.31731050786291409, std::exp(0.3), none},   // no limits
        {8, "HT", "SINGLE", none, none, std::exp(0.7), none},                            // variance 0
        {9, "CONSTANT", "", 0.2, none, none, none},                                      // not tested
    };
    for (const Expected& e : expected) {
        std::string row = lines[std::size_t(e.line)];
        std::vector<std::string> f = fieldsOf(row.substr(row.find("UNCONDITIONAL")));
        // From "analysis": 0 analysis, 1 model, 2 term, 3 cutpoint, 4 coefficient, 5 SE,
        // 6 Z, 7 P, 8 O.R., 9 lower, 10 upper, 11 level, ...
        // 48 columns from "analysis" on, 7 of exact inference, 7 of the criteria and the
        // added terms' tests, then 23 of the two-by-two tables.
        ASSERT_EQ(f.size(), 48u + 7u + 7u + 23u) << row;
        EXPECT_EQ(f[2], e.term);
        EXPECT_EQ(f[3], e.cutpoint);
        auto check = [&](const std::string& field, double want, const char* what) {
            if (std::isnan(want)) {
                EXPECT_EQ(field, "") << e.term << " " << what;
            } else {
                ASSERT_NE(field, "") << e.term << " " << what;
                EXPECT_NEAR(std::stod(field) / want, 1.0, eps) << e.term << " " << what;
            }
        };
        check(f[5], e.se, "SE");
        if (e.line != 9) check(f[7], e.p, "P");
        check(f[8], e.oddsRatio, "odds ratio");
        check(f[9], e.lower, "lower");
        // The fit's columns: level, -2LL, score, its df and P, LR, its df and P, records,
        // sets, cycles, warning. LR = 2 (-100 + 117.336) = 34.672 on 8 df; R:
        // pchisq(34.672, 8, lower.tail = FALSE) = 3.0678284674342875e-05 (to 1e-6 here,
        // the statistic being stored at working precision).
        EXPECT_EQ(f[11], "95");
        EXPECT_NEAR(std::stod(f[12]), 200.0, 1e-9);
        EXPECT_EQ(f[14], "8");
        EXPECT_NEAR(std::stod(f[16]), 34.672, 1e-9);
        EXPECT_NEAR(std::stod(f[18]) / 3.0678284674342875e-05, 1.0, 1e-6);
        EXPECT_EQ(f[19], "189");
        EXPECT_EQ(f[20], "");
        EXPECT_EQ(f[21], "5");
        EXPECT_EQ(f[22], "");
        // Without the additional statistics: a parameter row, the rest empty.
        EXPECT_EQ(f[23], "parameter");
        // AIC and BIC of the fit: -2 LL + 2k and -2 LL + k log n, by hand 200 + 18 and
        // 200 + 9 log(189) = 247.17572...; no exact figures, no test of added terms.
        for (std::size_t i = 24; i < 55; ++i) EXPECT_EQ(f[i], "") << e.term << " column " << i;
        EXPECT_NEAR(std::stod(f[55]), 218.0, 1e-9);
        EXPECT_NEAR(std::stod(f[56]), 200.0 + 9.0 * std::log(189.0), 1e-9);
        EXPECT_EQ(f[57], "189");
        for (std::size_t i = 58; i < f.size(); ++i) EXPECT_EQ(f[i], "") << e.term << " column " << i;
    }
}

TEST(ResultsTable, HeaderOnceAndAWriteFailureToldOnce)
{
    namespace fs = std::filesystem;
    std::string dir = testing::TempDir() + "/braxel-results-" + std::to_string(getpid());
    fs::remove_all(dir);
    fs::create_directory(dir);
    loadUnconditionalFixture();
    const FitReport& s = buildFitReport(false, 0, 10, Real(-100.0), Real(25.5), 15);

    useResultsTable(dir + "/table.csv");
    appendResultsRows(s);
    appendResultsRows(s);
    std::vector<std::string> lines = linesOf(readWholeFile(dir + "/table.csv"));
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0].rfind("fit,date,", 0), 0u);
    EXPECT_EQ(lines[10].rfind("2,", 0), 0u);   // the second fit is numbered 2
    EXPECT_NE(lines[18].find(",15,NO CONVERGENCE,parameter,"), std::string::npos) << lines[18];

    // A folder in place of the table: told once, with a key awaited; the next fit says nothing.
    fs::create_directory(dir + "/folder.csv");
    useResultsTable(dir + "/folder.csv");
    typeKeys("x");
    appendResultsRows(s);
    bool told = false;
    for (int row = 1; row <= 25; ++row) told = told || rowText(row).find("Cannot write the results table to") == 0;
    EXPECT_TRUE(told);
    clearScreen();
    appendResultsRows(s);   // no key queued: a second message would wait for one
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(rowText(row).find("Cannot write"), std::string::npos);
    useResultsTable("");
    fs::remove_all(dir);
}

// A text cell beginning with =, + , - or @ is a formula to a spreadsheet: it gets a
// leading apostrophe. Numbers keep their sign, and text that merely holds such a
// character somewhere else is left alone.
TEST(ResultsTable, TextCellsThatCouldStartAFormulaAreWrittenAsText)
{
    loadUnconditionalFixture();
    const struct {
        const char* name;      // the data file's name, and the label of the first parameter
        const char* written;   // the cell as written (CSV quoting included)
    } cases[] = {
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", "'+1"},
        {"-1", "'-1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"A=B-C", "A=B-C"},
    };
    for (const auto& c : cases) {
        state.dataFileName = c.name;
        state.parameterLabel[1] = c.name;
        // The report value takes the labels the fit has when it is built.
        const FitReport& s = buildFitReport(false, 0, 10, Real(-100.0), Real(25.5), 5);
        std::vector<std::string> lines = linesOf(resultsRowsText(s, 1, noon, false));
        std::string expectedStart = std::string("1,2026-03-07,12:05:09,") + c.written + ",UNCONDITIONAL,";
        EXPECT_EQ(lines[0].rfind(expectedStart, 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(std::string(",") + c.written + ",SINGLE,0.05"), std::string::npos) << lines[0];
    }
    // RACE(2)'s coefficient -1.2 and LWT's -9 stay numbers.
    state.dataFileName = "LOWBWT.DAT";
    std::vector<std::string> lines =
        linesOf(resultsRowsText(buildFitReport(false, 0, 10, Real(-100.0), Real(25.5), 5), 1, noon, false));
    EXPECT_NE(lines[1].find(",RACE(2),1.50,-1.2"), std::string::npos) << lines[1];
    EXPECT_NE(lines[5].find(",LWT,SINGLE,-9,"), std::string::npos) << lines[5];
}

// Rows other sessions wrote stay in the table: a fit is numbered after the largest fit
// number there, whatever order the rows are in, and the table keeps its one header.
TEST(ResultsTable, AFitIsNumberedAfterTheRowsAlreadyInTheTable)
{
    std::string path = testing::TempDir() + "/braxel-numbered-" + std::to_string(getpid()) + ".csv";
    loadUnconditionalFixture();
    const FitReport& s = buildFitReport(false, 0, 10, Real(-100.0), Real(25.5), 5);
    std::string earlier = resultsRowsText(s, 12, noon, true) + resultsRowsText(s, 3, noon, false);
    {
        std::ofstream out(path, std::ios::binary);
        out << earlier;
    }
    useResultsTable(path);
    appendResultsRows(s);
    appendResultsRows(s);
    useResultsTable("");
    std::string table = readWholeFile(path);
    ASSERT_EQ(table.rfind(earlier, 0), 0u);
    std::vector<std::string> added = linesOf(table.substr(earlier.size()));
    ASSERT_EQ(added.size(), 18u);
    for (std::size_t i = 0; i < added.size(); ++i)
        EXPECT_EQ(added[i].rfind(i < 9 ? "13," : "14,", 0), 0u) << added[i];
    std::remove(path.c_str());
}

// A row of kind "table" (a two-by-two comparison of the descriptive statistics): the
// run's columns, the comparison in term, cutpoint and label, the crude odds ratio in the
// odds-ratio columns, its own figures at the end (the stratification only on a row
// that is stratified), and nothing in the columns of a fit.
// The figures are set by hand; each column shows the one it names.
TEST(ResultsTable, TableRowsFillTheirOwnColumns)
{
    loadUnconditionalFixture();
    static TwoByTwoTable table;
    table.stratification = "MATCHED SETS";
    table.rowCount = 2;
    TwoByTwoRow& pair = table.rows[1];
    pair.variable = "EXPO";
    pair.comparison = "1 VS 0";
    TwoByTwoFigures& f = pair.figures;
    f.crude = {29, 23, 31, 37};
    f.crudeDefined = f.woolfDefined = true;
    f.crudeOddsRatio = 1.25;
    f.woolfLower = 0.625;
    f.woolfUpper = 3.125;
    f.stratified = true;
    f.strata = 60;
    f.mhDefined = f.mhLimitsDefined = f.mhTestDefined = true;
    f.mhOddsRatio = 1.5;
    f.mhLower = 0.72;
    f.mhUpper = 3.1;
    f.mhChiSquare = 1.2;
    f.mhP = 0.27;
    f.homogeneity = homogeneityOneCase;
    f.pairs = f.mcNemarDefined = true;
    f.concordantPairs = 30;
    f.caseExposedPairs = 18;
    f.controlExposedPairs = 12;
    f.mcNemar = 1.2;
    f.mcNemarP = 0.27;
    f.exactLower = 0.68;
    f.exactUpper = 3.4;
    TwoByTwoRow& zero = table.rows[2];
    zero.variable = "AGE";
    zero.comparison = "2 VS 1";
    zero.label = "(40,60]";
    zero.figures.crude = {5, 0, 3, 4};
    zero.figures.crudeDefined = true;
    zero.figures.crudeOddsRatio = HUGE_VAL;

    std::vector<std::string> lines = linesOf(tableRowsText(table, 4, noon, true));
    ASSERT_EQ(lines.size(), 3u);
    std::vector<std::string> heading = csvFieldsOf(lines[0]);
    auto field = [&](std::size_t line, const char* name) {
        std::vector<std::string> f = csvFieldsOf(lines[line]);
        EXPECT_EQ(f.size(), heading.size()) << lines[line];
        std::size_t i = std::size_t(std::find(heading.begin(), heading.end(), name) - heading.begin());
        return i < f.size() ? f[i] : std::string("(no column ") + name + ")";
    };
    const char* filled[][3] = {
        {"fit", "4", "4"}, {"row", "table", "table"}, {"term", "EXPO", "AGE"}, {"cutpoint", "", "(40,60]"},
        {"label", "1 VS 0", "2 VS 1"}, {"records", "189", "189"}, {"confidence_level", "95", "95"},
        {"stratified_by", "MATCHED SETS", ""}, {"odds_ratio", "1.25", ""}, {"lower", "0.625", ""},
        {"upper", "3.125", ""}, {"exposed_cases", "29", "5"}, {"exposed_controls", "23", "0"},
        {"unexposed_cases", "31", "3"}, {"unexposed_controls", "37", "4"}, {"strata", "60", ""},
        {"uninformative_strata", "0", ""}, {"mh_odds_ratio", "1.5", ""}, {"mh_lower", "0.71999999999999997", ""},
        {"mh_chi_square", "1.2", ""}, {"mh_p", "0.27000000000000002", ""}, {"homogeneity_chi_square", "", ""},
        {"homogeneity_df", "", ""}, {"concordant_pairs", "30", ""}, {"case_exposed_pairs", "18", ""},
        {"control_exposed_pairs", "12", ""}, {"mcnemar", "1.2", ""}, {"pairs_exact_lower", "0.68000000000000005", ""},
        {"pairs_exact_upper", "3.3999999999999999", ""},
        // The columns of a fit stay empty.
        {"model", "", ""}, {"coefficient", "", ""}, {"score", "", ""}, {"cycles", "", ""},
        {"minus2_log_likelihood", "", ""}, {"c_statistic", "", ""},
    };
    for (const auto& c : filled) {
        EXPECT_EQ(field(1, c[0]), c[1]) << c[0];
        EXPECT_EQ(field(2, c[0]), c[2]) << c[0];
    }
}
