// The dummy-variable dialogue: distinct levels, categories, cutpoints, the check that
// every category is observed, and the coding scheme.
#include <string>
#include <vector>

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

// 10 and -1 repeat the question; 1 (or 0) removes the design variables of a factor.
TEST_F(DummyDialogue, CategoryCountBoundsAndRemoval)
{
    withAges({1, 2, 3});
    makeFactor(3, {1, 2}, 1);
    run("AGE\r10\r-1\r1\r");
    std::string text = screenText();
    std::size_t asked = 0;
    for (std::size_t at = text.find("Number of categories? "); at != std::string::npos;
         at = text.find("Number of categories? ", at + 1))
        ++asked;
    EXPECT_EQ(asked, 3u) << text;
    EXPECT_FALSE(screenShows("Enter cutpoint"));
    EXPECT_EQ(state.categoryCount[3], 0);
    EXPECT_EQ(state.codingScheme[3], 1);
}

// With cutpoints 1 and 2 and no value above 2, category 3 is empty: the message shows
// cutpoint entry 3, which is 0 for a variable never given more categories.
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
                            "WARNING: Missing value has been disallowed.\n")) << screenText();
    EXPECT_EQ(toDouble(state.missingValue[3]), 0.0);
    EXPECT_EQ(state.categoryCount[3], 2);
    EXPECT_EQ(state.codingScheme[3], 1);
}

}  // namespace
