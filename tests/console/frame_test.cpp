// The screen frame: title box, WAIT and MORE boxes, attributes and the monochrome table.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/keys.h"

namespace {

// The box is 1 + 23 + 1 = 25 columns wide after an indent of 26, hence columns 27 to 51.
TEST(TitleBox, ThreeGreenLinesInColumns27To51AndTheCursorOnRow4)
{
    resetConsoleForTest();
    // Lies on a row of the box, left of it, so the comparison of row 2 fails unless drawing the
    // box clears the old text.
    writeAt("old text", 1, 2);
    drawTitleBox();
    const std::string top = "\xC9" + std::string(23, '\xCD') + "\xBB";
    const std::string middle = "\xBA      B R A X E L      \xBA";
    const std::string bottom = "\xC8" + std::string(23, '\xCD') + "\xBC";
    const std::string indent(26, ' ');
    EXPECT_EQ(rowText(1), indent + top);
    EXPECT_EQ(rowText(2), indent + middle);
    EXPECT_EQ(rowText(3), indent + bottom);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 27; c <= 51; ++c) EXPECT_EQ(screen.cell[r][c].attr, attrTitle) << r << "," << c;
        // The columns next to the box on either side must be blank, which pins its edges.
        EXPECT_EQ(screen.cell[r][26].ch, ' ');
        EXPECT_EQ(screen.cell[r][52].ch, ' ');
    }
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 4);
    EXPECT_EQ(screen.attribute, attrNormal);
    writeText("next");
    EXPECT_EQ(rowText(4), "next");
}

TEST(StatusBox, WaitShowsAndErasesItsLabel)
{
    resetConsoleForTest();
    showWait(true);
    // rowText drops trailing blanks, so the text ends at column 75 although the box reaches 79;
    // its full width shows only in the attributes.
    EXPECT_EQ(rowText(1), std::string(66, ' ') + "     WAIT");
    for (int c = 67; c <= 79; ++c) EXPECT_EQ(screen.cell[1][c].attr, attrWait);
    EXPECT_EQ(whereX(), 80);
    EXPECT_EQ(whereY(), 1);
    // A message written after it is in the normal colours.
    writeAt("Error", 1, 5);
    EXPECT_EQ(screen.cell[5][1].attr, attrNormal);
    showWait(false);
    EXPECT_EQ(rowText(1), "");
    // Erasing has to reset the colour too, as coloured blanks would look empty to rowText.
    EXPECT_EQ(screen.cell[1][70].attr, attrNormal);
    EXPECT_EQ(whereX(), 80);
}

// Unlike WAIT, the label is still there when the call returns.
TEST(StatusBox, MoreWaitsForAnyKeyAndStays)
{
    resetConsoleForTest();
    queueKey(keyF10);   // an extended key continues too
    showMore();
    EXPECT_EQ(rowText(1), std::string(66, ' ') + "     MORE");
    EXPECT_EQ(screen.cell[1][70].attr, attrMore);
    EXPECT_EQ(screen.attribute, attrNormal);
}

// Within a report's pages Esc or q at a MORE box skips the boxes that follow, until
// the pages end; any other key, or a box outside a report, skips nothing.
TEST(ShowMore, EscOrQSkipsTheRestOfTheReportsPages)
{
    struct Case {
        int key;
        bool paging;
        bool skips;
    } cases[] = {
        {keyEscape, true, true}, {'q', true, true}, {'Q', true, true},
        {'x', true, false},      {keyEnter, true, false}, {keyEscape, false, false},
    };
    for (const Case& c : cases) {
        resetConsoleForTest();
        if (c.paging) startScreenPages();
        queueKey(c.key);
        // Z is the probe: the second box consumes it if it waits, and leaves it in the queue if it
        // is skipped.
        queueKey('Z');
        showMore();
        EXPECT_EQ(screenPagesSkipped(), c.skips) << "key " << c.key;
        showMore();   // takes Z unless the pages are skipped
        EXPECT_EQ(keyArrives(0), c.skips) << "key " << c.key;
        // Takes the unused Z out and shows that the skipped box left the queue untouched.
        if (c.skips) {
            EXPECT_EQ(readKey(), 'Z');
        }
        // Ends the skipping, which would otherwise carry over into the next case.
        endScreenPages();
        EXPECT_FALSE(screenPagesSkipped());
    }
}

