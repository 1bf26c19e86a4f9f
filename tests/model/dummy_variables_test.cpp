// The dummy-variable dialogue: distinct levels, categories, cutpoints, the check that
// every category is observed, and the coding scheme.
#include <string>
#include <vector>

#include "cases/cases.h"
#include "model_fixture.h"

namespace {

// Variables 1 CASE, 2 SET, 3 AGE, 4 LEVEL; AGE takes the values given to each test.
class DummyDialogue : public ModelFixture {
protected:
    void withAges(const std::vector<double>& ages)
    {
        makeDataset({"CASE", "SET", "AGE", "LEVEL"}, int(ages.size()));
        for (std::size_t r = 0; r < ages.size(); ++r) setValue(int(r) + 1, 3, ages[r]);
    }

    // Runs the dialogue with the keys given, then ends it with an empty name.
    void run(const std::string& keys)
    {
        typeKeys(keys + "\r");
        defineDummyVariables();
    }
};

TEST_F(DummyDialogue, ShowsDistinctLevelsSorted)
{
    withAges({3, 2, 1, 2});
    run("AGE\r0\r");
    EXPECT_TRUE(screenShows("This variable has 3 distinct levels:\n"
                            "    1.0000    2.0000    3.0000\n")) << screenText();
    EXPECT_EQ(state.categoryCount[3], 0);

    // An exact half at the fourth decimal rounds away from zero.
    withAges({0.03125, -0.03125});
    run("AGE\r0\r");
    EXPECT_TRUE(screenShows("   -0.0313    0.0313\n")) << screenText();
}

TEST_F(DummyDialogue, TenLevelsListedElevenWarned)
{
    std::vector<double> ages;
    for (int i = 10; i >= 1; --i) ages.push_back(i * 1.5);
    withAges(ages);
    run("AGE\r0\r");
    EXPECT_TRUE(screenShows("This variable has 10 distinct levels:\n"
                            "    1.5000    3.0000    4.5000    6.0000    7.5000    9.0000   10.5000   12.0000\n"
                            "   13.5000   15.0000\n")) << screenText();

    ages.push_back(-2);
    withAges(ages);
    run("AGE\r0\r");
    EXPECT_TRUE(screenShows("WARNING : This variable has 11 levels.\n")) << screenText();
    EXPECT_FALSE(screenShows("distinct levels"));
}

// Cutpoints 30 and 50: 30 falls into category 1, 30.5 and 50 into 2, 51 into 3.
TEST_F(DummyDialogue, DefinesAFactor)
{
    withAges({30, 30.5, 50, 51});
    run("AGE\r3\r30\r50\r2");
    EXPECT_TRUE(screenShows("Number of categories? 3\n")) << screenText();
    EXPECT_TRUE(screenShows("Enter cutpoint 1?  30\n"));
    EXPECT_TRUE(screenShows("Enter cutpoint 2?  50\n"));
    EXPECT_TRUE(screenShows("Select coding scheme (1=baseline, 2=preceding) ? 2\n"));
    EXPECT_EQ(state.categoryCount[3], 3);
    EXPECT_EQ(state.codingScheme[3], 2);
    EXPECT_EQ(toDouble(state.cutpoints[1][3]), 30);
    EXPECT_EQ(toDouble(state.cutpoints[2][3]), 50);
    EXPECT_EQ(categoryOf(30, 3), 1);
    EXPECT_EQ(categoryOf(50, 3), 2);
}

// 10 and -1 are refused in the field with the range (a key, then Esc empties it); 1 (or
// 0) removes the design variables of a factor.
TEST_F(DummyDialogue, CategoryCountBoundsAndRemoval)
{
    withAges({1, 2, 3});
    makeFactor(3, {1, 2}, 1);
    run("AGE\r10\r \x1b" "-1\r \x1b" "1\r");
    std::string text = screenText();
    std::size_t asked = 0;
    for (std::size_t at = text.find("Number of categories? "); at != std::string::npos;
         at = text.find("Number of categories? ", at + 1))
        ++asked;
    EXPECT_EQ(asked, 1u) << text;
    EXPECT_FALSE(screenShows("Enter cutpoint"));
    EXPECT_EQ(state.categoryCount[3], 0);
    EXPECT_EQ(state.codingScheme[3], 1);
}

// With cutpoints 1 and 2 and no value above 2, category 3 is empty: the message shows
// cutpoint entry 3, which is 0 for a variable never given more categories.
// Cutpoints not in ascending order are named, the first such pair, and the factor is
// disallowed before any category is looked at; ascending ones go on to the coding scheme.
TEST_F(DummyDialogue, CutpointsOutOfOrderAreNamed)
{
    struct Case {
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {
        {"AGE\r3\r40\r30\r", "Cutpoints out of order: cutpoint 2 (30.0000) is not above cutpoint 1 (40.0000).\n"
                               "Design variables disallowed.\n"},
        {"AGE\r4\r20\r50\r50\r", "Cutpoints out of order: cutpoint 3 (50.0000) is not above cutpoint 2 (50.0000)."},
        {"AGE\r4\r-1.5\r-2\r90\r", "cutpoint 2 (-2.0000) is not above cutpoint 1 (-1.5000)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        withAges({10, 25, 45, 60, 95});
        run(c.keys);
        EXPECT_TRUE(screenShows(c.shown)) << screenText();
        EXPECT_FALSE(screenShows("No observation at level"));
        EXPECT_FALSE(screenShows("Select coding scheme"));
        EXPECT_EQ(state.categoryCount[3], 0);
    }
    withAges({10, 25, 45, 60, 95});
    run("AGE\r3\r30\r50\r1");
    EXPECT_FALSE(screenShows("out of order"));
    EXPECT_EQ(state.categoryCount[3], 3);
}

TEST_F(DummyDialogue, EmptyCategoryDisallowsTheFactor)
{
    withAges({1, 2, 2});
    state.codingScheme[3] = 1;
    run("AGE\r3\r1\r2\r");
    EXPECT_TRUE(screenShows("\n\nNo observation at level      0.00000. Design variables disallowed.\n"))
        << screenText();
    EXPECT_FALSE(screenShows("Select coding scheme"));
    EXPECT_EQ(state.categoryCount[3], 0);
    EXPECT_EQ(state.codingScheme[3], 1);
    EXPECT_EQ(toDouble(state.cutpoints[2][3]), 2);

    // An empty middle category shows its own cutpoint.
    withAges({1, 5});
    run("AGE\r3\r2\r4.25\r");
    EXPECT_TRUE(screenShows("No observation at level      4.25000. Design"));

    // An exact half at the fifth decimal rounds away from zero.
    withAges({1, 5});
    run("AGE\r2\r0.015625\r");
    EXPECT_TRUE(screenShows("No observation at level      0.01563. Design")) << screenText();
}

TEST_F(DummyDialogue, UnknownNameAndMissingValue)
{
    withAges({1, 2});
    state.missingValue[3] = 9;
    run("WEIGHT\rage\r2\r1.5\r1");
    EXPECT_TRUE(screenShows("Variable to be factored?  (c/r to quit) WEIGHT   Variable not in data list!\n"
                            "Variable to be factored?  (c/r to quit) AGE\n"
                            "The missing value      9.000 is kept out of the categories.\n")) << screenText();
    EXPECT_FALSE(screenShows("WARNING"));
    EXPECT_EQ(toDouble(state.missingValue[3]), 9.0);
    EXPECT_EQ(state.categoryCount[3], 2);
    EXPECT_EQ(state.codingScheme[3], 1);
}

// A factor defined on a variable with a missing code: the code stays out of the
// categories entered, in a category of its own above them (the cutpoint after the last
// one entered becomes the largest other value), so that the model has the categories
// entered and the records of the code are left out of fits. When the categories would
// take the code in, the dialogue asks: Y disallows the code and fits it as data, N
// leaves the variable as it was (here a factor 1/2/{3,9} with the code 9).
TEST_F(DummyDialogue, MissingCodeStaysOutOfTheCategories)
{
    struct {
        const char* what;
        std::vector<double> ages;
        const char* keys;       // after "AGE\r"
        bool asked;
        double code;            // AGE's missing value afterwards
        int categories;         // AGE's category count afterwards
        std::vector<double> cutpoints;   // entries 1..3 afterwards
        const char* shown;      // a line of the dialogue, "" for none
    } const cases[] = {
        // 1/2/{3,4} with 9 above: the code gets cutpoint 3 = 4, above the top category.
        {"kept out", {1, 2, 3, 4, 9, 9}, "3\r1.5\r2.5\r1", false, 9, 3, {1.5, 2.5, 4}, ""},
        // 9 is only the code: its records do not make the top category observed.
        {"code alone above the top cutpoint", {1, 2, 2, 9}, "3\r1\r2\r",
         false, 9, 0, {1, 2, 9}, "No observation at level      9.00000. Design variables disallowed."},
        {"code at or below the top cutpoint, N", {1, 2, 3, 9}, "2\r10\rN", true, 9, 3, {1.5, 2.5, 9}, ""},
        {"code below other values, N", {1, 2, 3, 9, 12}, "2\r1.5\rN", true, 9, 3, {1.5, 2.5, 9}, ""},
        {"code at or below the top cutpoint, Y", {1, 2, 3, 9}, "2\r10\rY", true, 0, 0, {10, 2.5, 9},
         "No observation at level      2.50000. Design variables disallowed."},
        {"code below other values, Y", {1, 2, 3, 9, 12}, "2\r1.5\rY2", true, 0, 2, {1.5, 2.5, 9},
         "WARNING: Missing value has been disallowed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        withAges(c.ages);
        makeFactor(3, {1.5, 2.5, 9}, 1);
        state.missingValue[3] = 9;
        state.categoryCount[3] = 3;   // {3,9} lost its top category to the code
        run(std::string("AGE\r") + c.keys);
        EXPECT_TRUE(screenShows("The missing value      9.000 is kept out of the categories.")) << screenText();
        EXPECT_EQ(screenShows("WARNING: The missing value      9.000 lies among these categories.\n"
                              "Disallow it and fit it as data (N leaves the variable as it was)? (Y/N)"),
                  c.asked)
            << screenText();
        if (*c.shown) {
            EXPECT_TRUE(screenShows(c.shown)) << screenText();
        }
        EXPECT_EQ(toDouble(state.missingValue[3]), c.code);
        EXPECT_EQ(state.categoryCount[3], c.categories);
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(toDouble(state.cutpoints[k][3]), c.cutpoints[std::size_t(k - 1)]) << k;
    }
}

// The code's own category and choice 7 agree: removing the code (N) gives the model that
// category (a tenth one for a factor of nine), defining it again (Y) asks nothing, as
// the category holds the code alone, and takes it back out.
TEST_F(DummyDialogue, KeptCodeIsTheCategoryThatChoiceSevenGivesBack)
{
    withAges({1, 2, 3, 4, 5, 6, 7, 8, 9, 99});
    state.missingValue[3] = 99;
    run("AGE\r9\r1.5\r2.5\r3.5\r4.5\r5.5\r6.5\r7.5\r8.5\r1");
    ASSERT_EQ(state.categoryCount[3], 9);
    EXPECT_EQ(toDouble(state.cutpoints[9][3]), 9.0);

    typeKeys("AGE\rN");
    defineMissingValue();
    EXPECT_EQ(state.categoryCount[3], 10);
    EXPECT_EQ(categoryOf(9, 3), 9);
    EXPECT_EQ(categoryOf(99, 3), 10);
    EXPECT_EQ(designValue(3, 9, 99), 1);
    EXPECT_EQ(designValue(3, 8, 99), 0);

    resetConsoleForTest();
    typeKeys("AGE\rY");
    defineMissingValue();
    EXPECT_FALSE(screenShows("WARNING")) << screenText();
    EXPECT_EQ(toDouble(state.missingValue[3]), 99.0);
    EXPECT_EQ(state.categoryCount[3], 9);
}

}  // namespace
