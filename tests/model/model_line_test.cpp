// The model line: key loop and echo, parser, term checks and their messages.
#include <string>
#include <vector>

#include "model_fixture.h"

namespace {

// Variables: 1 CASE (outcome), 2 SET (matched sets), 3 AGE, 4 SEX, 5 SMOKE, 6 AGEGROUP.
class ModelLine : public ModelFixture {
protected:
    void SetUp() override
    {
        makeDataset({"CASE", "SET", "AGE", "SEX", "SMOKE", "AGEGROUP"}, 4);
        state.outcomeVariable = 1;
        state.matchedSetVariable = 2;
    }

    bool enter(const std::string& keys, bool extending = false)
    {
        typeKeys(keys + "\r");
        return enterModel(extending);
    }
};

struct LineCase {
    const char* keys;                          // typed before Enter
    bool aborted;
    std::vector<std::pair<int, int>> terms;    // expected terms when accepted
    const char* message;                       // expected on the screen, "" for none
};

// Lines typed at the model prompt and what each gives: its terms ({first, second}
// variable, second 0 for a single term), or the refusal with its message. Blanks around
// the * of an interaction, a trailing *, a name longer than 8 characters, lower case and
// Backspace are among them.
const LineCase lineCases[] = {
    {"AGE   SEX", false, {{3, 0}, {4, 0}}, ""},
    {"AGE*SEX", false, {{3, 4}}, ""},
    {"AGE* SEX", false, {{3, 4}}, ""},
    {"AGE *SEX", true, {}, "ILLEGAL MODEL DEFINITION. "},
    {"AGE * SEX", true, {}, "ILLEGAL MODEL DEFINITION. "},
    {"*AGE", true, {}, "ILLEGAL MODEL DEFINITION. "},
    {"AGE*", false, {{3, 0}}, ""},
    {"AGE*SEX*SMOKE", true, {}, "ILLEGAL MODEL DEFINITION. "},
    {"SEX*AGE AGE*SEX", true, {}, "DUPLICATE TERMS IN MODEL: SEX*AGE AND AGE*SEX."},
    {"AGE AGE", true, {}, "DUPLICATE TERMS IN MODEL: AGE TWICE."},
    {"AGE AGE*", true, {}, "DUPLICATE TERMS IN MODEL: AGE TWICE."},
    {"AGE*AGE", false, {{3, 3}}, ""},
    {"CASE AGE", true, {}, "YOUR MODEL DEFINES SET OR CASE AS PARAMETERS"},
    {"AGE SET*SEX", true, {}, "YOUR MODEL DEFINES SET OR CASE AS PARAMETERS"},
    {"AGE*CASE", false, {{3, 1}}, ""},
    {"age smoke*Sex", false, {{3, 0}, {5, 4}}, ""},
    {"AGEGROUPXXXX", false, {{6, 0}}, ""},
    {"AGE WEIGHTANDHEIGHT", true, {}, "VARIABLE WEIGHTANDHEIGHT NOT IN DATA LIST"},
    {"AGE SEXX*AGE", true, {}, "VARIABLE SEXX NOT IN DATA LIST"},
    {"", false, {}, ""},
    {"AGX\bE\b\bGE", false, {{3, 0}}, ""},
    {"\b\bSEX", false, {{4, 0}}, ""},
};

// With no matched-set variable (the unconditional method) only the outcome is named.
TEST_F(ModelLine, TheOutcomeAloneIsNamedWithoutMatchedSets)
{
    state.matchedSetVariable = 0;
    EXPECT_TRUE(enter("AGE CASE*SEX"));
    EXPECT_TRUE(screenShows("YOUR MODEL DEFINES CASE AS PARAMETERS\nILLEGAL MODEL DEFINITION.\n")) << screenText();
}

TEST_F(ModelLine, ParsesAndChecksTheLine)
{
    for (const LineCase& c : lineCases) {
        SetUp();
        SCOPED_TRACE(std::string("line: ") + c.keys);
        bool aborted = enter(c.keys);
        EXPECT_EQ(aborted, c.aborted);
        if (*c.message) {
            EXPECT_TRUE(screenShows(c.message)) << screenText();
        }
        if (c.aborted) {
            if (std::string(c.message).rfind("YOUR", 0) == 0) {
                EXPECT_TRUE(screenShows("AS PARAMETERS\nILLEGAL MODEL DEFINITION.\n"));
            }
            continue;
        }
        ASSERT_EQ(state.termCount, c.terms.size());
        for (std::size_t t = 0; t < c.terms.size(); ++t) {
            EXPECT_EQ(state.termFirstVariable[t + 1], c.terms[t].first) << "term " << t + 1;
            EXPECT_EQ(state.termSecondVariable[t + 1], c.terms[t].second) << "term " << t + 1;
        }
        EXPECT_EQ(state.parameterCount, c.terms.size());
    }
}

TEST_F(ModelLine, EchoesKeysAsTypedUnderTheHeading)
{
    EXPECT_FALSE(enter("age Sex"));
    EXPECT_EQ(rowText(2), "Enter variable names using blanks as separators");
    EXPECT_EQ(rowText(4), "age Sex");
    EXPECT_EQ(state.parameterLabel[1], "AGE");
    EXPECT_EQ(state.parameterLabel[2], "SEX");
}

TEST_F(ModelLine, BackspaceErasesTheEchoToo)
{
    EXPECT_FALSE(enter("\bAGEX\b"));
    EXPECT_EQ(rowText(4), "AGE");
    EXPECT_EQ(state.termCount, 1);
}

TEST_F(ModelLine, LongTokenMessageIsCutAt80Characters)
{
    std::string token(90, 'Q');
    EXPECT_TRUE(enter(token));
    std::string message = ("VARIABLE " + token).substr(0, 80);
    EXPECT_TRUE(screenShows(message + "\n")) << screenText();
}

TEST_F(ModelLine, ParseErrorLeavesTheTermCount)
{
    EXPECT_FALSE(enter("AGE SEX"));
    EXPECT_TRUE(enter("SMOKE NOSUCH", true));
    EXPECT_TRUE(screenShows("Add variables"));
    EXPECT_EQ(state.termCount, 2);
}

TEST_F(ModelLine, ExtendingAppendsAndChecksTheWholeModel)
{
    EXPECT_FALSE(enter("AGE SEX"));
    EXPECT_FALSE(enter("SMOKE*AGE", true));
    ASSERT_EQ(state.termCount, 3);
    EXPECT_EQ(state.termFirstVariable[3], 5);
    EXPECT_EQ(state.termSecondVariable[3], 3);
    EXPECT_EQ(state.parameterCount, 3);
    EXPECT_EQ(state.parameterLabel[3], "SMOKE*AGE");

    EXPECT_TRUE(enter("SEX", true));
    EXPECT_TRUE(screenShows("DUPLICATE TERMS IN MODEL: SEX TWICE."));
}

// Keys past the 500th character are refused: 496 blanks and "AGE " fill the line, so
// the SEX typed after them is not part of the model.
TEST_F(ModelLine, LineHoldsFiveHundredCharacters)
{
    EXPECT_FALSE(enter(std::string(496, ' ') + "AGE SEX"));
    ASSERT_EQ(state.termCount, 1);
    EXPECT_EQ(state.termFirstVariable[1], 3);
    EXPECT_FALSE(screenShows("SEX")) << "refused keys are not echoed";
}

// More than 60 terms is refused while parsing, before the duplicate check runs; 60
// terms reach the checks.
TEST_F(ModelLine, SixtyOneTermsAreRefusedBeforeTheChecks)
{
    std::string line;
    for (int i = 0; i < 61; ++i) line += "AGE ";
    EXPECT_TRUE(enter(line));
    EXPECT_TRUE(screenShows("NUMBER OF TERMS IS GT 60")) << screenText();
    EXPECT_FALSE(screenShows("DUPLICATE"));
    EXPECT_EQ(state.termCount, 0);

    SetUp();
    EXPECT_TRUE(enter(line.substr(4)));
    EXPECT_TRUE(screenShows("DUPLICATE TERMS IN MODEL: AGE TWICE."));

    // An extension counts the terms already there.
    SetUp();
    EXPECT_FALSE(enter("SEX"));
    EXPECT_TRUE(enter(line.substr(4), true));
    EXPECT_TRUE(screenShows("NUMBER OF TERMS IS GT 60"));
    EXPECT_EQ(state.termCount, 1);
}

}  // namespace
