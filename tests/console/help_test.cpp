// The help key at each key reader: F1 (and ? where the field does not take it) shows the
// help over the screen; the key that closes it is not given to the field, the screen
// comes back as it was and the field goes on with its text.
#include <gtest/gtest.h>

#include <vector>

#include "support/keys.h"

namespace {

std::vector<std::string> allRows()
{
    std::vector<std::string> rows;
    for (int r = 1; r <= screen.rows; ++r) rows.push_back(rowText(r));
    return rows;
}

struct FieldCase {
    const char* name;
    std::string allowed;
    std::vector<int> keys;   // Enter is added at the end
    std::string expected;
};

class HelpInField : public testing::TestWithParam<FieldCase> {};

TEST_P(HelpInField, KeepsTheTextAndTheScreen)
{
    const FieldCase& c = GetParam();
    resetConsoleForTest();
    writeAt("Enter choice? ", 1, 20);
    for (int k : c.keys) queueKey(k);
    queueKey(keyEnter);
    std::string text;
    std::vector<std::string> before = allRows();
    editLine(text, c.allowed, 7);
    EXPECT_EQ(text, c.expected) << c.name;
    before[19] = "Enter choice? " + c.expected;   // the field as the editor leaves it
    EXPECT_EQ(allRows(), before) << c.name;
    EXPECT_FALSE(keyArrives(0)) << c.name;
}

const std::string digits = "-1234567890";

INSTANTIATE_TEST_SUITE_P(
    Keys, HelpInField,
    testing::Values(FieldCase{"F1 in a number field", digits, {'1', keyF1, 'x', '2'}, "12"},
                    FieldCase{"? in a number field", digits, {'1', '?', '5', '2'}, "12"},
                    FieldCase{"F1 in a text field", "", {'a', keyF1, keyEnter, 'b'}, "AB"},
                    FieldCase{"? is typed where the field takes it", "", {'a', '?'}, "A?"},
                    FieldCase{"two helps in a row", digits, {keyF1, keyEscape, keyF1, '3', '4'}, "4"}));

// The help screen of each place, as the test program leaves it when the keys run out
// while the help waits (the last screen goes to standard error).
struct ScreenCase {
    HelpPlace place;    // set before the key reader runs; helpNone for its own kind
    int reader;         // 0 a number field, 1 a text field, 2 a Y/N choice, 3 MORE, 4 the echoed line
    const char* shown;  // regular expression of the help screen
};

class HelpScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(HelpScreen, ShowsTheHelpOfThePlace)
{
    const ScreenCase& c = GetParam();
    EXPECT_EXIT(
        {
            resetConsoleForTest();
            setHelpPlace(c.place);
            queueKey(keyF1);
            std::string text;
            switch (c.reader) {
            case 0: (void)readInteger(0, 0, 0); break;
            case 1: editLine(text, "", 8); break;
            case 2: (void)chooseKey("YN"); break;
            case 3: showMore(); break;
            default: (void)readEchoedLine(80); break;
            }
        },
        testing::ExitedWithCode(1), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Places, HelpScreen,
    testing::Values(
        ScreenCase{helpMainMenu, 0, "HELP: MAIN MENU\n\nType the number of a choice(.|\n)*13  a shell(.|\n)*"
                                    "Press any key to go back to the menu\\."},
        ScreenCase{helpParameters, 2, "HELP: PROGRAM PARAMETERS(.|\n)*8  back to the main menu(.|\n)*"
                                      "go back to the parameters\\."},
        ScreenCase{helpModelLine, 4, "HELP: MODEL LINE(.|\n)*AGE\\*SMOKE(.|\n)*go back to the model line\\."},
        ScreenCase{helpNone, 0, "HELP: NUMBER(.|\n)*Esc empties\\.(.|\n)*go back to the field\\."},
        ScreenCase{helpNone, 1, "HELP: TEXT(.|\n)*upper case(.|\n)*go back to the field\\."},
        ScreenCase{helpNone, 2, "HELP: CHOICE(.|\n)*The keys here: Y N\n(.|\n)*go back to the question\\."},
        ScreenCase{helpMainMenu, 3, "HELP: MORE(.|\n)*next page(.|\n)*go back to the page\\."}));

TEST(HelpAtMenu, TheMainMenuChoiceGoesOn)
{
    resetConsoleForTest();
    HelpPlace outer = setHelpPlace(helpMainMenu);
    EXPECT_EQ(helpPlaceOr(helpNumberField), helpMainMenu);
    queueKey('1');
    queueKey('?');
    queueKey('9');   // closes the help
    typeKeys("3\r");
    EXPECT_EQ(readInteger(0, 0, 0), 13);
    setHelpPlace(outer);
    EXPECT_EQ(helpPlaceOr(helpNumberField), helpNumberField);
}

TEST(HelpAtChoice, TheClosingKeyIsNotTheAnswer)
{
    resetConsoleForTest();
    gotoXY(1, 6);
    queueKey(keyF1);
    typeKeys("n");   // closes the help
    typeKeys("?");   // the choice does not take ?: help again
    typeKeys("yn");
    EXPECT_EQ(chooseKey("YN"), 'N');
    EXPECT_EQ(rowText(6), "n");
    typeKeys("?");
    EXPECT_EQ(chooseKey("?Y"), '?');   // a choice that takes ? gets it
    EXPECT_EQ(rowText(6), "n?");
}

TEST(HelpAtMore, TheBoxStaysForTheNextKey)
{
    resetConsoleForTest();
    writeAt("last line of the page", 1, 25);
    std::vector<std::string> before = allRows();
    queueKey(keyF1);
    typeKeys("a");     // closes the help
    queueKey(keyF1);
    typeKeys("b");     // closes it again
    typeKeys("c");     // turns the page
    showMore();
    before[0] = std::string(66, ' ') + "     MORE";
    EXPECT_EQ(allRows(), before);
    EXPECT_FALSE(keyArrives(0));
}

TEST(HelpAtEchoedLine, TheLineKeepsWhatWasTyped)
{
    resetConsoleForTest();
    typeKeys("ag");
    queueKey(keyF1);
    typeKeys("xe\r");   // x closes the help
    EXPECT_EQ(readEchoedLine(80), "AGE");
    EXPECT_EQ(rowText(1), "age");
}

}  // namespace
