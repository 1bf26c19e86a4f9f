// The field editor on the virtual screen: editing keys, the filter, the maximum length,
// the opening value replaced by a typed key.
#include <gtest/gtest.h>

#include <vector>

#include "support/keys.h"

namespace {

// Keys are ints, not a string, so that extended keys such as keyF10 can stand among the
// characters. An empty allowed string sets no filter.
struct EditCase {
    const char* name;
    std::string initial;
    std::string allowed;
    int maxLength;
    std::vector<int> keys;   // Enter is added at the end
    std::string expected;
};

// Everything the editor will read has to be queued before it is called; the closing Enter is what
// makes editLine return.
void queueAll(const std::vector<int>& keys)
{
    for (int k : keys) queueKey(k);
    queueKey(keyEnter);
}

class EditLineTable : public testing::TestWithParam<EditCase> {};

// The text goes in as the opening value and comes back edited through the same variable, so a case
// with no keys but Enter must return its initial text.
TEST_P(EditLineTable, EditsTheText)
{
    const EditCase& c = GetParam();
    resetConsoleForTest();
    gotoXY(10, 5);
    std::string text = c.initial;
    queueAll(c.keys);
    editLine(text, c.allowed, c.maxLength);
    EXPECT_EQ(text, c.expected) << c.name;
}

// The filter looks at single characters and not at number syntax: a minus is accepted in any
// position, as the case giving 1-2 shows.
const std::string digits = "-1234567890";

// The first accepted character replaces the whole opening value, but an editing key before it ends
// that state, and typing then overwrites at the cursor. A full field refuses characters even in
// overwrite mode: ABCDEFGH takes x at Home only after Del has left BCDEFGH, where x overwrites the
// B and gives XCDEFGH. The last case allows 81 characters, so the limit of 80 it meets is the
// editor's own. Tests are named by index because the case names hold blanks, which a test name may
// not.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditLineTable,
    testing::Values(
        EditCase{"letters become upper case", "", "", 10, {'a', 'b', 'c'}, "ABC"},
        EditCase{"initial text is kept", "AB", "", 10, {}, "AB"},
        EditCase{"a typed key replaces the opening value", "15", digits, 7, {'2', '0', '0'}, "200"},
        EditCase{"a typed key replaces a full field", "ABCDEFGH", "", 8, {'x'}, "X"},
        EditCase{"End then typing appends", "AB", "", 10, {keyEnd, 'c'}, "ABC"},
        EditCase{"Right then typing appends", "AB", "", 10, {keyRight, 'c'}, "ABC"},
        EditCase{"Left then typing overwrites", "AB", "", 10, {keyLeft, 'x'}, "AX"},
        EditCase{"Up then typing appends", "AB", "", 10, {keyUp, 'c'}, "ABC"},
        EditCase{"Down then typing appends", "AB", "", 10, {keyDown, 'c'}, "ABC"},
        EditCase{"Backspace then typing mends", "15", digits, 7, {keyBackspace, '6'}, "16"},
        EditCase{"Del then typing appends", "AB", "", 10, {keyDelete, 'c'}, "ABC"},
        EditCase{"Ins then typing appends", "AB", "", 10, {keyInsert, 'c'}, "ABC"},
        EditCase{"a filtered key keeps the value to be replaced", "15", digits, 7, {'a', '2'}, "2"},
        EditCase{"a control key keeps the value to be replaced", "15", digits, 7, {1, keyF10, '2'}, "2"},
        EditCase{"overwrite replaces", "ABC", "", 10, {keyHome, 'x'}, "XBC"},
        EditCase{"insert inserts", "AC", "", 10, {keyLeft, keyInsert, 'b'}, "ABC"},
        EditCase{"insert toggles back to overwrite", "AC", "", 10, {keyLeft, keyInsert, keyInsert, 'b'}, "AB"},
        EditCase{"full field refuses overwrite inside", "ABCDEFGH", "", 8, {keyHome, 'x'}, "ABCDEFGH"},
        EditCase{"full field refuses insert", "ABCDEFGH", "", 8, {keyHome, keyInsert, 'x'}, "ABCDEFGH"},
        EditCase{"Del makes room", "ABCDEFGH", "", 8, {keyHome, keyDelete, 'x'}, "XCDEFGH"},
        EditCase{"Backspace makes room", "ABCDEFGH", "", 8, {keyBackspace, 'x'}, "ABCDEFGX"},
        EditCase{"Backspace at the start does nothing", "AB", "", 8, {keyHome, keyBackspace}, "AB"},
        EditCase{"Del at the end does nothing", "AB", "", 8, {keyDelete}, "AB"},
        EditCase{"Left stops at the start", "AB", "", 8, {keyLeft, keyLeft, keyLeft, 'x'}, "XB"},
        EditCase{"Right stops after the text", "AB", "", 8, {keyHome, keyRight, keyRight, keyRight, 'c'}, "ABC"},
        EditCase{"Home and End", "BC", "", 8, {keyHome, keyInsert, 'a', keyEnd, 'd'}, "ABCD"},
        EditCase{"Esc empties", "ABC", "", 8, {keyEscape}, ""},
        EditCase{"Esc then typing starts anew", "ABC", "", 8, {keyEscape, 'z'}, "Z"},
        EditCase{"filter drops other characters", "", digits, 7, {'1', 'a', '-', '2', '.'}, "1-2"},
        EditCase{"control and extended keys are ignored", "", "", 8, {'a', 1, keyF10, keyUp, 200, 'b'}, "AB"},
        EditCase{"codes above 126 are ignored", "", "", 8, {'a', 127 + 1, 130, 'b'}, "AB"},
        EditCase{"insert keeps at most 80 characters", std::string(80, 'A'), "", 81, {keyHome, keyInsert, 'b'},
                 std::string(80, 'A')}),
    [](const testing::TestParamInfo<EditCase>& info) { return "case" + std::to_string(info.index); });

// Covers what the editor leaves on the screen, which the table above does not look at.
TEST(EditLine, LeavesTheTextInTheFieldColourAndTheCursorAfterIt)
{
    resetConsoleForTest();
    gotoXY(10, 5);
    std::string text = "OLDNAME";
    // Esc is needed to show the wipe: the new text is shorter than OLDNAME, so leftover letters
    // would stand behind it.
    queueAll({keyEscape, 'n', 'e', 'w'});
    editLine(text, "", 8);
    EXPECT_EQ(rowText(5), std::string(9, ' ') + "NEW");   // underscores and the old text are gone
    // Columns 10 and 12 are the first and last letter of NEW.
    EXPECT_EQ(screen.cell[5][10].attr, attrField);
    EXPECT_EQ(screen.cell[5][12].attr, attrField);
    // The field colour belongs to the cells alone; text written afterwards must come out in the
    // normal attribute.
    EXPECT_EQ(screen.attribute, attrNormal);
    // The field starts in column 10 and the text has 3 characters, so the cursor rests at 10 + 3 =
    // 13.
    EXPECT_EQ(whereX(), 13);
    EXPECT_EQ(whereY(), 5);
    // Editing may change the cursor's shape, so the normal one has to be back on return.
    EXPECT_EQ(screen.cursorShape, state.normalCursorShape);
}

}  // namespace
