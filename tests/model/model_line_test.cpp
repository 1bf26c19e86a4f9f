// The model line: key loop and echo, parser, term checks and their messages, a refused
// line offered again, the recall of earlier lines, Esc.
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
        clearModelHistory();
    }

    // The line and Enter; true when a model was entered.
    bool enter(const std::string& keys, bool extending = false)
    {
        typeKeys(keys + "\r");
        return enterModel(extending);
    }

    // A line that is refused and offered again, which Esc then leaves.
    bool refuse(const std::string& keys, bool extending = false)
    {
        typeKeys(keys + "\r\033");
        return enterModel(extending);
    }
};

struct LineCase {
    const char* keys;                          // typed before Enter
    bool refused;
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
    EXPECT_FALSE(refuse("AGE CASE*SEX"));
    EXPECT_TRUE(screenShows("YOUR MODEL DEFINES CASE AS PARAMETERS\nILLEGAL MODEL DEFINITION.\n")) << screenText();
}

TEST_F(ModelLine, ParsesAndChecksTheLine)
{
    for (const LineCase& c : lineCases) {
        SetUp();
        SCOPED_TRACE(std::string("line: ") + c.keys);
        bool entered = c.refused ? refuse(c.keys) : enter(c.keys);
        EXPECT_EQ(entered, !c.refused);
        if (*c.message) {
            EXPECT_TRUE(screenShows(c.message)) << screenText();
        }
        if (c.refused) {
            EXPECT_EQ(state.termCount, 0);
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

TEST_F(ModelLine, EchoesKeysInUpperCaseUnderTheHeading)
{
    EXPECT_TRUE(enter("age Sex"));
    EXPECT_EQ(rowText(2), "Enter variable names using blanks as separators");
    EXPECT_EQ(rowText(4), "AGE SEX");
    EXPECT_EQ(state.parameterLabel[1], "AGE");
    EXPECT_EQ(state.parameterLabel[2], "SEX");
}

TEST_F(ModelLine, BackspaceErasesTheEchoToo)
{
    EXPECT_TRUE(enter("\bAGEX\b"));
    EXPECT_EQ(rowText(4), "AGE");
    EXPECT_EQ(state.termCount, 1);
}

TEST_F(ModelLine, LongTokenMessageIsCutAt80Characters)
{
    std::string token(90, 'Q');
    EXPECT_FALSE(refuse(token));
    std::string message = ("VARIABLE " + token).substr(0, 80);
    EXPECT_TRUE(screenShows(message + "\n")) << screenText();
}

TEST_F(ModelLine, ParseErrorLeavesTheTermCount)
{
    EXPECT_TRUE(enter("AGE SEX"));
    EXPECT_FALSE(refuse("SMOKE NOSUCH", true));
    EXPECT_TRUE(screenShows("Add variables"));
    EXPECT_EQ(state.termCount, 2);
}

TEST_F(ModelLine, ExtendingAppendsAndChecksTheWholeModel)
{
    EXPECT_TRUE(enter("AGE SEX"));
    EXPECT_TRUE(enter("SMOKE*AGE", true));
    ASSERT_EQ(state.termCount, 3);
    EXPECT_EQ(state.termFirstVariable[3], 5);
    EXPECT_EQ(state.termSecondVariable[3], 3);
    EXPECT_EQ(state.parameterCount, 3);
    EXPECT_EQ(state.parameterLabel[3], "SMOKE*AGE");

    EXPECT_FALSE(refuse("SEX", true));
    EXPECT_TRUE(screenShows("DUPLICATE TERMS IN MODEL: SEX TWICE."));
}

// Keys past the 500th character are refused: 496 blanks and "AGE " fill the line, so
// the SEX typed after them is not part of the model.
TEST_F(ModelLine, LineHoldsFiveHundredCharacters)
{
    EXPECT_TRUE(enter(std::string(496, ' ') + "AGE SEX"));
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
    EXPECT_FALSE(refuse(line));
    EXPECT_TRUE(screenShows("NUMBER OF TERMS IS GT 60")) << screenText();
    EXPECT_FALSE(screenShows("DUPLICATE"));
    EXPECT_EQ(state.termCount, 0);

    SetUp();
    EXPECT_FALSE(refuse(line.substr(4)));
    EXPECT_TRUE(screenShows("DUPLICATE TERMS IN MODEL: AGE TWICE."));

    // An extension counts the terms already there.
    SetUp();
    EXPECT_TRUE(enter("SEX"));
    EXPECT_FALSE(refuse(line.substr(4), true));
    EXPECT_TRUE(screenShows("NUMBER OF TERMS IS GT 60"));
    EXPECT_EQ(state.termCount, 1);
}

// Editing keys as the key queue holds them.
const std::string up(1, char(keyUp)), down(1, char(keyDown)), home(1, char(keyHome)), right(1, char(keyRight)),
    del(1, char(keyDelete)), ins(1, char(keyInsert));

// After each kind of refusal the message is shown and the line is offered again below
// it as typed; the mending keys turn each into AGE SEX, which is accepted.
TEST_F(ModelLine, ARefusedLineIsOfferedAgainToBeMended)
{
    const struct {
        const char* keys;       // before the first Enter
        const char* message;
        std::string mending;    // keys after the refusal, before Enter
    } cases[] = {
        {"AGE SEXX", "VARIABLE SEXX NOT IN DATA LIST", "\b"},
        {"AGE AGE", "DUPLICATE TERMS IN MODEL: AGE TWICE.", "\b\b\bSEX"},
        {"AGE *SEX", "ILLEGAL MODEL DEFINITION. ", home + right + right + right + right + del},
        {"CASE SEX", "ILLEGAL MODEL DEFINITION.", home + del + del + del + del + ins + "AGE"},
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.keys);
        EXPECT_TRUE(enter(std::string(c.keys) + "\r" + c.mending));
        std::string message = c.message;
        while (message.back() == ' ') message.pop_back();
        EXPECT_TRUE(screenShows("\n" + std::string(c.keys) + "\n")) << screenText();
        EXPECT_TRUE(screenShows(message + "\nAGE SEX\n")) << screenText();
        ASSERT_EQ(state.termCount, 2);
        EXPECT_EQ(state.parameterLabel[1], "AGE");
        EXPECT_EQ(state.parameterLabel[2], "SEX");
    }
}

// Esc, on the first offer or after a refusal, leaves the entry with the terms, kinds and
// parameter count the model had.
TEST_F(ModelLine, EscLeavesTheModelAsItWas)
{
    EXPECT_TRUE(enter("AGE SMOKE*SEX"));
    const std::uint8_t kind2 = state.termKind[2];
    for (const char* keys : {"\033", "NOSUCH\r\033", "AGE*SEX SEX*AGE\r\033"}) {
        SCOPED_TRACE(keys);
        for (bool extending : {false, true}) {
            typeKeys(keys);
            state.termCount = extending ? 2 : 0;
            EXPECT_FALSE(enterModel(extending));
            if (!extending) state.termCount = 2;   // the menu puts back the count it cleared
            EXPECT_EQ(state.termCount, 2);
            EXPECT_EQ(state.termFirstVariable[1], 3);
            EXPECT_EQ(state.termSecondVariable[1], 0);
            EXPECT_EQ(state.termFirstVariable[2], 5);
            EXPECT_EQ(state.termSecondVariable[2], 4);
            EXPECT_EQ(state.termKind[2], kind2);
            EXPECT_EQ(state.parameterCount, 2);
        }
    }
}

// Up and Down step through the lines entered before, refused ones too, and Enter takes
// the recalled line; a line entered twice in a row is kept once.
TEST_F(ModelLine, UpAndDownRecallEarlierLines)
{
    EXPECT_TRUE(enter("AGE"));
    EXPECT_TRUE(enter("AGE"));
    EXPECT_FALSE(refuse("SEX NOSUCH"));
    EXPECT_TRUE(enter(up + up + up + up + down + down + up + up));
    EXPECT_EQ(state.termCount, 1);   // Up stops at AGE, the oldest: the repeat was kept once
    EXPECT_EQ(state.termFirstVariable[1], 3);

    EXPECT_TRUE(enter(up + up + "\b\b\b\b\b\bSMOKE"));   // SEX NOSUCH mended
    ASSERT_EQ(state.termCount, 2);
    EXPECT_EQ(state.termFirstVariable[1], 4);
    EXPECT_EQ(state.termFirstVariable[2], 5);

    EXPECT_TRUE(enter(up + up, true));   // AGE recalled into an extension of SEX SMOKE
    ASSERT_EQ(state.termCount, 3);
    EXPECT_EQ(state.termFirstVariable[3], 3);
}

}  // namespace
