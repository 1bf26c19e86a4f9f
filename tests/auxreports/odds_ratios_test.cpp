// The odds-ratio tables of the descriptive statistics (--extended): the printed figures
// against R to their decimals, the matched sets and pairs, the variables skipped, the
// pages, and the stratification dialogue.
//
// The R figures are those of reference/two_by_two.R (output in reference/two_by_two.txt):
// mantelhaen.test(correct = FALSE), Woolf's limits and Tarone's test written out,
// mcnemar.test(correct = FALSE) and binom.test. Data: examples/casectl.dat and the
// matched sets of tests/estimation/reference (several.dat, pairs.dat).
#include "aux_fixture.h"
#include "auxreports/descriptive.h"
#include "console/console.h"
#include "support/dataset.h"

namespace {

OddsRatioSection section;

// casectl.dat (SET CASE AGEGRP SMOKE WEIGHT CHOL EXPYRS) with the sample dictionary's
// factors: AGEGRP cut at 1.5 2.5 3.5, EXPYRS at 10 20.
void loadSample()
{
    freshState();
    makeRecords({"SET", "CASE", "AGEGRP", "SMOKE", "WEIGHT", "CHOL", "EXPYRS"}, 400);
    setRecords(readNumberRows("examples/casectl.dat"));
    state.outcomeVariable = 2;
    state.matchedSetVariable = 1;
    makeFactor(3, {1.5, 2.5, 3.5}, 1);
    makeFactor(7, {10, 20}, 1);
}

// Matched sets of the estimation references: SET CASE EXPO DOSE GROUP.
void loadSets(const std::string& file)
{
    freshState();
    const std::vector<std::vector<double>> rows = readNumberRows("tests/estimation/reference/" + file);
    makeRecords({"SET", "CASE", "EXPO", "DOSE", "GROUP"}, int(rows.size()));
    setRecords(rows);
    state.outcomeVariable = 2;
    state.matchedSetVariable = 1;
    state.analysisMethod = methodConditional;
}

// The section of the line of names, written to a file, as lines.
std::vector<std::string> sectionLines(const std::string& names, int stratification)
{
    VariableList list;
    std::string bad;
    EXPECT_EQ(variableListFromLine(names + " ", list, bad), listOk);
    buildOddsRatioSection(list, stratification, section);
    return reportLines(fileReport([] { writeOddsRatioSection(section); }, false));
}

// The lines from the one that is first through count lines.
std::vector<std::string> linesFrom(const std::vector<std::string>& lines, const std::string& first, std::size_t count)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == first) return {lines.begin() + long(i), lines.begin() + long(std::min(lines.size(), i + count))};
    ADD_FAILURE() << "no line: " << first;
    return {};
}

void expectBlock(const std::vector<std::string>& lines, const std::vector<std::string>& want)
{
    const std::vector<std::string> got = linesFrom(lines, want[0], want.size());
    ASSERT_EQ(got.size(), want.size()) << want[0];
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << want[0] << ", line " << i;
}

// No line of the section is wider than 79 columns (the page header is the program's),
// and no block is split by a page break: none between a comparison's title and its
// crude odds ratio, nor between that and the end of the block.
void expectWholeBlocks(const std::vector<std::string>& lines)
{
    bool inBlock = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("braxel", 0) != 0) {
            EXPECT_LE(line.size(), 79u) << line;
        }
        if (line.find(" AGAINST ") != std::string::npos) inBlock = true;
        if (line.find('\f') != std::string::npos) {
            EXPECT_FALSE(inBlock) << "a page break within a block, line " << i;
        }
        // The last line of a block: its crude odds ratio, or below it the note or strata.
        if (inBlock && line.rfind("  CRUDE, WOOLF LIMITS", 0) == 0) {
            std::size_t j = i + 1;
            while (j < lines.size() && !lines[j].empty() && lines[j].find('\f') == std::string::npos) ++j;
            i = j - 1;
            inBlock = false;
        }
    }
}

}  // namespace

