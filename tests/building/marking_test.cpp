// The marking screen: layout, pointer moves, marks and the Data OK question.
#include <gtest/gtest.h>

#include "building/automatic_fixture.h"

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

    // Labels a page holds: rows 7 to 17 of a 25-row screen, 7 to 35 of 43 rows.
    static int perPage() { return 8 * (screen.rows - 14); }

    // The variables of the page shown whose label is drawn as the pointer (page from 0).
    static std::vector<int> pointerVariables(int n, int page = 0)
    {
        std::vector<int> found;
        for (int v = page * perPage() + 1; v <= n && v <= (page + 1) * perPage(); ++v) {
            int column = 1 + 10 * ((v - 1) % 8), row = 7 + ((v - 1) % perPage()) / 8;
            if (screen.cell[row][column].attr == pointerAttribute) found.push_back(v);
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

// The instruction lines stand four rows below the labels and no lower than the last
// three rows; more labels than fit above them (88 on 25 rows) are shown a page at a
// time, with a line that says which. The pointer keys carry the pointer to the page of
// the variable reached, and the screen never scrolls.
TEST_F(MarkingScreen, ManyVariablesArePagedAndNeverScrollTheScreen)
{
    const struct {
        int variables, rows, instructionRow, lastPage;
        const char* pageLine;
    } cases[] = {
        {87, 25, 21, 0, ""},
        {88, 25, 22, 0, ""},
        {96, 25, 22, 1, "Variables 89 to 96 of 96 (page 2 of 2): <PGUP> and <PGDN> turn the page."},
        {150, 25, 22, 1, "Variables 89 to 150 of 150 (page 2 of 2): <PGUP> and <PGDN> turn the page."},
        {200, 25, 22, 2, "Variables 177 to 200 of 200 (page 3 of 3): <PGUP> and <PGDN> turn the page."},
        {200, 43, 36, 0, ""},
    };
    for (const auto& c : cases) {
        if (c.variables > maxVariables) continue;
        SCOPED_TRACE(testing::PrintToString(c.variables) + " variables, " + std::to_string(c.rows) + " rows");
        resetConsoleForTest(c.rows);
        makeVariables(c.variables);
        std::string keys;
        for (int v = 1; v < c.variables; ++v) keys += char(keyRight);
        mark(keys + " \x1bY");
        EXPECT_EQ(rowText(4), "HEADING.");
        EXPECT_EQ(rowText(5), c.pageLine);
        const int first = c.lastPage * perPage() + 1;
        EXPECT_EQ(rowText(7).substr(0, 4), "  X" + std::to_string(first).substr(0, 1));
        EXPECT_EQ(rowText(c.instructionRow), "Use <RIGHT> or <LEFT> or <UP> or <DOWN> to move the menu pointer.");
        EXPECT_EQ(rowText(c.instructionRow - 1), "");
        EXPECT_EQ(rowText(c.rows - 1), "Data OK? (Y/N) Y");
        EXPECT_EQ(pointerVariables(c.variables, c.lastPage), std::vector<int>{c.variables});
        EXPECT_EQ(marks[c.variables], 1);
    }
}

// PgDn and PgUp turn the page with the pointer in the same place; DOWN from the last
// row and UP from the first carry it over; a key that would leave the variables beeps.
// braxel87 shows its 200 variables on three pages, braxel-soft its 150 on two.
TEST_F(MarkingScreen, PageKeysAndPointerKeysTurnThePage)
{
    const std::string up(1, char(keyUp)), pgdn(1, char(keyPageDown)), pgup(1, char(keyPageUp)),
        right(1, char(keyRight)), down3(3, char(keyDown));
    const int n = maxVariables < 200 ? maxVariables : 200;
    const int pages = n > 176 ? 3 : 2;
    const struct {
        std::string keys;
        int pages;   // the case holds for this many pages; 0 for any
        int page, pointer;
    } cases[] = {
        {pgdn, 0, 1, 89},
        {right + right + pgdn, 0, 1, 91},
        {pgup, 0, 0, 1},                              // on the first page: a beep
        {std::string(11, char(keyDown)), 0, 1, 89},   // past row 17 of page 1 to row 7 of page 2
        {pgdn + up, 0, 0, 81},
        {pgdn + pgdn, 2, 1, 89},                      // on the last page: a beep
        {pgdn + std::string(8, char(keyDown)), 2, 1, 145},   // 153 is no variable of 150: a beep
        {pgdn + pgdn, 3, 2, 177},
        {pgdn + pgdn + pgdn, 3, 2, 177},              // on the last page: a beep
        {pgdn + pgdn + right + right + pgup, 3, 1, 91},
        {pgdn + pgdn + down3, 3, 2, 193},             // 201 is no variable
    };
    for (const auto& c : cases) {
        if (c.pages != 0 && c.pages != pages) continue;
        SCOPED_TRACE(testing::PrintToString(c.keys));
        resetConsoleForTest();
        makeVariables(n);
        mark(c.keys + " \x1bY");
        EXPECT_EQ(pointerVariables(n, c.page), std::vector<int>{c.pointer});
        EXPECT_EQ(marks[c.pointer], 1);
    }
}

}  // namespace
