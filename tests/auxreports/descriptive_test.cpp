// Descriptive statistics: counts by category against hand counts, the input line,
// the layout on the screen and in a file, page breaks.
//
// The ten-record fixture (ID, CASE, AGE, SMOKE, LWT):
//
// Rows are the categories of the design variables: a value equal to a cutpoint belongs
// to the row below it.
//
//   rec  CASE  AGE   SMOKE  LWT      AGE rows (cutpoints 40, 60)   LWT rows (cutpoint 120)
//    1    1    25     1     110      1 case                        1 case
//    2    0    39.5   0     130      1 control                     2 control
//    3    1    40     1     120      1 case (40 ends row 1)        1 case (120 ends row 1)
//    4    0    45     0     150      2 control                     2 control
//    5    0    59     1     100      2 control                     1 control
//    6    1    60     0     119.5    2 case (60 ends row 2)        1 case
//    7    0    72     0     200      3 control                     2 control
//    8    1    99     1     140      3 case (missing code 99)      2 case
//    9    0    99     0      90      3 control (missing code 99)   1 control
//   10    0    -5     1     125      1 control (below 0: row 1)    2 control
//
//   AGE(1) <= 40: 4 records, 2 cases, 2 controls   AGE(2) (40,60]: 3, 1, 2   AGE(3) > 60: 3, 1, 2
//   SMOKE (single): 10 records, 4 cases (records 1, 3, 6, 8), 6 controls
//   LWT(1) <= 120: 5, 3, 2   LWT(2) > 120: 5, 1, 4
#include "aux_fixture.h"
#include "auxreports/descriptive.h"