TEST(WriteCentered, StartsAtHalfOfWhatIsLeft)
{
    resetConsoleForTest();
    writeCentered("ABC", 7, 14);   // (80 - 3) div 2 = 38
    EXPECT_EQ(rowText(7), std::string(37, ' ') + "ABC");
    EXPECT_EQ(screen.cell[7][38].attr, 14);
    // The attribute passed in applies to the centred text only.
    EXPECT_EQ(screen.attribute, attrNormal);
}

struct AttributeCase {
    int requested;
    int monochrome;
};

// Checks the table twice: against chosen pairs, then against a rule over all 256 entries.
TEST(Display, MonochromeTableMapsEveryRequestedAttribute)
{
    std::uint8_t map[256];
    buildMonochromeMap(map);
    const AttributeCase cases[] = {
        {0xA7, 0xF7}, {0x27, 0x77}, {14, 0x0F}, {15, 0x0F}, {2, 0x07}, {7, 0x07}, {0x00, 0x00},
        {0x10, 0x70}, {0x17, 0x77}, {0x1F, 0x70}, {0x7F, 0x70}, {0x08, 0x0F}, {0x80, 0x80}, {0x9E, 0xF0},
    };
    for (const AttributeCase& c : cases) EXPECT_EQ(map[c.requested], c.monochrome) << "attribute " << c.requested;
    for (int f = 0; f < 16; ++f)
        for (int b = 0; b < 8; ++b) {
            // The foreground is the low four bits and the background the next three, so a stays
            // below 128; the entries with the top bit set are checked as a + 128.
            int a = 16 * b + f;
            // Example: 0x1E has f = 14 and b = 1, which gives 0x70, and with the top bit 0x9E
            // gives 0xF0, as in the pairs above.
            int expected = f == 0 ? (b == 0 ? 0x00 : 0x70) : f <= 7 ? (b == 0 ? 0x07 : 0x77) : (b == 0 ? 0x0F : 0x70);
            EXPECT_EQ(map[a], expected) << "attribute " << a;
            EXPECT_EQ(map[a + 128], expected | 0x80) << "attribute " << a + 128;
        }
}

TEST(Display, NoColourGivesTheMonochromeDisplay)
{
    setenv("NO_COLOR", "1", 1);
    // The variable takes effect through this call, so it must be repeated after each change of the
    // environment.
    detectDisplay();
    EXPECT_FALSE(state.colourDisplay);
    setTextAttribute(attrWait);
    EXPECT_EQ(screen.attribute, 0xF7);
    setTextAttribute(attrField);
    EXPECT_EQ(screen.attribute, 0x0F);
    unsetenv("NO_COLOR");
    setenv("NO_COLOR", "", 1);   // set but empty counts as unset
    detectDisplay();
    EXPECT_TRUE(state.colourDisplay);
    setTextAttribute(attrWait);
    EXPECT_EQ(screen.attribute, attrWait);
    // The environment is shared by the whole process. EXPECT does not leave the test on failure,
    // so this line is reached either way, and the display is left in colour for later tests.
    unsetenv("NO_COLOR");
}

// The two modes must give different shapes, so both are set in turn and compared.
TEST(Cursor, EditCursorFollowsInsertMode)
{
    resetConsoleForTest();
    setEditCursor(true);
    EXPECT_EQ(screen.cursorShape, 0x0507);
    setEditCursor(false);
    EXPECT_EQ(screen.cursorShape, 0x0607);
}

}  // namespace
