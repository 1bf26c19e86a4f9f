// The shipped sample dataset: its dictionary is the program's own layout, and its data
// hold the 100 matched sets the generator made (92 of one case and three controls,
// 8 of two cases and two controls; examples/make_sample.py).
#include "dataset/fixture.h"

using namespace datasettest;

namespace {

const std::filesystem::path examples = std::filesystem::path(BRAXEL_SOURCE_DIR) / "examples";

using SampleTest = DatasetTest;

// A round trip: load the shipped dictionary, spot-check the state it fills, then save that state
// untouched under a second name and compare the two files.
TEST_F(SampleTest, DictionaryIsWhatSaveWrites)
{
    std::filesystem::copy_file(examples / "CaseCtl.dic", dir / "CaseCtl.dic");
    // The typed name differs in case from the copied CaseCtl.dic, so the load also depends on
    // names matching without regard to case.
    typeKeys("casectl.dic\r");
    ASSERT_TRUE(loadDictionary());
    EXPECT_EQ(state.variableCount, 7);
    EXPECT_EQ(state.variableNames[3], "AGEGRP");
    EXPECT_EQ(state.matchedSetVariable, 1);
    EXPECT_EQ(state.outcomeVariable, 2);
    EXPECT_EQ(state.categoryCount[3], 4);
    EXPECT_EQ(toDouble(state.cutpoints[3][3]), 3.5);
    EXPECT_EQ(state.codingScheme[7], 2);
    // The second index is the variable: this is cutpoint 2 of variable 7.
    EXPECT_EQ(toDouble(state.cutpoints[2][7]), 20.0);
    typeKeys("again.dic\r");
    saveDictionary();
    // Compared with == inside EXPECT_TRUE, so a mismatch does not print both files' bytes.
    EXPECT_TRUE(readFile(dir / "AGAIN.DIC") == readFile(examples / "CaseCtl.dic"));
}

TEST_F(SampleTest, DataHoldTheGeneratedMatchedSets)
{
    std::filesystem::copy_file(examples / "casectl.dat", dir / "casectl.dat");
    // Room for 500 records of 7 variables; loadRecords ends the program when a file holds more
    // than the capacity.
    makeRows(7, 500);
    state.dataFileName = "CASECTL.DAT";
    state.matchedSetVariable = 1;
    state.outcomeVariable = 2;
    loadRecords();
    ASSERT_EQ(state.recordCount, 400);
    validateOutcomes();
    EXPECT_EQ(checkMatchedSetValues(1).problem, matchedSetUsable);
    // Order matters: records are grouped by set, then arranged within each set, before countSets
    // fills the sizes and case counts.
    sortBySet();
    orderWithinSets();
    countSets();
    ASSERT_EQ(state.setCount, 100);
    int twoCaseSets = 0;
    for (int s = 1; s <= 100; ++s) {
        EXPECT_EQ(state.setSizes[s], 4) << "set " << s;
        EXPECT_TRUE(state.setCases[s] == 1 || state.setCases[s] == 2) << "set " << s;
        twoCaseSets += state.setCases[s] == 2;
    }
    EXPECT_EQ(twoCaseSets, 8);
    int missing = 0;
    // 999 marks a missing value in variable 5; the sorting above cannot change this count.
    for (int r = 1; r <= 400; ++r) missing += value(r, 5) == 999.0;
    EXPECT_EQ(missing, 7);
}

}  // namespace