namespace {

// A table line as laid out with count columns of 10 (the classic builds), widened to the
// build's descriptiveCountWidth: the TOTAL column starts at column 29, CASES at 39.
std::string tableLine(std::string line)
{
    const std::string pad(std::size_t(descriptiveCountWidth - 10), ' ');
    if (line.size() > 38) line.insert(38, pad);
    if (line.size() > 28) line.insert(28, pad);
    return line;
}

TestRecords records;

void loadRecords()
{
    freshState();
    records.open({"ID", "CASE", "AGE", "SMOKE", "LWT"}, 10);
    const double values[10][5] = {
        {1, 1, 25, 1, 110},  {2, 0, 39.5, 0, 130}, {3, 1, 40, 1, 120}, {4, 0, 45, 0, 150},
        {5, 0, 59, 1, 100},  {6, 1, 60, 0, 119.5}, {7, 0, 72, 0, 200}, {8, 1, 99, 1, 140},
        {9, 0, 99, 0, 90},   {10, 0, -5, 1, 125},
    };
    for (int r = 1; r <= 10; ++r) TestRecords::set(r, {values[r - 1], values[r - 1] + 5});
    state.outcomeVariable = 2;
    state.categoryCount[3] = 3;
    state.codingScheme[3] = 1;
    state.cutpoints[1][3] = Cell(40.0);
    state.cutpoints[2][3] = Cell(60.0);
    state.categoryCount[5] = 2;
    state.codingScheme[5] = 2;
    state.cutpoints[1][5] = Cell(120.0);
}

// AGE after defining its missing value 99: one category fewer, cutpoints kept.
void defineAgeMissing()
{
    state.missingValue[3] = Cell(99.0);
    state.categoryCount[3] = 2;
}

struct CountCase {
    const char* name;
    int variable;
    bool ageMissing;
    int selected;   // active records (records 1..selected)
    std::vector<std::vector<int>> rows;   // total, cases, controls per row
    std::vector<std::string> ranges;      // row labels of a factor
};

TEST(DescriptiveCounts, RowsAgainstHandCounts)
{
    const CountCase cases[] = {
        {"AGE three categories", 3, false, 10, {{4, 2, 2}, {3, 1, 2}, {3, 1, 2}}, {"<= 40", "(40,60]", "> 60"}},
        {"AGE with missing 99", 3, true, 10, {{4, 2, 2}, {3, 1, 2}, {3, 1, 2}}, {"<= 40", "(40,60]", "> 60"}},
        {"SMOKE single", 4, false, 10, {{10, 4, 6}}, {}},
        {"LWT two categories", 5, false, 10, {{5, 3, 2}, {5, 1, 4}}, {"<= 120", "> 120"}},
        // Records 1..6 only, as after a case selection: AGE rows {1,2,3}, {4,5,6}, none.
        {"AGE selected 6", 3, false, 6, {{3, 2, 1}, {3, 1, 2}, {0, 0, 0}}, {"<= 40", "(40,60]", "> 60"}},
        {"SMOKE selected 6", 4, false, 6, {{6, 3, 3}}, {}},
    };
    for (const CountCase& c : cases) {
        loadRecords();
        if (c.ageMissing) defineAgeMissing();
        state.recordCount = RecordCount(c.selected);
        CategoryCounts counts;
        countCategories(c.variable, counts);
        ASSERT_EQ(counts.rows, int(c.rows.size())) << c.name;
        int sum = 0;
        for (int k = 1; k <= counts.rows; ++k) {
            EXPECT_EQ(counts.total[k], c.rows[k - 1][0]) << c.name << " row " << k;
            EXPECT_EQ(counts.cases[k], c.rows[k - 1][1]) << c.name << " row " << k;
            EXPECT_EQ(counts.controls[k], c.rows[k - 1][2]) << c.name << " row " << k;
            if (counts.rows > 1) {
                EXPECT_EQ(categoryRangeText(c.variable, k, counts.rows), c.ranges[k - 1]) << c.name << " row " << k;
            }
            sum += counts.total[k];
        }
        EXPECT_EQ(sum, c.selected) << c.name;
    }
}

// Codes 0/1 with the cutpoint at the code 0, as the dummy dialogue accepts them: both
// rows hold records (a table by lower bounds would put every record in row 2).
TEST(DescriptiveCounts, IntegerCodesWithCutpointsAtTheCodes)
{
    loadRecords();
    state.categoryCount[4] = 2;
    state.codingScheme[4] = 1;
    state.cutpoints[1][4] = Cell(0.0);
    CategoryCounts counts;
    countCategories(4, counts);
    ASSERT_EQ(counts.rows, 2);
    // SMOKE 0: records 2, 4, 6, 7, 9 (case 6); SMOKE 1: 1, 3, 5, 8, 10 (cases 1, 3, 8).
    EXPECT_EQ(counts.total[1], 5);
    EXPECT_EQ(counts.cases[1], 1);
    EXPECT_EQ(counts.total[2], 5);
    EXPECT_EQ(counts.cases[2], 3);
    EXPECT_EQ(categoryRangeText(4, 1, 2), "<= 0");
    EXPECT_EQ(categoryRangeText(4, 2, 2), "> 0");
}

// Nine categories and a missing value (possible when the factor was defined after the
// code): ten rows, the tenth above cutpoint 9, and nothing stored past the table.
TEST(DescriptiveCounts, TenRowsAtMost)
{
    loadRecords();
    state.categoryCount[5] = 9;
    for (int k = 1; k <= 9; ++k) state.cutpoints[k][5] = Cell(90.0 + 10 * k);   // 100 .. 180
    state.missingValue[5] = Cell(200.0);
    CategoryCounts counts;
    countCategories(5, counts);
    ASSERT_EQ(counts.rows, 10);
    // LWT 90, 100 -> row 1; 110 -> 2; 119.5, 120 -> 3; 125, 130 -> 4; 140 -> 5;
    // 150 -> 6; 200 -> 10 (above 180).
    const int totals[11] = {0, 2, 1, 2, 2, 1, 1, 0, 0, 0, 1};
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(counts.total[k], totals[k]) << "row " << k;
    EXPECT_EQ(categoryRangeText(5, 10, 10), "> 180");
    EXPECT_EQ(categoryRangeText(5, 3, 10), "(110,120]");
}

struct ListCase {
    const char* line;
    ListProblem problem;
    std::vector<int> variables;
    const char* badWord;
};

TEST(DescriptiveInput, ListFromTheLine)
{
    loadRecords();
    const ListCase cases[] = {
        {"AGE SMOKE ", listOk, {3, 4}, ""},
        {"  LWT   AGE  LWT ", listOk, {5, 3, 5}, ""},   // a name typed twice is listed twice
        {"ALL ", listOk, {3, 5}, ""},                   // factors only, in variable order
        {"ALL SMOKE NOPE ", listOk, {3, 5}, ""},        // the rest of an ALL line is ignored
        {"  ALL ", listOk, {3, 5}, ""},
        {"ALLX SMOKE ", listUnknownName, {}, "ALLX"},     // ALL only as a word of its own
        {" ", listOk, {}, ""},
        {"CASE ID ", listOk, {2, 1}, ""},               // the outcome is skipped later, not here
        {"AGE WEIGHT SMOKE ", listUnknownName, {}, "WEIGHT"},
        {"SMOKEANDMORETHANTWENTYCHARS ", listUnknownName, {}, "SMOKEANDMORETHANTWEN"},
        {"SMOKEXYZ ", listUnknownName, {}, "SMOKEXYZ"},
    };
    for (const ListCase& c : cases) {
        VariableList list;
        std::string bad;
        ListProblem problem = variableListFromLine(c.line, list, bad);
        EXPECT_EQ(problem, c.problem) << c.line;
        if (problem == listOk) {
            ASSERT_EQ(list.count, int(c.variables.size())) << c.line;
            for (int i = 1; i <= list.count; ++i) EXPECT_EQ(list.variables[i], c.variables[i - 1]) << c.line;
        } else {
            EXPECT_EQ(bad, c.badWord) << c.line;
        }
    }
    // A variable whose name begins with ALL is tabulated like any other.
    state.variableNames[4] = "ALLERGY";
    VariableList allergy;
    std::string none;
    EXPECT_EQ(variableListFromLine("ALLERGY AGE ", allergy, none), listOk);
    ASSERT_EQ(allergy.count, 2);
    EXPECT_EQ(allergy.variables[1], 4);
    // Only the first 8 characters of a word take part in the lookup, as for every name.
    state.variableNames[1] = "LONGNAME";
    VariableList list;
    std::string bad;
    EXPECT_EQ(variableListFromLine("LONGNAMEX ", list, bad), listOk);
    EXPECT_EQ(list.variables[1], 1);
}

TEST(DescriptiveInput, MoreNamesThanTheListHoldsAreRefused)
{
    loadRecords();
    state.variableNames[1] = "A";   // short enough for more names than the list holds
    std::string line;
    for (int i = 0; i <= maxVariables; ++i) line += "A ";
    VariableList list;
    std::string bad;
    EXPECT_EQ(variableListFromLine(line, list, bad), listFull);
    EXPECT_LE(list.count, maxVariables);

    // Through the dialogue: the message, the beep and a key; nothing is tabulated. The
    // line holds 500 characters: braxel-large's 256 names of one letter do not fit.
    if (line.size() - 1 > 500) return;
    state.destinationName = "CON";
    typeKeys(line + "\r" + " Z");
    descriptiveStatistics();
    EXPECT_EQ(readKey(), 'Z');
    bool shown = false;
    for (int r = 1; r <= 25; ++r)
        shown = shown || rowText(r) == "MORE THAN " + std::to_string(maxVariables) + " VARIABLES IN THE LIST";
    EXPECT_TRUE(shown);
}

// Typing: lower case is stored in upper case; Backspace drops the last character and
// rubs it out; a key past the 500th character is refused with a beep.
TEST(DescriptiveInput, TypedLineWithBackspaceAndTheUnknownNameMessage)
{
    loadRecords();
    state.destinationName = "CON";
    typeKeys("age smk\bOKE wt\r Z");
    descriptiveStatistics();
    EXPECT_EQ(readKey(), 'Z');
    // "age smOKE wt": "SMOKE" was typed over "SMK" by rubbing out the K.
    EXPECT_EQ(rowText(3), "age smOKE wt");
    EXPECT_EQ(rowText(4), "");
    EXPECT_EQ(rowText(5), "VARIABLE WT NOT IN DATA LIST");
}

TEST(DescriptiveInput, LineOfFiveHundredCharacters)
{
    loadRecords();
    state.destinationName = "CON";
    // 499 blanks, "ID" of which only the I fits, then Enter: the I alone is not a name.
    typeKeys(std::string(499, ' ') + "ID\r" + " Z");
    descriptiveStatistics();
    EXPECT_EQ(readKey(), 'Z');
    bool shown = false;
    for (int r = 1; r <= 25; ++r) shown = shown || rowText(r) == "VARIABLE I NOT IN DATA LIST";
    EXPECT_TRUE(shown);
}

TEST(DescriptiveTables, ScreenTableBetweenTwoMoreBoxes)
{
    loadRecords();
    defineAgeMissing();
    state.missingValue[4] = Cell(1.0);   // a single variable's code is marked as well
    state.destinationName = "CON";
    typeKeys("age smoke case lwt\r");
    typeMoreKeys(2);
    descriptiveStatistics();
    EXPECT_EQ(readKey(), 'Z');
    const std::string rows[] = {
        "",   // row 1 of the title box, written over by the MORE box below
        "",
        "",
        "",
        "",
        "       VARIABLE     CUTPOINT     TOTAL     CASES     CONTROLS    MISSING",
        "       --------     --------     -----     -----     --------    -------",
        "",
        "         AGE(1)        <= 40         4         2            2",
        "         AGE(2)      (40,60]         3         1            2",
        "         AGE(3)         > 60         3         1            2       *",
        "",
        "          SMOKE       SINGLE        10         4            6       *",
        "",
        "         LWT(1)       <= 120         5         3            2",
        "         LWT(2)        > 120         5         1            4",
        "",
    };
    for (int r = 4; r <= 17; ++r) EXPECT_EQ(rowText(r), tableLine(rows[r - 1])) << "row " << r;
    EXPECT_NE(rowText(2).find("B R A X E L"), std::string::npos);
    EXPECT_EQ(rowText(1).substr(rowText(1).size() - 4), "MORE");
}

TEST(DescriptiveTables, GoldenFileTableAfterTheScreen)
{
    loadRecords();
    defineAgeMissing();
    typeKeys("AGE SMOKE CASE LWT\r");
    typeMoreKeys(2);   // the screen table; the file has no MORE box
    std::string text = fileReport(descriptiveStatistics, true);
    EXPECT_EQ(readKey(), 'Z');
    EXPECT_EQ(rowText(11), tableLine("         AGE(3)         > 60         3         1            2       *"));
    EXPECT_TRUE(crlfOnly(text));
    EXPECT_EQ(maskedReport(text), expectedFile(largeBuild ? "descriptive_large.txt" : "descriptive.txt"));
    EXPECT_EQ(state.pageNumber, 7);
}

TEST(DescriptiveTables, EmptyLineWritesTheHeadingsOnly)
{
    loadRecords();
    typeKeys("\r");
    typeMoreKeys(2);
    std::vector<std::string> lines = reportLines(fileReport(descriptiveStatistics, true));
    EXPECT_EQ(readKey(), 'Z');
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[5], tableLine("       --------     --------     -----     -----     --------    -------"));
}

