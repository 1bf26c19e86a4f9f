// What releasing a dataset would lose: changes to the dictionary since it was kept
// (loaded, typed or saved), missing codes and a selection, which no dictionary holds.
#include "dataset/fixture.h"

using namespace datasettest;

namespace {

using UnsavedTest = DatasetTest;

TEST_F(UnsavedTest, NamesWhatNoFileKeeps)
{
    const struct {
        const char* name;
        void (*change)();
        const char* unsaved;
    } cases[] = {
        {"Nothing", [] {}, ""},
        {"Factor", [] { state.categoryCount[3] = 2; }, "dictionary changes"},
        {"Cutpoint", [] { state.cutpoints[1][4] = Cell(2.5); }, "dictionary changes"},
        {"MatchedSets", [] { state.matchedSetVariable = 1; }, "dictionary changes"},
        {"MissingCode", [] { state.missingValue[4] = Cell(9.0); }, "missing values"},
        {"Selection", [] { state.restrictionVariable = 3; }, "a case selection"},
        {"All",
         [] {
             state.codingScheme[3] = 2;
             state.missingValue[1] = Cell(-1.0);
             state.restrictionVariable = 1;
         },
         "dictionary changes, missing values, a case selection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetAnalysisState(false);
        nameVariables({"SET", "CASE", "AGE", "WT"});
        state.outcomeVariable = 2;
        noteDictionaryKept();
        c.change();
        EXPECT_EQ(unsavedDatasetWork(), c.unsaved);
    }
}

// A saved dictionary is kept; a save declined leaves the change unsaved.
TEST_F(UnsavedTest, SavingKeepsTheDictionary)
{
    nameVariables({"SET", "CASE", "AGE", "WT"});
    state.outcomeVariable = 2;
    noteDictionaryKept();
    state.categoryCount[3] = 2;
    state.cutpoints[1][3] = Cell(40.0);
    typeKeys("kept.dic\r");
    saveDictionary();
    EXPECT_EQ(unsavedDatasetWork(), "");
    state.cutpoints[2][3] = Cell(50.0);
    typeKeys("kept.dic\rN");   // the file is not overwritten
    saveDictionary();
    EXPECT_EQ(unsavedDatasetWork(), "dictionary changes");
}

}  // namespace
