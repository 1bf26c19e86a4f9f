// The marking screen: layout, pointer moves, marks and the Data OK question.
#include <gtest/gtest.h>

#include "automatic/automatic_fixture.h"

namespace {

constexpr std::uint8_t pointerAttribute = 0x2F;   // bright white on green

class MarkingScreen : public AutomaticFixture {
protected:
    std::uint8_t marks[maxVariables + 1];

    void makeVariables(int n)
    {
        std::vector<std::string> names;
        for (int v = 1; v <= n; ++v) names.push_back("X" + std::to_string(v));
        makeDataset(names, {std::vector<double>(std::size_t(n), 0.0)});
    }

    // The variables whose label is drawn as the pointer.
    static std::vector<int> pointerVariables(int n)
    {
        std::vector<int> found;
        for (int v = 1; v <= n; ++v) {
            int column = 1 + 10 * ((v - 1) % 8), row = 7 + (v - 1) / 8;
            if (row <= screen.rows && screen.cell[row][column].attr == pointerAttribute) found.push_back(v);
        }
        return found;
    }

    void mark(const std::string& keys)
    {
        queueKeys(keys);
        markVariables("HEADING.", marks);
    }
};

TEST_F(MarkingScreen, LaysOutLabelsEightToARowAndTheInstructionsFourRowsBelow)
{
    makeVariables(9);
    state.variableNames[3] = "LONGNAME";
    mark("\x1bY");
    EXPECT_EQ(rowText(4), "HEADING.");
    EXPECT_EQ(rowText(7), "  X1        X2        LONGNAME  X4        X5        X6        X7        X8");
    EXPECT_EQ(rowText(8), "  X9");
    EXPECT_EQ(rowText(11), "");
    EXPECT_EQ(rowText(12), "Use <RIGHT> or <LEFT> or <UP> or <DOWN> to move the menu pointer.");
    EXPECT_EQ(rowText(13), "    <SPACE> turns mark on and off variable.");
    EXPECT_EQ(rowText(14), "    <ESC> exit after marking variables.");
    EXPECT_EQ(rowText(24), "Data OK? (Y/N) Y");
    EXPECT_EQ(pointerVariables(9), std::vector<int>{1});
    for (int c = 1; c <= 10; ++c) EXPECT_EQ(screen.cell[7][c].attr, pointerAttribute) << c;
    EXPECT_EQ(screen.cell[7][11].attr, attrNormal);
    for (int v = 1; v <= 9; ++v) EXPECT_EQ(marks[v], 0) << v;
}

// Keys from the pointer on variable 1 of nine; a key that cannot move it changes nothing.
TEST_F(MarkingScreen, PointerMovesAndRefusals)
{
    const std::string down(1, char(keyDown)), up(1, char(keyUp)), left(1, char(keyLeft)), right(1, char(keyRight));
    const struct {
        std::string keys;
        int pointer;
    } cases[] = {
        {down, 9},                 // 8 further is the last variable
        {right + down, 2},         // 8 further would pass the last one
        {up, 1},                   // on variable 1
        {right + right + up, 3},   // on row 7
        {down + up, 1},
        {left, 1},
        {down + left, 8},          // from column 1 to column 71 of the row above
        {right + right + right + right + right + right + right + right, 9},   // column 71 to column 1 below
        {down + right, 9},         // on the last variable
        {"abc\r" + right, 2},      // other keys are ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        resetConsoleForTest();
        makeVariables(9);
        mark(c.keys + "\x1bY");
        EXPECT_EQ(pointerVariables(9), std::vector<int>{c.pointer});
    }
}

TEST_F(MarkingScreen, SpaceSwitchesMarksButNotOnTheOutcomeOrSetVariable)
{
    makeVariables(6);
    state.outcomeVariable = 1;
    state.matchedSetVariable = 4;
    const std::string right(1, char(keyRight));
    // Space on 1 (outcome), 2 twice (off again), 3, 4 (sets), 6.
    mark("  " + right + "  " + right + " " + right + " " + right + right + " \x1bY");
    const std::uint8_t expected[] = {0, 0, 0, 1, 0, 0, 1};
    for (int v = 1; v <= 6; ++v) EXPECT_EQ(marks[v], expected[v]) << v;
    EXPECT_EQ(rowText(7), "  X1        X2       #X3        X4        X5       #X6");
}

// N at the question draws the screen again with the marks kept and the pointer on
// variable 1; the marks of both rounds are returned.
TEST_F(MarkingScreen, NoAtDataOkRedrawsWithTheMarksKept)
{
    makeVariables(6);
    const std::string right(1, char(keyRight));
    queueKeys(right + " \x1bN");
    queueKeys(right + right + " \x1b");
    queueKeys("Y");
    markVariables("HEADING.", marks);
    EXPECT_EQ(rowText(7), "  X1       #X2       #X3        X4        X5        X6");
    EXPECT_EQ(rowText(24), "Data OK? (Y/N) Y");
    const std::uint8_t expected[] = {0, 0, 1, 1, 0, 0, 0};
    for (int v = 1; v <= 6; ++v) EXPECT_EQ(marks[v], expected[v]) << v;

    // Redrawn after N: pointer back on 1, the mark of X2 shown.
    resetConsoleForTest();
    queueKeys(right + " \x1bN");
    queueKeys("\x1bY");
    markVariables("HEADING.", marks);
    EXPECT_EQ(rowText(7), "  X1       #X2        X3        X4        X5        X6");
    EXPECT_EQ(pointerVariables(6), std::vector<int>{1});
    EXPECT_EQ(marks[2], 1);
}

// With many variables the instruction lines go to rows 22..24 at the lowest, so their
// line ends never scroll the labels; a label at the end of the last row does not scroll
// either. Where labels reach the instruction rows the two share them (instructionRow 0).
TEST_F(MarkingScreen, ManyVariablesNeverScrollTheScreen)
{
    const struct {
        int variables, rows, instructionRow;
    } cases[] = {
        {87, 25, 21}, {96, 25, 22}, {103, 25, 22}, {150, 25, 0}, {152, 25, 0}, {200, 43, 36},
    };
    for (const auto& c : cases) {
        if (c.variables > maxVariables) continue;
        SCOPED_TRACE(c.variables);
        resetConsoleForTest(c.rows);
        makeVariables(c.variables);
        std::string keys;
        for (int v = 1; v < c.variables; ++v) keys += char(keyRight);
        mark(keys + " \x1bY");
        EXPECT_EQ(rowText(4), "HEADING.");
        EXPECT_EQ(rowText(7).substr(0, 14), "  X1        X2");
        if (c.instructionRow != 0) {
            EXPECT_EQ(rowText(c.instructionRow), "Use <RIGHT> or <LEFT> or <UP> or <DOWN> to move the menu pointer.");
        }
        EXPECT_EQ(pointerVariables(c.variables), std::vector<int>{c.variables});
        EXPECT_EQ(marks[c.variables], 1);
    }
}

}  // namespace
