// The main menu on the virtual screen: its lines, the choice read again in place, the
// menu's own messages.
#include <gtest/gtest.h>

#include "control/control.h"
#include "support/dataset.h"
#include "support/keys.h"

namespace {

const std::string indent(20, ' ');

// The last line on standard error when the keys end while one is awaited.
const std::string inputEndedLine = "braxel: the input ended while a key was awaited\n";

void startMenu(int method)
{
    resetConsoleForTest();
    resetAnalysisState(true);
    state.analysisMethod = std::int16_t(method);
}

TEST(MainMenu, DrawsTheChoicesAndAsksAgainInTheSameField)
{
    startMenu(2);
    typeKeys("0\r14\r-1\r13\rN");
    runMainMenu();
    EXPECT_EQ(rowText(2), std::string(26, ' ') + "\xBA      B R A X E L      \xBA");
    EXPECT_EQ(rowText(4), "");
    EXPECT_EQ(rowText(5), indent + "OPTIONS (current method: UNCONDITIONAL)");
    EXPECT_EQ(rowText(6), "");
    const char* choices[] = {
        " 1 - Fit new model",
        " 2 - Add variables to current model",
        " 3 - Automatic mode",
        " 4 - Print covariance matrix",
        " 5 - Change program parameters",
        " 6 - Define dummy variables",
        " 7 - Define missing values",
        " 8 - Select cases for analysis",
        " 9 - Display current dictionary",
        "10 - Save current dictionary",
        "11 - Descriptive statistics",
        "12 - Analyze a new dataset",
        "13 - Exit to DOS",
    };
    for (int i = 0; i < 13; ++i) EXPECT_EQ(rowText(7 + i), indent + choices[i]) << "choice " << i + 1;
    EXPECT_EQ(rowText(20), "");
    // The refused numbers left no trace: the field holds only the last entry.
    EXPECT_EQ(rowText(21), indent + "Enter choice? 13");
    EXPECT_EQ(rowText(22), "");
    EXPECT_EQ(rowText(23), "Do you want to exit only temporarily? (Y/N) N");
}

TEST(MainMenu, NamesTheConditionalMethod)
{
    startMenu(1);
    typeKeys("13\rn");
    runMainMenu();
    EXPECT_EQ(rowText(5), indent + "OPTIONS (current method: CONDITIONAL)");
    EXPECT_EQ(rowText(23), "Do you want to exit only temporarily? (Y/N) n");
}

TEST(MainMenu, TextThatIsNoNumberIsRefusedByTheField)
{
    startMenu(2);
    typeKeys("-\r9");   // refused; '9' is the key after the message
    queueKey(keyEscape);
    typeKeys("13\rN");
    runMainMenu();
    EXPECT_EQ(rowText(21), indent + "Enter choice? 13");
}

TEST(MainMenu, AddingWithoutAModelSaysSoAndAsksNothingElse)
{
    // The keys end while the message waits for a key; the screen goes to stderr, and
    // after it the reason of the stop.
    EXPECT_EXIT(
        {
            startMenu(2);
            typeKeys("2\r");
            runMainMenu();
        },
        testing::ExitedWithCode(1),
        "Enter choice\\? 2\nNo model has been specified\\.\nPress any key to continue\\.\\.\\.\n" +
            inputEndedLine + "$");
}

TEST(MainMenu, AddingWithoutAModelReturnsToTheMenu)
{
    startMenu(2);
    typeKeys("2\rx13\rN");
    runMainMenu();
    EXPECT_EQ(state.termCount, 0);
    EXPECT_EQ(rowText(23), "Do you want to exit only temporarily? (Y/N) N");
}

// A model of two terms over four variables, as an earlier fit leaves it.
void startMenuWithModel()
{
    startMenu(2);
    state.variableCount = 4;
    const char* names[] = {"A", "B", "C", "D"};
    for (int v = 1; v <= 4; ++v) state.variableNames[v] = names[v - 1];
    state.outcomeVariable = 1;
    setTerms({{2, 0}, {3, 0}});
    state.previousTermCount = 1;
}

// Esc in the model line, at once or after a refusal, goes back to the menu with no
// message and leaves the model and its extension count as they were, whether the entry
// was of a new model or of an extension.
TEST(MainMenu, EscFromTheModelLineKeepsTheModel)
{
    for (const char* choice : {"1\r", "2\r"}) {
        for (const char* line : {"\033", "NOPE\r\033"}) {
            SCOPED_TRACE(std::string(choice) + line);
            startMenuWithModel();
            typeKeys(std::string(choice) + line + "13\rN");
            runMainMenu();
            EXPECT_EQ(state.termCount, 2);
            EXPECT_EQ(state.termFirstVariable[1], 2);
            EXPECT_EQ(state.termFirstVariable[2], 3);
            EXPECT_EQ(state.previousTermCount, 1);
            EXPECT_EQ(rowText(23), "Do you want to exit only temporarily? (Y/N) N");
        }
    }
}

}  // namespace
