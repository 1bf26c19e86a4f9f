// The values file beside a dictionary: its missing codes declared and its category
// texts kept when the dictionary is loaded, and a file that is not the dictionary's
// named and left unused.
#include <cstring>

#include "dataset/fixture.h"
#include "model/model.h"

using namespace datasettest;

namespace {

enum { AGE = 1, GROUP, CASE, BP };

// AGE, GROUP (a text factor of 3 values and a missing code: 4 categories), CASE, BP,
// saved as STUDY.DIC, as braxel-import writes it.
void saveStudyDictionary()
{
    state.variableCount = 4;
    const char* names[] = {"", "AGE", "GROUP", "CASE", "BP"};
    for (int v = 1; v <= 4; ++v) state.variableNames[v] = names[v];
    state.categoryCount[GROUP] = 4;
    state.codingScheme[GROUP] = 1;
    for (int k = 1; k <= 3; ++k) state.cutpoints[k][GROUP] = Cell(k + 0.5);
    state.outcomeVariable = CASE;
    state.title = "Study";
    typeKeys("study.dic\r");
    saveDictionary();
    resetAnalysisState(false);
    resetConsoleForTest();
}

const std::string header = "braxel values\nvariables AGE GROUP CASE BP\n";

TEST_F(DatasetTest, ValuesFileDeclaresItsCodesAndKeepsItsTextsAtLoad)
{
    saveStudyDictionary();
    writeFile(dir / "study.val", header +
                                     "missing AGE 99\nmissing GROUP 9\nmissing BP 999\n"
                                     "label GROUP 1 25-34\r\nlabel GROUP 2 35 - 44 \nlabel GROUP 3 <45 & \"up\"\n\n");
    typeKeys("STUDY.DIC\r");
    ASSERT_TRUE(loadDictionary());
    EXPECT_EQ(toDouble(state.missingValue[AGE]), 99.0);
    EXPECT_EQ(toDouble(state.missingValue[BP]), 999.0);
    EXPECT_EQ(toDouble(state.missingValue[GROUP]), 9.0);
    EXPECT_EQ(toDouble(state.missingValue[CASE]), 0.0);
    // The code's category is taken away again, as choice 7 takes it.
    EXPECT_EQ(state.categoryCount[GROUP], 3);
    EXPECT_EQ(screenContains("Missing values"), "   Missing values from STUDY.VAL: AGE = 99, GROUP = 9, BP = 999.");
    EXPECT_EQ(categoryLabel(GROUP, 1), "25-34");
    EXPECT_EQ(categoryLabel(GROUP, 2), "35 - 44 ");   // the rest of the line, blanks too
    EXPECT_EQ(categoryLabel(GROUP, 3), "<45 & \"up\"");
    EXPECT_EQ(categoryLabel(GROUP, 4), "");           // beyond the factor
    EXPECT_EQ(categoryLabel(AGE, 1), "");

    // A category that no longer holds its value alone loses its text; so do those
    // whose cutpoints moved.
    state.cutpoints[1][GROUP] = Cell(2.5);
    EXPECT_EQ(categoryLabel(GROUP, 1), "");
    EXPECT_EQ(categoryLabel(GROUP, 2), "");
    EXPECT_EQ(categoryLabel(GROUP, 3), "<45 & \"up\"");

    // The design variables of the factor carry the texts of their categories 2 and 3.
    state.cutpoints[1][GROUP] = Cell(1.5);
    setTerms({{AGE, 0}, {GROUP, 0}});
    buildParameterLabels();
    EXPECT_EQ(state.parameterLabel[2], "GROUP(2)");
    EXPECT_EQ(state.parameterValueLabel[1], "");
    EXPECT_EQ(state.parameterValueLabel[2], "35 - 44 ");
    EXPECT_EQ(state.parameterValueLabel[3], "<45 & \"up\"");
}

// A file that does not belong to the dictionary, or that cannot be read as a values
// file, is named with its line; nothing of it is used, not even the lines before.
TEST_F(DatasetTest, ValuesFileOfOtherColumnsIsNamedAndLeftUnused)
{
    struct Case {
        const char* what;
        std::string text;
        int line;
    };
    const std::string codes = "missing AGE 99\nlabel GROUP 1 young\n";
    const Case cases[] = {
        {"other names", "braxel values\nvariables AGE GROUP CASE PULSE\n" + codes, 2},
        {"names in another order", "braxel values\nvariables GROUP AGE CASE BP\n" + codes, 2},
        {"one name more", "braxel values\nvariables AGE GROUP CASE BP WEIGHT\n" + codes, 2},
        {"one name less", "braxel values\nvariables AGE GROUP CASE\n" + codes, 2},
        {"no first line", "variables AGE GROUP CASE BP\n" + codes, 1},
        {"empty", "", 1},
        {"no variables line", "braxel values\n", 2},
        {"a code that is no number", header + codes + "missing BP 99x\n", 5},
        {"a code of 0", header + codes + "missing BP 0\n", 5},
        {"a code for the outcome", header + codes + "missing CASE 9\n", 5},
        {"a variable not in the dictionary", header + codes + "missing PULSE 999\n", 5},
        {"a value beyond a factor", header + "label GROUP 10 old\n", 3},
        {"a label without text", header + "label GROUP 1\n", 3},
        {"an unknown entry", header + codes + "weight GROUP 1\n", 5},
    };
    saveStudyDictionary();
    for (const Case& c : cases) {
        writeFile(dir / "STUDY.VAL", c.text);
        resetAnalysisState(false);
        resetConsoleForTest();
        typeKeys("study.dic\r");
        ASSERT_TRUE(loadDictionary()) << c.what;
        EXPECT_EQ(screenContains("STUDY.VAL"),
                  "   STUDY.VAL, line " + std::to_string(c.line) + ": not the values of this dictionary;")
            << c.what;
        EXPECT_NE(screenContains("its missing values and category texts are not used."), "") << c.what;
        for (int v = 1; v <= 4; ++v) EXPECT_EQ(toDouble(state.missingValue[v]), 0.0) << c.what << " " << v;
        EXPECT_EQ(state.categoryCount[GROUP], 4) << c.what;
        EXPECT_EQ(categoryLabel(GROUP, 1), "") << c.what;
    }

    // Without a values file the dictionary loads as before, silently.
    std::filesystem::remove(dir / "STUDY.VAL");
    resetAnalysisState(false);
    resetConsoleForTest();
    typeKeys("study.dic\r");
    ASSERT_TRUE(loadDictionary());
    EXPECT_EQ(screenContains("VAL"), "");
    EXPECT_EQ(toDouble(state.missingValue[AGE]), 0.0);
}

TEST(ValuesFileName, TheDictionarysExtensionReplaced)
{
    const std::pair<const char*, const char*> cases[] = {
        {"STUDY.DIC", "STUDY.VAL"}, {"study.dic", "study.VAL"}, {"STUDY", "STUDY.VAL"},
        {"DATA.V2/STUDY", "DATA.V2/STUDY.VAL"}, {"DATA/STUDY.X.DIC", "DATA/STUDY.X.VAL"},
    };
    for (auto [dictionary, values] : cases) EXPECT_EQ(valuesFileName(dictionary), values) << dictionary;
}

}  // namespace