// casectl stratified by AGEGRP. R: SMOKE crude 2.49014 (Woolf 1.56182, 3.97022), MH
// 2.49416 (RBG 1.56386, 3.97786), chi-square 15.08267 (P 0.000103), Tarone 3.31654 on 3
// df (P 0.34535); EXPYRS(2) MH 1.17543 (0.68215, 2.02541), chi-square 0.33699 (P
// 0.56157), Tarone 1.95965 (P 0.58082).
TEST(OddsRatios, StratifiedFiguresAgreeWithRToTheirDecimals)
{
    loadSample();
    const std::vector<std::string> lines = sectionLines("SMOKE EXPYRS CHOL AGEGRP", 3);
    expectBlock(lines, {
        "SMOKE = 1 AGAINST SMOKE = 0",
        "                                     CASES    CONTROLS",
        "  EXPOSED ....................          47          69",
        "  UNEXPOSED ..................          61         223",
        "                                      O.R.       LOWER       UPPER",
        "  CRUDE, WOOLF LIMITS ........       2.490       1.562       3.970",
        "  MANTEL-HAENSZEL, RBG LIMITS        2.494       1.564       3.978",
        "  MANTEL-HAENSZEL CHI-SQUARE .     15.0827  D.F.   1  P-VALUE   0.0001",
        "  HOMOGENEITY, TARONE ........      3.3165  D.F.   3  P-VALUE   0.3453",
        "  STRATA .....................           4",
        "",
    });
    expectBlock(lines, {
        "EXPYRS(2) (10,20] AGAINST EXPYRS(1) <= 10",
        "                                     CASES    CONTROLS",
        "  EXPOSED ....................          44         112",
        "  UNEXPOSED ..................          29          87",
        "  RECORDS LEFT OUT ...........         128",
        "                                      O.R.       LOWER       UPPER",
        "  CRUDE, WOOLF LIMITS ........       1.179       0.683       2.035",
        "  MANTEL-HAENSZEL, RBG LIMITS        1.175       0.682       2.025",
        "  MANTEL-HAENSZEL CHI-SQUARE .      0.3370  D.F.   1  P-VALUE   0.5616",
        "  HOMOGENEITY, TARONE ........      1.9596  D.F.   3  P-VALUE   0.5808",
    });
    // A single variable of many values is told and skipped; the stratification
    // variable gets its crude figures only.
    EXPECT_EQ(countLines(lines, "CHOL HAS MORE THAN TWO CATEGORIES: SKIPPED (MAKE IT A FACTOR, CHOICE 6)"), 1);
    EXPECT_EQ(countLines(lines, "  NOT STRATIFIED BY ITSELF: THE CRUDE FIGURES ONLY"), 3);
    EXPECT_EQ(countLines(lines, "STRATIFIED BY AGEGRP"), state.pageNumber - 6);
    EXPECT_GE(state.pageNumber, 8);   // more than one page
    expectWholeBlocks(lines);
    // The rows of the results table: SMOKE, EXPYRS 2 and 3, AGEGRP 2 to 4.
    ASSERT_EQ(section.table.rowCount, 6);
    EXPECT_EQ(section.table.stratification, "AGEGRP");
    EXPECT_EQ(section.table.rows[3].comparison, "3 VS 1");
    EXPECT_EQ(section.table.rows[3].label, "> 20");
}

// Sets of several cases (several.dat), two of them uninformative (keys 132 and 133). R:
// MH 3.01407 (1.62935, 5.57561), chi-square 12.48370 (P 0.00041), Tarone 26.03996 on
// 28 df (P 0.57085). A variable that is not 0/1 (DOSE, GROUP) is skipped.
TEST(OddsRatios, MatchedSetsNameTheUninformativeOnes)
{
    loadSets("several.dat");
    const std::vector<std::string> lines = sectionLines("EXPO GROUP SET CASE", 0);
    EXPECT_EQ(countLines(lines, "STRATIFIED BY THE MATCHED SETS (SET)"), 1);
    expectBlock(lines, {
        "  MANTEL-HAENSZEL, RBG LIMITS        3.014       1.629       5.576",
        "  MANTEL-HAENSZEL CHI-SQUARE .     12.4837  D.F.   1  P-VALUE   0.0004",
        "  HOMOGENEITY, TARONE ........     26.0400  D.F.  28  P-VALUE   0.5708",
        "  STRATA .....................          33",
        "  UNINFORMATIVE STRATA .......           2  (NO CASES OR NO CONTROLS)",
        "    SET 132, SET 133",
    });
    EXPECT_EQ(countLines(lines, "GROUP HAS MORE THAN TWO CATEGORIES: SKIPPED (MAKE IT A FACTOR, CHOICE 6)"), 1);
    EXPECT_EQ(section.table.rowCount, 1);
    EXPECT_EQ(section.table.stratification, "MATCHED SETS");
}

