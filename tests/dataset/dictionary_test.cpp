// The dictionary file: its layout, a save and a load in the same build and across the
// two builds (fixtures written by tests/dataset/fixtures/make_fixtures.py).
#include "dataset/fixture.h"

using namespace datasettest;

namespace {

const std::filesystem::path fixtures = std::filesystem::path(BRAXEL_SOURCE_DIR) / "tests/dataset/fixtures";
// The file this build saves: braxel-large writes its double cutpoints as the nearest
// Real48, as braxel-soft writes its own.
const char* const ownFixture = softBuild || largeBuild ? "CROSSSOFT.DIC" : "CROSS87.DIC";

// The definitions of the fixtures (make_fixtures.py).
const char* const names[] = {"", "AGE", "CASE", "LONGNAME", "", "SET"};
const int counts[] = {0, 3, 0, 9, 0, 2};
const int schemes[] = {0, 1, 0, 2, 0, 1};
const std::vector<double> cutpointsOf[] = {
    {}, {40.0, 50.5}, {}, {0.1, -2.5, 0.001, 100.0, 1e30, 3.0, 4.0, 5.0}, {}, {0.3}};
const char title[] = "CROSS-BUILD DICTIONARY: FIVE VARIABLES, THREE FACTORS, SEVENTY CHARS.";

void defineFixture()
{
    state.variableCount = 5;
    for (int v = 1; v <= 5; ++v) {
        state.variableNames[v] = names[v];
        state.categoryCount[v] = std::uint8_t(counts[v]);
        state.codingScheme[v] = std::uint8_t(schemes[v]);
        for (std::size_t k = 0; k < cutpointsOf[v].size(); ++k) state.cutpoints[k + 1][v] = Cell(cutpointsOf[v][k]);
    }
    state.matchedSetVariable = 5;
    state.outcomeVariable = 2;
    state.title = title;
}

// Checks the loaded definitions; cutpoint(x) is the value a cutpoint x should have.
template <typename Expected>
void expectFixture(Expected cutpoint)
{
    EXPECT_EQ(state.variableCount, 5);
    EXPECT_EQ(state.matchedSetVariable, 5);
    EXPECT_EQ(state.outcomeVariable, 2);
    EXPECT_EQ(state.title, title);
    for (int v = 1; v <= 5; ++v) {
        EXPECT_EQ(state.variableNames[v], names[v]) << "variable " << v;
        EXPECT_EQ(state.categoryCount[v], counts[v]) << "variable " << v;
        EXPECT_EQ(state.codingScheme[v], schemes[v]) << "variable " << v;
        for (int k = 1; k <= 10; ++k) {
            double x = std::size_t(k) <= cutpointsOf[v].size() ? cutpointsOf[v][std::size_t(k - 1)] : 0.0;
            EXPECT_EQ(toDouble(state.cutpoints[k][v]), cutpoint(x)) << "variable " << v << " cutpoint " << k;
        }
    }
}

// Loads name through the dataset dialogue's prompt, starting from a fresh reset with
// rubbish in cutpoint row 10, which the file does not hold and the reset clears.
void loadByPrompt(const std::string& typed)
{
    resetAnalysisState(false);
    state.cutpoints[10][3] = Cell(7.0);
    resetAnalysisState(false);
    typeKeys(typed + "\r");
    ASSERT_TRUE(loadDictionary());
}

using DictionaryTest = DatasetTest;

TEST_F(DictionaryTest, FourVariablesTake372BytesInTheirLayout)
{
    state.variableCount = 4;
    const char* four[] = {"", "A", "OUTCOME", "SETNO", "X"};
    for (int v = 1; v <= 4; ++v) state.variableNames[v] = four[v];
    state.matchedSetVariable = 3;
    state.outcomeVariable = 2;
    state.categoryCount[4] = 3;
    state.codingScheme[4] = 2;
    state.cutpoints[1][4] = Cell(1.5);
    state.cutpoints[2][4] = Cell(-2.5);
    state.title = "T";
    typeKeys("four.dic\r");
    saveDictionary();
    std::string b = readFile(dir / "FOUR.DIC");
    ASSERT_EQ(b.size(), 372u);
    auto at = [&](std::size_t i) { return int(std::uint8_t(b[i])); };
    EXPECT_EQ(b.substr(0, 16), "Dictionary file.");
    EXPECT_EQ(at(16), 0x1A);
    EXPECT_EQ(at(17), 4);
    EXPECT_EQ(at(18), 0);
    EXPECT_EQ(at(19 + 9), 7);                       // length of OUTCOME, then its characters
    EXPECT_EQ(b.substr(20 + 9, 7), "OUTCOME");
    EXPECT_EQ(at(55), 3);                           // matched-set variable at 19 + 9n
    EXPECT_EQ(at(57), 2);                           // outcome at 21 + 9n
    EXPECT_EQ(at(59 + 6), 3);                       // category count of variable 4 at 23 + 9n + 6
    EXPECT_EQ(at(59 + 7), 0);
    EXPECT_EQ(at(67), 1);                           // title at 23 + 11n
    EXPECT_EQ(b.substr(68, 1), "T");
    // Cutpoint rows at 104 + 11n = 148, 24 bytes a row; variable 4 of row 1 at 148 + 18:
    // 1.5 = (1 + 2^38 / 2^39) 2^0 is 81 00 00 00 00 40; -2.5 is 82 00 00 00 00 A0.
    EXPECT_EQ(b.substr(166, 6), std::string("\x81\0\0\0\0\x40", 6));
    EXPECT_EQ(b.substr(190, 6), std::string("\x82\0\0\0\0\xA0", 6));
    EXPECT_EQ(at(104 + 65 * 4 + 6), 2);             // coding scheme of variable 4
    EXPECT_EQ(screenContains("Not saved"), "");
}

TEST_F(DictionaryTest, SaveReproducesThisBuildsFixture)
{
    defineFixture();
    typeKeys("saved.dic\r");
    saveDictionary();
    std::string own = readFile(fixtures / ownFixture);
    ASSERT_EQ(own.size(), dictionaryBytes(5));
    EXPECT_TRUE(readFile(dir / "SAVED.DIC") == own);
}

TEST_F(DictionaryTest, SaveThenLoadInTheSameBuild)
{
    defineFixture();
    typeKeys("same.dic\r");
    saveDictionary();
    loadByPrompt("same.dic");
    // A double cutpoint comes back as the Real48 the file holds.
    expectFixture([](double x) { return largeBuild ? roundToReal48(x) : roundToCell(x); });
}

TEST_F(DictionaryTest, LoadsTheOtherBuildsFile)
{
    // A file name in lower case on disk, typed (and so upper-cased) at the prompt.
    std::filesystem::copy_file(fixtures / (softBuild || largeBuild ? "CROSS87.DIC" : "CROSSSOFT.DIC"), dir / "other.dic");
    loadByPrompt("OTHER.DIC");
    // Either way the cutpoint ends as the 32-bit float nearest to it: braxel87 rounds the
    // Real48 it reads, braxel-soft and braxel-large hold the float braxel87 wrote exactly.
    expectFixture([](double x) { return double(float(x)); });
}

TEST_F(DictionaryTest, BytesAfterALengthAreIgnored)
{
    std::string b = readFile(fixtures / "CROSS87.DIC");
    b[19 + 1 + 3] = 'Z';                 // after "AGE"
    b[19 + 27 + 1] = 'Q';                // inside the empty name of variable 4
    b[23 + 11 * 5 + 1 + 70] = 'R';       // after the title
    b[23 + 9 * 5 + 1] = 9;               // second byte of a category count
    b[104 + 65 * 5 + 3] = 9;             // second byte of a coding scheme
    writeFile(dir / "JUNK.DIC", b);
    loadByPrompt("junk.dic");
    expectFixture([](double x) { return double(float(x)); });
}

TEST_F(DictionaryTest, PromptAsksAgainForAMissingFileAndEmptyMeansNone)
{
    gotoXY(1, 5);
    typeKeys("nosuch.dic\r\r");
    EXPECT_FALSE(loadDictionary());
    EXPECT_EQ(screenRowText(6), "Name of dictionary file? ([ENTER] if none) NOSUCH.DIC   File not found.");
    EXPECT_EQ(screenRowText(7), "Name of dictionary file? ([ENTER] if none)");
}

TEST_F(DictionaryTest, OverwriteQuestionAndNoKeepsTheFile)
{
    defineFixture();
    writeFile(dir / "OLD.DIC", "old contents");
    typeKeys("old.dic\rN");
    saveDictionary();
    EXPECT_NE(screenContains("   The file already exists. Overwrite? (Y/N) N"), "");
    EXPECT_EQ(readFile(dir / "OLD.DIC"), "old contents");
    typeKeys("old.dic\rY");
    saveDictionary();
    EXPECT_EQ(readFile(dir / "OLD.DIC").size(), dictionaryBytes(5));
}

TEST_F(DictionaryTest, SaveReplacesTheOneFileItsNameWasLookedUpAs)
{
    // Two files whose names differ only in case: the overwrite question and the write
    // are about the same one, which keeps its own name; blanks around the name are
    // dropped; no third file appears.
    defineFixture();
    writeFile(dir / "Old.dic", "first");
    writeFile(dir / "old.dic", "second");
    typeKeys("  old.dic \rY");
    saveDictionary();
    EXPECT_EQ(state.dictionaryFileName, "OLD.DIC");
    EXPECT_NE(screenContains("   The file already exists. Overwrite? (Y/N) Y"), "");
    std::string first = readFile(dir / "Old.dic"), second = readFile(dir / "old.dic");
    EXPECT_TRUE((first == "first") != (second == "second")) << "exactly one file replaced";
    EXPECT_EQ((first == "first" ? second : first).size(), dictionaryBytes(5));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
}

TEST_F(DictionaryTest, EmptyNameSavesNothing)
{
    defineFixture();
    typeKeys("\r");
    saveDictionary();
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(DictionaryTest, FileThatCannotBeWrittenIsNotReportedAsSaved)
{
    defineFixture();
    // A folder of that name stands where the file would go, and a folder that is not there.
    // The folder is named with why it was not replaced.
    std::filesystem::create_directory(dir / "TAKEN.DIC");
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"taken.dic\r ", "   TAKEN.DIC: not a regular file. Not saved."},
        {"nofolder/x.dic\r ", "   The dictionary could not be written. Not saved."},
    };
    for (const auto& c : cases) {
        clearScreen();
        typeKeys(c.typed);
        saveDictionary();
        EXPECT_NE(screenContains(c.message), "") << c.typed;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "TAKEN.DIC"));
    EXPECT_FALSE(std::filesystem::exists(dir / "NOFOLDER"));
}

