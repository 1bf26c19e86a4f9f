// The program parameters menu on the virtual screen: its eight items, the changes of the
// iteration limit, criteria and confidence level, and the switch of method.
#include <gtest/gtest.h>

#include "building/building.h"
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
    EXPECT_EQ(rowText(9), indent + (softBuild ? "  3. Tolerance criterion ( 0.000500000000)"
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
    const double sets[] = {3, 1, 2, 3, 1, 2, 2.7, 1};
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

TEST_F(ParametersMenu, ANewDatasetKeepsTheOptionsAndIsUnconditional)
{
    state.maxIterations = 30;
    state.convergenceCriterion = 0.0001;
    state.inversionTolerance = 0.00000001;
    state.confidenceLevel = 90;
    state.confidenceZ = 1.645;
    state.analysisMethod = 1;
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