// Twelve factors of 4 rows, 5 lines each with the empty line before them. A file page
// holds 60 lines and the headings leave the count at 7, so after k factors it is 7 + 5k
// and the 11th (4 + 57 > 60) starts page 2. On a 25-row screen the count starts at 8
// (the cursor row below the headings): the 4th factor (4 + 23 > 25) starts a new page.
TEST(DescriptiveTables, BlocksThatWouldPassThePageMoveToANewPage)
{
    freshState();
    std::vector<std::string> names = {"CASE"};
    for (int i = 1; i <= 12; ++i) names.push_back("F" + std::to_string(i));
    records.open(names, 3);
    state.outcomeVariable = 1;
    for (int v = 2; v <= 13; ++v) {
        state.categoryCount[v] = 4;
        for (int k = 1; k <= 3; ++k) state.cutpoints[k][v] = Cell(double(k));
    }
    typeKeys("ALL\r");
    // Screen: pages of 3 factors (counts 13, 18, 23): MORE boxes before pages 1..4 and
    // the last one.
    typeMoreKeys(5);
    std::vector<std::string> lines = reportLines(fileReport(descriptiveStatistics, true));
    EXPECT_EQ(readKey(), 'Z');
    // Page 1: 6 header lines and 10 blocks of 5 lines; page 2: 6 and 2 blocks.
    ASSERT_EQ(lines.size(), 6u + 50u + 6u + 10u);
    EXPECT_EQ(lines[6 + 50], "\f\x0f");
    EXPECT_EQ(lines[6 + 49], tableLine("         F10(4)          > 3         0         0            0"));
    EXPECT_EQ(lines[6 + 50 + 6 + 1], tableLine("         F11(1)         <= 1         3         0            3"));
    EXPECT_EQ(state.pageNumber, 8);
    // The last screen page holds F10..F12 below the headings.
    EXPECT_EQ(rowText(9), tableLine("         F10(1)         <= 1         3         0            3"));
    EXPECT_EQ(rowText(19), tableLine("         F12(1)         <= 1         3         0            3"));
}

}  // namespace