// A missing code in force has lowered AGE from 3 categories to 2 and LONGNAME from 9 to
// 8; the file keeps the factors as defined, so declaring the same codes after a reload
// gives the same categories back.
TEST_F(DictionaryTest, SaveKeepsTheCategoryCountAsDefinedUnderAMissingCode)
{
    defineFixture();
    state.missingValue[1] = Cell(99.0);
    state.categoryCount[1] = 2;
    state.missingValue[3] = Cell(9.0);
    state.categoryCount[3] = 8;
    state.missingValue[4] = Cell(999.0);   // a single variable stays single
    typeKeys("coded.dic\r");
    saveDictionary();
    std::string own = readFile(fixtures / ownFixture);
    EXPECT_TRUE(readFile(dir / "CODED.DIC") == own);
    loadByPrompt("coded.dic");
    EXPECT_EQ(state.categoryCount[1], 3);
    EXPECT_EQ(state.categoryCount[3], 9);
    EXPECT_EQ(state.categoryCount[4], 0);
    EXPECT_EQ(toDouble(state.missingValue[1]), 0.0);
}

// A factor of 9 categories defined under a missing code has a tenth category, the code's,
// once the code is removed; the file holds the most a dictionary may hold, 9, and loads.
TEST_F(DictionaryTest, TenthCategoryOfARemovedCodeIsSavedAsNine)
{
    defineFixture();
    state.categoryCount[3] = 10;
    typeKeys("ten.dic\r");
    saveDictionary();
    loadByPrompt("ten.dic");
    EXPECT_EQ(state.categoryCount[3], 9);
}

