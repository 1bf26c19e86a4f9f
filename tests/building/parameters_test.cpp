// The program parameters menu on the virtual screen: its eight items, the changes of the
// iteration limit, criteria and confidence level, and the switch of method.
#include <gtest/gtest.h>

#include "building/building.h"
#include "dataset/dataset.h"
#include "cases/records.h"
#include "support/keys.h"

namespace {

const std::string indent(20, ' ');

class ParametersMenu : public testing::Test {
protected:
    TestRecords data;

    void SetUp() override { resetForTest(); }

    static void press(const std::string& keys) { typeKeys(keys); }
    // Esc empties a pre-filled field before the new text.
    static void retype(const std::string& text)
    {
        queueKey(keyEscape);
        typeKeys(text + "\r");
    }
};

TEST_F(ParametersMenu, DefaultsAsShown)
{
    press("8");
    changeParameters();
    const std::string expected[] = {
        indent + "       PARAMETERS TO CHANGE",
        "",
        indent + "  1. Maximum number of iterations (15)",
        indent + "  2. Convergence criterion ( 0.000010000000)",
        indent + "  3. Tolerance criterion ( 0.000001000000)",
        indent + "  4. Output destination (CON)",
        indent + "  5. Level for confidence limits ( 95%)",
        indent + "  6. Type of analysis (UNCONDITIONAL)",
        indent + "  7. Define all missing values",
        indent + "  8. Return to main menu",
        "",
        indent + "  Enter choice? 8",
    };
    for (int i = 0; i < 12; ++i) EXPECT_EQ(rowText(5 + i), expected[i]) << "row " << 5 + i;
}

TEST_F(ParametersMenu, ChangedValuesAndTheOnesThatAreRefused)
{
    // A limit below 1 and a negative criterion or tolerance are invalid numbers: the
    // message waits for a key and the field is asked for again.
    press("1");
    retype("-5");
    press(" ");
    retype("0");
    press(" ");
    retype("25");
    press("2");
    retype("-0.001");
    press(" ");
    retype("0");          // zero keeps the old criterion
    press("3");
    retype("-1E-6");
    press(" ");
    retype("0.0005");
    press("5");
    retype("100");        // not a level: asked again in place
    retype("99");
    press("8Z");
    changeParameters();
    EXPECT_EQ(readKey(), 'Z');   // every key was read where it was meant

    EXPECT_EQ(state.maxIterations, 25);
    EXPECT_EQ(rowText(7), indent + "  1. Maximum number of iterations (25)");
    EXPECT_EQ(rowText(8), indent + "  2. Convergence criterion ( 0.000010000000)");
    // Typed values are of Cell precision: 0.0005 as a float is 0.000500000024.
    EXPECT_EQ(rowText(9), indent + (softBuild || largeBuild ? "  3. Tolerance criterion ( 0.000500000000)"
                                              : "  3. Tolerance criterion ( 0.000500000024)"));
    EXPECT_EQ(rowText(11), indent + "  5. Level for confidence limits ( 99%)");
    EXPECT_EQ(state.confidenceLevel, 99);
    EXPECT_EQ(toDouble(state.confidenceZ), roundToReal(2.576));

    press("5");
    retype("90");
    press("2");
    press("\r");          // the field shows the criterion with 10 decimals; Enter keeps it
    press("8");
    changeParameters();
    EXPECT_EQ(toDouble(state.confidenceZ), roundToReal(1.645));
    EXPECT_EQ(rowText(11), indent + "  5. Level for confidence limits ( 90%)");
    EXPECT_EQ(rowText(8), indent + "  2. Convergence criterion ( 0.000010000000)");
}

TEST_F(ParametersMenu, SwitchingMethodPreparesTheSetsAndDropsTheModel)
{
    enum { OUT = 1, SET = 2, X = 3, ID = 4 };
    data.open({"OUT", "SET", "X", "ID"}, 8);
    state.outcomeVariable = OUT;
    const double sets[] = {3, 1, 2, 3, 1, 2, 2, 1};
    const double outcomes[] = {0, 0, 1, 1, 1, 0, 0, 0};
    for (int r = 1; r <= 8; ++r) TestRecords::set(r, {outcomes[r - 1], sets[r - 1], 0, double(r)});
    state.termCount = 2;

    press("6");
    typeKeys("OUT\r");    // refused: the outcome cannot identify the sets
    typeKeys("SET\r");
    press("8");
    changeParameters();
    EXPECT_EQ(state.analysisMethod, 1);
    EXPECT_EQ(state.matchedSetVariable, SET);
    EXPECT_EQ(state.termCount, 0);
    EXPECT_EQ(rowText(12), indent + "  6. Type of analysis (CONDITIONAL)");
    EXPECT_EQ(TestRecords::column(SET, 8), (std::vector<double>{1, 1, 1, 2, 2, 2, 3, 3}));
    EXPECT_EQ(TestRecords::column(OUT, 8), (std::vector<double>{1, 0, 0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(TestRecords::value(1, ID), 5.0);
    EXPECT_EQ(state.setCount, 3);
    EXPECT_EQ(state.setSizes[1], 3);
    EXPECT_EQ(state.setSizes[3], 2);
    EXPECT_EQ(state.setCases[2], 1);

    // Back to unconditional: no prompt, no model, the matched-set variable kept.
    state.termCount = 1;
    press("68");
    changeParameters();
    EXPECT_EQ(state.analysisMethod, 2);
    EXPECT_EQ(state.termCount, 0);
    EXPECT_EQ(state.matchedSetVariable, SET);
    EXPECT_EQ(rowText(12), indent + "  6. Type of analysis (UNCONDITIONAL)");
}

// A variable whose values are no usable set numbers is refused before anything changes:
// the method, the model, the matched-set variable and every value stay as they were, and
// Enter alone leaves the prompt. braxel87 cannot tell every set number from 2^24 apart
// (the float of 20230001 is 20230000); braxel-soft and braxel-large hold them exactly.
TEST_F(ParametersMenu, RefusedMatchedSetVariableChangesNothing)
{
    enum { OUT = 1, BMI = 2, NEG = 3, DATE = 4 };
    const bool wholeDates = softBuild || largeBuild;   // Cells of 40 or 53 bits
    data.open({"OUT", "BMI", "NEG", "DATE"}, 4);
    state.outcomeVariable = OUT;
    const double rows[4][4] = {{1, 21, 1, 20230001}, {0, 24, -2, 20230001}, {0, 27.3, 3, 20230002}, {1, 30, 4, 20230002}};
    for (int r = 1; r <= 4; ++r) TestRecords::set(r, std::vector<double>(rows[r - 1], rows[r - 1] + 4));
    state.termCount = 2;
    const std::vector<double> bmi = TestRecords::column(BMI, 4);

    press("6");
    typeKeys("BMI\rNEG\r");
    if (!wholeDates) typeKeys("DATE\r");
    typeKeys("\r8");
    changeParameters();
    EXPECT_EQ(state.analysisMethod, 2);
    EXPECT_EQ(state.matchedSetVariable, 0);
    EXPECT_EQ(state.termCount, 2);
    EXPECT_EQ(TestRecords::column(BMI, 4), bmi);
    EXPECT_EQ(TestRecords::column(OUT, 4), (std::vector<double>{1, 0, 0, 1}));

    // The screen before the menu was drawn again: each refusal and its reason.
    resetForTest();
    data.open({"OUT", "BMI", "NEG", "DATE"}, 4);
    state.outcomeVariable = OUT;
    for (int r = 1; r <= 4; ++r) TestRecords::set(r, std::vector<double>(rows[r - 1], rows[r - 1] + 4));
    gotoXY(1, 1);
    typeKeys(wholeDates ? "BMI\rDATE\r" : "BMI\rDATE\r\r");
    EXPECT_EQ(askMatchedSetVariable(), wholeDates);
    const std::string expected87[] = {
        "Name for variable identifying the matched sets ? BMI",
        "   Matched-set values must be whole numbers of 0 or more.",
        "   Record 3 holds 27.3 in BMI.",
        "   Name another variable, or press Enter to keep the method as it was.",
        "",
        "Name for variable identifying the matched sets ? DATE",
        "   Set numbers from 16777216 up cannot all be told apart in braxel87,",
        "   so different sets would merge (record 1 holds one in DATE).",
        "   Renumber the matched sets 1, 2, 3, ... in the data file.",
        "   Name another variable, or press Enter to keep the method as it was.",
        "",
        "Name for variable identifying the matched sets ?",
    };
    const int shown = wholeDates ? 7 : 14;
    for (int r = 3; r <= shown; ++r) EXPECT_EQ(rowText(r), expected87[r - 3]) << "row " << r;
    EXPECT_EQ(state.matchedSetVariable, wholeDates ? DATE : 0);
}

// A set number at the limit of whole numbers a Cell tells apart is refused in every
// build; braxel-large's 16-digit limit and longer name take three lines, not two, so
// nothing passes column 80.
TEST_F(ParametersMenu, SetNumberRefusalKeepsWithinTheLine)
{
    data.open({"OUT", "BMI", "NEG", "DATE"}, 2);
    state.outcomeVariable = 1;
    TestRecords::set(1, {1, 21, 1, 1});
    TestRecords::set(2, {0, 24, 2, cellExactWholeLimit});
    gotoXY(1, 1);
    typeKeys("DATE\r\r");
    EXPECT_FALSE(askMatchedSetVariable());
    char limit[40];
    std::snprintf(limit, sizeof limit, "%.0f", cellExactWholeLimit);
    const std::string first = std::string("   Set numbers from ") + limit + " up cannot all be told apart in";
    std::vector<std::string> expected = {"Name for variable identifying the matched sets ? DATE"};
    if (largeBuild) {
        expected.push_back(first);
        expected.push_back("   braxel-large, so different sets would merge (record 2 holds one");
        expected.push_back("   in DATE).");
    } else {
        expected.push_back(first + " " + programFileName + ",");
        expected.push_back("   so different sets would merge (record 2 holds one in DATE).");
    }
    expected.push_back("   Renumber the matched sets 1, 2, 3, ... in the data file.");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rowText(int(i) + 3), expected[i]) << "row " << i + 3;
        EXPECT_LE(expected[i].size(), 79u);
    }
}

TEST_F(ParametersMenu, ANewDatasetKeepsTheOptionsAndIsUnconditional)
{
    state.maxIterations = 30;
    state.convergenceCriterion = 0.0001;
    state.inversionTolerance = 0.00000001;
    state.confidenceLevel = 90;
    state.confidenceZ = 1.645;
    state.analysisMethod = methodConditional;
    resetAnalysisState(false);
    state.destinationName = "OUT.TXT";
    press("8");
    changeParameters();
    EXPECT_EQ(rowText(7), indent + "  1. Maximum number of iterations (30)");
    EXPECT_EQ(rowText(8), indent + "  2. Convergence criterion ( 0.000100000000)");
    EXPECT_EQ(rowText(9), indent + "  3. Tolerance criterion ( 0.000000010000)");
    EXPECT_EQ(rowText(10), indent + "  4. Output destination (OUT.TXT)");
    EXPECT_EQ(rowText(11), indent + "  5. Level for confidence limits ( 90%)");
    EXPECT_EQ(rowText(12), indent + "  6. Type of analysis (UNCONDITIONAL)");
}

}  // namespace
