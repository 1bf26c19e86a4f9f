// The long-line editor of the model line: the field editor's keys, the recall of the
// lines entered before, Esc, and the line wrapping over rows and scrolling the screen.
#include <gtest/gtest.h>

#include <vector>

#include "support/keys.h"

namespace {

struct WrapCase {
    const char* name;
    std::string initial;
    std::vector<std::string> history;   // oldest first
    int maxLength;
    std::vector<int> keys;              // up to and with Enter or Esc
    bool entered;
    std::string expected;
};

class WrapLineTable : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapLineTable, EditsTheLine)
{
    const WrapCase& c = GetParam();
    resetConsoleForTest();
    gotoXY(1, 5);
    for (int k : c.keys) queueKey(k);
    std::string text = c.initial;
    std::string history[4];
    for (std::size_t i = 0; i < c.history.size(); ++i) history[i] = c.history[i];
    EXPECT_EQ(editWrappedLine(text, c.maxLength, history, int(c.history.size())), c.entered) << c.name;
    EXPECT_EQ(text, c.expected) << c.name;
    EXPECT_EQ(rowText(5), c.expected) << c.name;
}

const int E = keyEnter;

INSTANTIATE_TEST_SUITE_P(
    Keys, WrapLineTable,
    testing::Values(
        WrapCase{"letters echo upper case", "", {}, 500, {'a', 'g', 'e', ' ', 'S', E}, true, "AGE S"},
        WrapCase{"an offered line is mended, not replaced", "AGE SEXX", {}, 500, {keyBackspace, E}, true, "AGE SEX"},
        WrapCase{"typing after the offered line appends", "AGE", {}, 500, {' ', 's', E}, true, "AGE S"},
        WrapCase{"Home then overwrite", "AGX SEX", {}, 500, {keyHome, keyRight, keyRight, 'e', E}, true, "AGE SEX"},
        WrapCase{"Ins inserts at the cursor", "AG SEX", {}, 500, {keyHome, keyRight, keyRight, keyInsert, 'e', E},
                 true, "AGE SEX"},
        WrapCase{"Del deletes at the cursor", "AGEE", {}, 500, {keyLeft, keyDelete, E}, true, "AGE"},
        WrapCase{"Left and Right stop at the ends", "AB", {}, 500, {keyLeft, keyLeft, keyLeft, 'x', keyEnd, keyRight,
                 'c', E}, true, "XBC"},
        WrapCase{"Esc leaves with the line as it stands", "AB", {}, 500, {'c', keyEscape}, false, "ABC"},
        WrapCase{"Up recalls the newest line", "", {"AGE", "SEX"}, 500, {keyUp, E}, true, "SEX"},
        WrapCase{"Up stops at the oldest line", "", {"AGE", "SEX"}, 500, {keyUp, keyUp, keyUp, E}, true, "AGE"},
        WrapCase{"Down returns to the line being typed", "", {"AGE", "SEX"}, 500, {'s', 'm', keyUp, keyUp, keyDown,
                 keyDown, E}, true, "SM"},
        WrapCase{"Down past the line being typed does nothing", "AB", {"AGE"}, 500, {keyDown, E}, true, "AB"},
        WrapCase{"Up with no lines before does nothing", "AB", {}, 500, {keyUp, E}, true, "AB"},
        WrapCase{"a recalled line is edited", "", {"AGE SEX"}, 500, {keyUp, keyBackspace, keyBackspace, keyBackspace,
                 'w', 't', E}, true, "AGE WT"},
        WrapCase{"a full line refuses keys, also over its text", "ABC", {}, 3, {'d', keyHome, 'x', keyRight,
                 keyBackspace, 'y', E}, true, "YC"},
        WrapCase{"control and function keys are ignored", "", {}, 500, {'a', 1, keyF1, 127 + 3, 'b', E}, true, "AB"}),
    [](const testing::TestParamInfo<WrapCase>& info) { return "case" + std::to_string(info.index); });

// A line of 160 characters from column 5 of row 24 needs three rows: the screen scrolls
// by one, the line wraps at column 80, Backspace takes it back over the wrap and the
// cursor is left after the text.
TEST(WrapLine, WrapsOverRowsAndScrollsTheScreen)
{
    resetConsoleForTest();
    gotoXY(1, 24);
    writeText("AT ");
    gotoXY(5, 24);
    std::string line;
    for (int i = 0; i < 160; ++i) line += char('A' + i % 26);
    for (char c : line) queueKey(c);
    for (int i = 0; i < 5; ++i) queueKey(keyBackspace);
    queueKey(keyEnter);
    std::string text;
    EXPECT_TRUE(editWrappedLine(text, 500, nullptr, 0));
    EXPECT_EQ(text, line.substr(0, 155));
    EXPECT_EQ(rowText(23), "AT  " + line.substr(0, 76));
    EXPECT_EQ(rowText(24), line.substr(76, 79));
    EXPECT_EQ(rowText(25), "");
    EXPECT_EQ(whereX(), 80);
    EXPECT_EQ(whereY(), 24);
    EXPECT_EQ(screen.cell[24][1].attr, attrField);
    EXPECT_EQ(screen.attribute, attrNormal);
}

}  // namespace
