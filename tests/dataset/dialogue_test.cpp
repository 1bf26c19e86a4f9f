// The dataset dialogue, driven by typed keys on the virtual screen: its questions in
// order with and without a dictionary (one with an outcome asks nothing more); every
// refused answer asked again (a count outside the limits, a missing file, an
// outcome or matched-set variable that is no variable or is the other one, a file
// that cannot be data) or, for duplicate names, those names again; an empty file name
// ends the program with status 0; a data file must be a regular file named without
// wildcards.
#include "dataset/fixture.h"

using namespace datasettest;

namespace {

const std::filesystem::path fixtures = std::filesystem::path(BRAXEL_SOURCE_DIR) / "tests/dataset/fixtures";

class DialogueTest : public DatasetTest {
protected:
    void SetUp() override
    {
        DatasetTest::SetUp();
        writeFile(dir / "data.dat", "1 0 2 3\n");   // lower case on disk; typed names are upper case
    }
};

using DialogueDeathTest = DialogueTest;

TEST_F(DialogueTest, BannerThenTypedVariablesOutcomeAndTitle)
{
    typeKeys("data.dat\r\r4\rAGE\rcase\rSMOKE\rWT\rY" "case\rmy study\r");
    runDatasetDialogue();
    EXPECT_EQ(screenRowText(5), "MULTIPLE LOGISTIC REGRESSION BY UNCONDITIONAL AND CONDITIONAL METHODS");
    EXPECT_EQ(screenRowText(9), "Release 11/88");
    EXPECT_EQ(screenRowText(11).rfind("Available memory is ", 0), 0u);
    EXPECT_EQ(screenRowText(11).substr(screenRowText(11).size() - 7), " bytes.");
    EXPECT_EQ(screenRowText(13), "Enter name of file? DATA.DAT");
    EXPECT_EQ(screenRowText(14), "Name of dictionary file? ([ENTER] if none)");
    EXPECT_EQ(screenRowText(15), "How many variables in file? 4");
    EXPECT_EQ(screenRowText(16), "Name for variable    1? AGE");
    EXPECT_EQ(screenRowText(20), "Data Ok? (Y/N) Y");
    EXPECT_EQ(screenRowText(22), "Name for outcome variable? CASE");
    EXPECT_EQ(screenRowText(24), "Title ?MY STUDY");
    EXPECT_EQ(state.dataFileName, "DATA.DAT");
    EXPECT_EQ(state.variableCount, 4);
    EXPECT_EQ(state.variableNames[2], "CASE");
    EXPECT_EQ(state.outcomeVariable, 2);
    EXPECT_EQ(state.title, "MY STUDY");
}

TEST_F(DialogueTest, NoAtDataOkAsksAgainWithEarlierNames)
{
    // Four names, "N", then the count again and Enter on each name keeps it; "X" typed
    // over the third replaces it, End and "X" append to the last one.
    typeKeys("data.dat\r\r" "4\rA\rB\rC\rD\rN" "4\r\r\rX\r");
    queueKey(keyEnd);
    typeKeys("X\rY" "b\r\r");
    runDatasetDialogue();
    EXPECT_NE(screenContains("Name for variable    2? B"), "");
    EXPECT_EQ(state.variableNames[1], "A");
    EXPECT_EQ(state.variableNames[3], "X");
    EXPECT_EQ(state.variableNames[4], "DX");
    EXPECT_EQ(state.outcomeVariable, 2);
}

// A count outside the limits is refused in its field, which shows the range and, after a
// key, the count again to be replaced.
TEST_F(DialogueTest, CountOutsideLimitsIsAskedAgain)
{
    std::string tooMany = std::to_string(maxVariables + 1);
    typeKeys("data.dat\r\r3\r " + tooMany + "\r 4\rA\rB\rC\rD\rY" "a\r\r");
    runDatasetDialogue();
    EXPECT_NE(screenContains("How many variables in file? 4"), "");
    EXPECT_EQ(state.variableCount, 4);
}

TEST_F(DialogueTest, OnlyDuplicatedNamesAreAskedAgain)
{
    // A B A D: variables 1 and 3 are asked again with the name in the field; Enter keeps
    // the first A, the third becomes C. Then B C B C: both pairs, in one message.
    typeKeys("data.dat\r\r4\rA\rB\rA\rD\rY" "\r\bC\r" "b\r\r");
    runDatasetDialogue();
    int row = 1;
    while (row < screen.rows && screenRowText(row) != "DUPLICATE VARIABLES: A") ++row;
    EXPECT_EQ(screenRowText(row - 1), "Data Ok? (Y/N) Y");
    EXPECT_EQ(screenRowText(row + 1), "Name for variable    1? A");
    EXPECT_EQ(screenRowText(row + 2), "Name for variable    3? C");
    EXPECT_EQ(screenRowText(row + 4), "Name for outcome variable? B");
    int prompts = 0;
    for (int r = 1; r <= screen.rows; ++r) prompts += screenRowText(r).rfind("Enter name of file?", 0) == 0;
    EXPECT_EQ(prompts, 1) << "dialogue restarted";
    EXPECT_EQ(state.variableNames[1], "A");
    EXPECT_EQ(state.variableNames[3], "C");
    EXPECT_EQ(state.outcomeVariable, 2);

    TearDown();
    SetUp();
    typeKeys("data.dat\r\r4\rB\rC\rB\rC\rY" "\bA\r\r\bD\r\bE\r" "a\r\r");
    runDatasetDialogue();
    EXPECT_NE(screenContains("DUPLICATE VARIABLES: B C"), "");
    EXPECT_EQ(state.variableNames[1], "A");
    EXPECT_EQ(state.variableNames[2], "C");
    EXPECT_EQ(state.variableNames[3], "D");
    EXPECT_EQ(state.variableNames[4], "E");
    EXPECT_EQ(state.outcomeVariable, 1);
}

TEST_F(DialogueTest, TwoEmptyNamesAreDuplicates)
{
    // Each empty name is asked again, until one of them gets a name.
    typeKeys("data.dat\r\r4\rA\r\r\rD\rY" "\r\r" "\rC\r" "\r\r");
    runDatasetDialogue();
    EXPECT_EQ(state.variableNames[2], "");
    EXPECT_EQ(state.variableNames[3], "C");
    EXPECT_EQ(state.outcomeVariable, 2);   // the empty name is a name like any other
}

// What cannot be data is refused at the file prompt, before a name is typed, and the
// prompt comes again.
TEST_F(DialogueTest, FileThatCannotBeDataIsRefusedAtItsPrompt)
{
    const struct {
        const char* bytes;
        DataFileKind kind;
        const char* message;
    } cases[] = {
        {"AGE,CASE,SMOKE,WT\n1,0,2,3\n", dataFileHeaderLine, "   The file looks like a CSV file with a header line"},
        {"\"age\" \"case\"\r\n\r\n.5 1\n", dataFileHeaderLine, "   with braxel-import, then name that file here."},
        {"", dataFileNoNumbers, "   The file holds no numbers."},
        {"just words\nand more words\n", dataFileNoNumbers, "   The file holds no numbers."},
        {"a b\x1a" "1 2\n", dataFileNoNumbers, "   The file holds no numbers."},
        {"Dictionary file.\x1a\x04", dataFileIsDictionary, "   That is a dictionary file: name the data file"},
        {"1 0 x 3\n", dataFileNumbers, nullptr},     // the loader names the bad value
        {"\n\n  7. 1\n", dataFileNumbers, nullptr},
        {"x 1\n", dataFileNumbers, nullptr},          // names and numbers on one line: no header
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        writeFile(dir / "try.csv", c.bytes);
        EXPECT_EQ(inspectDataFile((dir / "try.csv").string()), c.kind) << c.bytes;
        if (c.message == nullptr) continue;
        typeKeys("try.csv\rdata.dat\r\r4\rA\rB\rC\rD\rY" "a\r\r");
        runDatasetDialogue();
        EXPECT_NE(screenContains(c.message), "") << c.bytes;
        EXPECT_EQ(state.dataFileName, "DATA.DAT");
    }
}

TEST_F(DialogueTest, FileNotFoundIsAskedAgain)
{
    typeKeys("missing.dat\rwhat?.dat\rdata.dat\r\r4\rA\rB\rC\rD\rY" "a\r\r");
    runDatasetDialogue();
    // The screen has scrolled by the end; the three answers stand one below the other.
    std::string missing = "Enter name of file? MISSING.DAT   File not found.";
    int row = 1;
    while (row < screen.rows && screenRowText(row) != missing) ++row;
    EXPECT_EQ(screenRowText(row), missing);
    EXPECT_EQ(screenRowText(row + 1), "Enter name of file? WHAT?.DAT   File not found.");
    EXPECT_EQ(screenRowText(row + 2), "Enter name of file? DATA.DAT");
    EXPECT_EQ(state.dataFileName, "DATA.DAT");

}

TEST_F(DialogueDeathTest, EmptyFileNameEndsTheProgramNormally)
{
    EXPECT_EXIT((typeKeys("\r"), runDatasetDialogue()), testing::ExitedWithCode(0), "");
}

TEST_F(DialogueTest, DictionaryWithOutcomeAsksNothingMore)
{
    std::filesystem::copy_file(fixtures / "CROSS87.DIC", dir / "Cross.Dic");
    typeKeys("data.dat\rcross.dic\r");
    runDatasetDialogue();
    EXPECT_EQ(state.variableCount, 5);
    EXPECT_EQ(state.outcomeVariable, 2);
    EXPECT_EQ(state.dictionaryFileName, "CROSS.DIC");
    EXPECT_EQ(screenContains("Name for outcome variable?"), "");
    EXPECT_EQ(screenContains("How many variables"), "");
}

TEST_F(DialogueTest, DictionaryWithoutOutcomeAsksOutcomeAndTitle)
{
    std::string b = readFile(fixtures / "CROSS87.DIC");
    b[21 + 9 * 5] = 0;   // no outcome variable
    writeFile(dir / "NOOUT.DIC", b);
    typeKeys("data.dat\rnoout.dic\rcase\rnew title\r");
    runDatasetDialogue();
    EXPECT_EQ(state.outcomeVariable, 2);
    EXPECT_EQ(state.title, "NEW TITLE");
}

TEST_F(DialogueTest, OutcomeMustBeAVariableOtherThanTheMatchedSets)
{
    nameVariables({"SET", "CASE", "X", "Y"});
    state.matchedSetVariable = 1;
    gotoXY(1, 5);
    typeKeys("nosuch\rset\rcase\rT\r");
    askOutcomeAndTitle();
    EXPECT_EQ(screenRowText(7), "Name for outcome variable? NOSUCH   Variable not in data list!");
    EXPECT_EQ(screenRowText(9), "Name for outcome variable? SET   Variable not in data list!");
    EXPECT_EQ(screenRowText(11), "Name for outcome variable? CASE");
    EXPECT_EQ(state.outcomeVariable, 2);
    EXPECT_EQ(state.title, "T");
}

TEST_F(DialogueTest, MatchedSetVariableMustDifferFromTheOutcome)
{
    nameVariables({"SET", "CASE", "X", "Y"});
    state.outcomeVariable = 2;
    gotoXY(1, 5);
    typeKeys("case\rzz\rset\r");
    askMatchedSetVariable();
    EXPECT_EQ(screenRowText(7), "Name for variable identifying the matched sets ? CASE");
    EXPECT_EQ(screenRowText(8), "   Variable not in data list!");
    EXPECT_EQ(state.matchedSetVariable, 1);
}

TEST_F(DialogueTest, FileExistsOnlyForRegularFilesWithoutWildcards)
{
    std::filesystem::create_directory(dir / "folder");
    writeFile(dir / "a?b", "x");
    EXPECT_TRUE(fileExists("DATA.DAT"));    // data.dat on disk
    EXPECT_TRUE(fileExists("data.dat"));
    EXPECT_FALSE(fileExists("FOLDER"));
    EXPECT_FALSE(fileExists("A?B"));
    EXPECT_FALSE(fileExists("*.DAT"));
    EXPECT_FALSE(fileExists(""));
    EXPECT_FALSE(fileExists("NOSUCH.DAT"));
}

}  // namespace