// A dictionary this build cannot take, or a file that is none, is refused with its
// reason, the state keeps what it held, and another name is asked for (here Enter: none).
TEST_F(DictionaryTest, DictionaryThatCannotBeTakenIsRefusedWithItsReason)
{
    const std::string good = readFile(fixtures / "CROSS87.DIC");   // 5 variables
    auto patched = [&](std::size_t at, std::string bytes) {
        std::string b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    const std::string head = std::string("Dictionary file.") + char(26);
    const int n = maxVariables + 10;
    const std::string tooMany = head + char(n & 0xFF) + char(n >> 8) + std::string(dictionaryBytes(n) - 19, '\0');
    const struct {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"CountAboveLimit", tooMany,
         "   This dictionary has " + std::to_string(n) + " variables; " + programFileName + " holds " +
             std::to_string(maxVariables) + "."},
        {"CountBelow4", patched(17, std::string("\3\0", 2)), "   This dictionary has 3 variables; braxel needs at least 4."},
        {"CutShortOfItsCount", good.substr(0, good.size() - 1),
         "   This dictionary of 5 variables is cut short (438 of 439 bytes)."},
        {"MarkerAlone", head, "   This dictionary file is cut short before its variable count."},
        {"OutcomeOutsideVariables", patched(21 + 45, std::string("\6\0", 2)),
         "   This dictionary's outcome variable is number 6 of 5 variables."},
        {"NegativeMatchedSetIndex", patched(19 + 45, "\xFF\xFF"),
         "   This dictionary's matched-set variable is number -1 of 5 variables."},
        {"OutcomeIsTheMatchedSetVariable", patched(19 + 45, std::string("\2\0", 2)),
         "   This dictionary uses CASE as both outcome and matched-set variable."},
        {"TenCategories", patched(23 + 45 + 2, "\x0A"),
         "   This dictionary gives CASE 10 categories; a factor has at most 9."},
        {"DuplicateNames", patched(19 + 9 * 4, std::string("\3AGE", 4)), "   This dictionary has two variables named AGE."},
        {"TwoEmptyNames", patched(19, std::string("\0", 1)), "   This dictionary has two variables without a name."},
        // A file that is no dictionary at all: another name is asked for as well.
        {"MarkerMisspelt", "Dictionary fil!" + std::string(400, '\0'), "   That is not a dictionary file."},
        {"ShortOfTheMarker", "Diction", "   That is not a dictionary file."},
        {"EmptyFile", "", "   That is not a dictionary file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetConsoleForTest();
        resetAnalysisState(false);
        state.variableCount = 0;
        writeFile(dir / "REFUSED.DIC", c.bytes);
        typeKeys("refused.dic\r\r");
        EXPECT_FALSE(loadDictionary());
        EXPECT_EQ(screenRowText(3), c.message);
        EXPECT_EQ(screenRowText(4), "Name of dictionary file? ([ENTER] if none)");
        EXPECT_EQ(state.variableCount, 0);
        EXPECT_EQ(state.outcomeVariable, 0);
    }
}

// 200 variables, the most braxel87 holds: braxel87 and braxel-large save the same bytes
// (the fixture, whose cutpoints are exact in every Cell) and load them, so a dictionary
// saved by either loads in the other. braxel-soft refuses it by its count.
TEST_F(DictionaryTest, TwoHundredVariablesSaveAndLoadAlikeAcrossBuilds)
{
    const std::string wide = readFile(fixtures / "WIDE200.DIC");
    ASSERT_EQ(wide.size(), dictionaryBytes(200));
    auto define = [] {
        state.variableCount = 200;
        for (int v = 1; v <= 200; ++v) {
            state.variableNames[v] = "W" + std::to_string(v);
            state.categoryCount[v] = std::uint8_t(v % 2 == 0 ? (v / 2) % 8 + 2 : 0);
            state.codingScheme[v] = std::uint8_t(1 + v % 2);
            for (int k = 1; k < state.categoryCount[v]; ++k) state.cutpoints[k][v] = Cell(v / 2 + k / 4.0);
        }
        state.outcomeVariable = 1;
        state.matchedSetVariable = 200;
        state.title = "TWO HUNDRED VARIABLES";
    };
    writeFile(dir / "WIDE.DIC", wide);
    if (maxVariables < 200) {
        typeKeys("wide.dic\r\r");
        EXPECT_FALSE(loadDictionary());
        EXPECT_EQ(screenRowText(3), "   This dictionary has 200 variables; " + std::string(programFileName) + " holds " +
                                        std::to_string(maxVariables) + ".");
        return;
    }
    typeKeys("wide.dic\r");
    ASSERT_TRUE(loadDictionary());
    std::vector<std::uint8_t> loaded;
    ASSERT_TRUE(encodeDictionary(loaded));
    EXPECT_TRUE(std::string(loaded.begin(), loaded.end()) == wide) << "the load keeps every byte";
    EXPECT_EQ(state.variableNames[200], "W200");
    EXPECT_EQ(state.categoryCount[18], 3);
    EXPECT_EQ(toDouble(state.cutpoints[8][14]), 7.0 + 8 / 4.0);
    resetAnalysisState(false);
    define();
    typeKeys("saved200.dic\r");
    saveDictionary();
    EXPECT_TRUE(readFile(dir / "SAVED200.DIC") == wide);
}

TEST_F(DictionaryTest, CutpointWithoutReal48FormIsRefusedBeforeWriting)
{
    if (softBuild) GTEST_SKIP() << "a Real48 Cell cannot hold such a cutpoint";
    defineFixture();
    state.cutpoints[2][1] = Cell(3.0e38);   // a float, beyond 2^127
    writeFile(dir / "KEEP.DIC", "kept");
    typeKeys("keep.dic\rY ");
    saveDictionary();
    EXPECT_NE(screenContains("   A cutpoint is too large for a dictionary file. Not saved."), "");
    EXPECT_EQ(readFile(dir / "KEEP.DIC"), "kept");
}

}  // namespace