// 60 pairs (pairs.dat): 30 concordant, 18 with the case alone exposed, 12 with the
// control alone. R: McNemar 1.2 (P 0.27332), the MH estimate 1.5 (RBG 0.72255, 3.11398)
// with the same chi-square, exact limits 0.68360 and 3.41389 (binom.test(18, 30)); at
// 99% 0.54564 and 4.40458. With one case a set the homogeneity is not tested.
TEST(OddsRatios, MatchedPairsWithMcNemarAndExactLimits)
{
    loadSets("pairs.dat");
    std::vector<std::string> lines = sectionLines("EXPO", 0);
    expectBlock(lines, {
        "  MANTEL-HAENSZEL, RBG LIMITS        1.500       0.723       3.114",
        "  MANTEL-HAENSZEL CHI-SQUARE .      1.2000  D.F.   1  P-VALUE   0.2733",
        "  HOMOGENEITY, TARONE ........ NOT TESTED: A STRATUM OF ONE CASE",
        "  STRATA .....................          60",
        "  CONCORDANT PAIRS ...........          30",
        "  CASE EXPOSED, CONTROL NOT ..          18",
        "  CONTROL EXPOSED, CASE NOT ..          12",
        "  MCNEMAR CHI-SQUARE .........      1.2000  D.F.   1  P-VALUE   0.2733",
        "  CONDITIONAL, EXACT LIMITS ..       1.500       0.684       3.414",
    });
    state.confidenceLevel = 99;
    lines = sectionLines("EXPO", 0);
    EXPECT_EQ(countLines(lines, "CRUDE AND STRATIFIED ODDS RATIOS (99% LIMITS)"), 1);
    EXPECT_EQ(countLines(lines, "  CONDITIONAL, EXACT LIMITS ..       1.500       0.546       4.405"), 1);
}

// The stratification variable: a name not in the data, the outcome and a single
// variable of many values are refused and the question asked again; Enter is none.
// Under the conditional method there is no question: the strata are the sets.
TEST(OddsRatios, StratificationDialogue)
{
    loadSample();
    typeKeys("XYZ\rcase\rchol\rsmoke\rZ");
    EXPECT_EQ(readStratificationVariable(), 4);
    EXPECT_EQ(readKey(), 'Z');
    std::string screen;
    for (int r = 1; r <= 25; ++r) screen += rowText(r) + "\n";
    EXPECT_NE(screen.find("VARIABLE XYZ NOT IN DATA LIST"), std::string::npos) << screen;
    EXPECT_NE(screen.find("CASE IS THE OUTCOME: IT CANNOT STRATIFY"), std::string::npos) << screen;
    EXPECT_NE(screen.find("CHOL HAS MORE THAN TWO CATEGORIES: NAME A FACTOR (CHOICE 6) OR A 0/1 VARIABLE"),
              std::string::npos)
        << screen;
    typeKeys("\rZ");
    EXPECT_EQ(readStratificationVariable(), 0);
    EXPECT_EQ(readKey(), 'Z');
    state.analysisMethod = methodConditional;
    typeKeys("Z");
    EXPECT_EQ(readStratificationVariable(), 0);
    EXPECT_EQ(readKey(), 'Z');
}

// Without a stratification variable: the crude figures only.
TEST(OddsRatios, CrudeOnlyWithoutStrata)
{
    loadSample();
    const std::vector<std::string> lines = sectionLines("SMOKE", 0);
    EXPECT_EQ(countLines(lines, "CRUDE ODDS RATIOS (95% LIMITS)"), 1);
    EXPECT_EQ(countLines(lines, "  CRUDE, WOOLF LIMITS ........       2.490       1.562       3.970"), 1);
    for (const std::string& line : lines) EXPECT_EQ(line.find("MANTEL-HAENSZEL"), std::string::npos) << line;
}
