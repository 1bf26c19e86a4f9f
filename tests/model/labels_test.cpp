// Term kinds, parameter counts, labels and roles for every kind of term.
#include <string>
#include <vector>

#include "model_fixture.h"

namespace {

// Variables: 1 CASE, 2 SET, 3 AGEGROUP (4 categories, baseline, cutpoints 30 40 50),
// 4 SMOKE, 5 EXPOSURE (3 categories, preceding, cutpoints 1.5 2.5), 6 WEIGHT.
class Labels : public ModelFixture {
protected:
    void SetUp() override
    {
        makeDataset({"CASE", "SET", "AGEGROUP", "SMOKE", "EXPOSURE", "WEIGHT"}, 2);
        state.outcomeVariable = 1;
        state.matchedSetVariable = 2;
        makeFactor(3, {30, 40, 50}, 1);
        makeFactor(5, {1.5, 2.5}, 2);
    }
};

struct LabelCase {
    const char* label;
    const char* cutpointLabel;
    int role;
};

TEST_F(Labels, EveryTermKindWithItsLabelsAndRoles)
{
    // SMOKE; SMOKE*WEIGHT; SMOKE*AGEGROUP; AGEGROUP; AGEGROUP*SMOKE; EXPOSURE;
    // AGEGROUP*EXPOSURE.
    setTerms({{4, 0}, {4, 6}, {4, 3}, {3, 0}, {3, 4}, {5, 0}, {3, 5}});
    const TermKind kinds[] = {termSingle, termSingleBySingle, termSingleByFactor, termFactor,
                              termFactorBySingle, termFactor, termFactorByFactor};
    for (int t = 1; t <= 7; ++t) EXPECT_EQ(state.termKind[t], kinds[t - 1]) << "term " << t;
    // 1 + 1 + 3 + 3 + 3 + 2 + 3 x 2
    ASSERT_EQ(countParameters(), 19);

    buildParameterLabels();
    const LabelCase expected[] = {
        {"SMOKE", "SINGLE", 0},
        {"SMOKE*WEIGHT", "SINGLE", 0},
        {"SMOKE*AGEGR(2)", "INTER.", 3},
        {"SMOKE*AGEGR(3)", "INTER.", 3},
        {"SMOKE*AGEGR(4)", "INTER.", 3},
        {"AGEGROUP(2)", "     30.00", 1},
        {"AGEGROUP(3)", "     40.00", 1},
        {"AGEGROUP(4)", "     50.00", 1},
        {"AGEGR(2)SMOKE", "INTER.", 3},
        {"AGEGR(3)SMOKE", "INTER.", 3},
        {"AGEGR(4)SMOKE", "INTER.", 3},
        {"EXPOSURE(2)", "      1.50", 2},
        {"EXPOSURE(3)", "      2.50", 2},
        {"AGEGR(2)EXPOS(2)", "INTER.", 3},
        {"AGEGR(2)EXPOS(3)", "INTER.", 3},
        {"AGEGR(3)EXPOS(2)", "INTER.", 3},
        {"AGEGR(3)EXPOS(3)", "INTER.", 3},
        {"AGEGR(4)EXPOS(2)", "INTER.", 3},
        {"AGEGR(4)EXPOS(3)", "INTER.", 3},
    };
    for (int p = 1; p <= 19; ++p) {
        const LabelCase& e = expected[p - 1];
        EXPECT_EQ(state.parameterLabel[p], e.label) << "parameter " << p;
        EXPECT_EQ(state.parameterCutpointLabel[p], e.cutpointLabel) << "parameter " << p;
        EXPECT_EQ(state.parameterRole[p], e.role) << "parameter " << p;
    }
    EXPECT_EQ(state.parameterLabel[20], "");
}

TEST_F(Labels, LabelsAreCutAtTwentyCharacters)
{
    state.variableNames[4] = "ABCDEFGH";
    state.variableNames[6] = "IJKLMNOP";
    setTerms({{4, 6}, {3, 4}});
    buildParameterLabels();
    EXPECT_EQ(state.parameterLabel[1], "ABCDEFGH*IJKLMNOP");
    EXPECT_EQ(state.parameterLabel[2], "AGEGR(2)ABCDEFGH");
    state.cutpoints[1][3] = 1e19;   // over 20 characters at 2 decimals
    setTerms({{3, 0}});
    buildParameterLabels();
    EXPECT_EQ(state.parameterCutpointLabel[1].size(), 20u);
}

// The cutpoint label is a real of the report: exact halves round away from zero.
TEST_F(Labels, CutpointLabelRoundsHalvesAwayFromZero)
{
    makeFactor(3, {-0.125, 0.125, 2.625}, 1);
    setTerms({{3, 0}});
    EXPECT_EQ(state.parameterCutpointLabel[1], "     -0.13");
    EXPECT_EQ(state.parameterCutpointLabel[2], "      0.13");
    EXPECT_EQ(state.parameterCutpointLabel[3], "      2.63");
}

// A factor of nine categories has eight design variables, labelled (2) to (9); the
// interaction of two of them, 8 x 8 = 64 parameters, is more than a model holds and is
// refused with its message.
TEST_F(Labels, NineCategoryFactors)
{
    makeFactor(4, {1, 2, 3, 4, 5, 6, 7, 8}, 1);
    makeFactor(6, {1, 2, 3, 4, 5, 6, 7, 8}, 2);
    typeKeys("SMOKE\r");
    EXPECT_TRUE(enterModel(false));
    EXPECT_EQ(state.parameterCount, 8);
    EXPECT_EQ(state.parameterLabel[1], "SMOKE(2)");
    EXPECT_EQ(state.parameterLabel[8], "SMOKE(9)");

    // Refused, the line is offered again; Esc leaves it.
    typeKeys("SMOKE*WEIGHT\r\033");
    EXPECT_FALSE(enterModel(false));
    EXPECT_TRUE(screenShows("\n\nNUMBER OF PARAMETERS IS GT 60\nSMOKE*WEIGHT\n")) << screenText();
}

// A factor left with one category (its missing value took the other) is still a factor
// but has no design variable, label or column.
TEST_F(Labels, OneCategoryFactorHasNoParameter)
{
    makeFactor(4, {}, 1);
    makeFactor(6, {}, 2);
    setTerms({{4, 0}, {4, 6}, {3, 4}, {4, 3}});
    EXPECT_EQ(state.termKind[1], termFactor);
    EXPECT_EQ(state.termKind[2], termFactorByFactor);
    EXPECT_EQ(state.termKind[3], termFactorByFactor);
    EXPECT_EQ(countParameters(), 0);

    typeKeys("SMOKE SMOKE*WEIGHT\r");
    EXPECT_TRUE(enterModel(false));
    EXPECT_EQ(state.parameterCount, 0);
    EXPECT_EQ(state.parameterLabel[1], "");

    typeKeys("SMOKE AGEGROUP WEIGHT*AGEGROUP\r");
    EXPECT_TRUE(enterModel(false));
    EXPECT_EQ(state.parameterCount, 3);
    EXPECT_EQ(state.parameterLabel[1], "AGEGROUP(2)");
    EXPECT_EQ(state.parameterLabel[3], "AGEGROUP(4)");
}

// Kinds follow the dummy-variable definitions in force at the entry.
TEST_F(Labels, KindsFollowTheCurrentDefinitions)
{
    setTerms({{3, 4}});
    EXPECT_EQ(state.termKind[1], termFactorBySingle);
    state.categoryCount[3] = 0;
    deriveTermKinds();
    EXPECT_EQ(state.termKind[1], termSingleBySingle);
    state.categoryCount[4] = 2;
    deriveTermKinds();
    EXPECT_EQ(state.termKind[1], termSingleByFactor);
}

}  // namespace
