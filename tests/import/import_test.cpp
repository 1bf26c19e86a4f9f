// braxel-import: the CSV reader, the variable names, the all-nines codes, and whole runs
// on small files: what is written, the messages, the exit status, and that a failed
// run leaves the output files as they were.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/state.h"
#include "dataset/dataset.h"
#include "import/import.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class ImportRun : public testing::Test {
protected:
    // mkdtemp makes the folder and gives it a unique name, so tests that run side by side do not
    // meet. ASSERT returns from SetUp on failure, and googletest then skips the test body, so no
    // test works with an empty dir.
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so the template has to be a modifiable
        // string and not a literal.
        std::string pattern = testing::TempDir() + "/braxel-import-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const
    {
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before an importer run can open it. Binary mode keeps CR LF, lone CR
        // and NUL bytes exactly as the test gives them.
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const { return readWholeFile(path(name)); }

    // Runs braxel-import with args (file names relative to the folder); out and err
    // keep what it wrote.
    int run(std::vector<std::string> args)
    {
        // The program name takes the place of argv[0], so the tests list just the real arguments.
        args.insert(args.begin(), "braxel-import");
        // The pointers lead into the strings of args, so args must not grow or be reordered once
        // this loop has started. That is why the program name is inserted before it.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        // The temporary files have no name in the test folder, so they do not disturb tests that
        // look at its entries. They vanish when contents closes them.
        std::FILE* o = std::tmpfile();
        std::FILE* e = std::tmpfile();
        // The working folder belongs to the whole process. The run moves into the test folder so
        // that messages say "in.csv" and not a temporary path, then moves back before TearDown
        // removes that folder.
        std::string here = fs::current_path();
        fs::current_path(dir);
        int status = runImport(int(argv.size()), argv.data(), o, e);
        fs::current_path(here);
        // Both strings are replaced here, so out and err describe the latest run alone. A check on
        // an earlier run has to come before the next call.
        out = contents(o);
        err = contents(e);
        return status;
    }
    // Returns what was written to f and closes it, so it can be called once for a stream. The
    // rewind is needed because the position stands at the end after writing, and the C standard
    // asks for a repositioning between writing and reading.
    static std::string contents(std::FILE* f)
    {
        std::string text;
        std::rewind(f);
        // An int, not a char, so that the byte 0xFF differs from EOF and does not end the reading
        // early.
        int c;
        while ((c = std::fgetc(f)) != EOF) text += char(c);
        std::fclose(f);
        return text;
    }

    // dir is set by SetUp; out and err are set by run and start empty.
    std::string dir, out, err;
};

// A table of four columns with a header, given its records.
std::string table(const std::string& records) { return "id,case,x,y\n" + records; }

}  // namespace

// Each text goes through readCsv, and both the fields and the line on which each row begins are
// compared. The line numbers matter because later error messages are built on them.
TEST(CsvReader, SplitsQuotedAndPlainFieldsWithEveryLineEnd)
{
    struct Case {
        const char* what;
        std::string text;
        char separator;
        std::vector<std::vector<std::string>> rows;
        std::vector<long> lines;
    };
    const Case cases[] = {
        {"LF", "a,b\n1,2\n", ',', {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"CR LF, no final line end", "a,b\r\n1,2", ',', {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"lone CR", "a,b\r1,2\r", ',', {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"empty lines skipped", "a,b\n\n1,2\r\n\r\n3,4\n", ',', {{"a", "b"}, {"1", "2"}, {"3", "4"}}, {1, 3, 5}},
        {"quoted separator and doubled quote", "\"a,1\",\"say \"\"hi\"\"\"\n", ',', {{"a,1", "say \"hi\""}}, {1}},
        {"quoted line break counts its line", "\"two\r\nlines\",x\n1,2\n", ',', {{"two\r\nlines", "x"}, {"1", "2"}}, {1, 3}},
        {"empty fields", ",,\n", ',', {{"", "", ""}}, {1}},
        {"empty quoted field", "\"\",1\n", ',', {{"", "1"}}, {1}},
        {"semicolons, commas kept", "a;b\n1,5;2\n", ';', {{"a", "b"}, {"1,5", "2"}}, {1, 2}},
        {"tabs", "a\tb c\n1\t2\n", '\t', {{"a", "b c"}, {"1", "2"}}, {1, 2}},
        {"quote inside a plain field is text", "a\"b,c\n", ',', {{"a\"b", "c"}}, {1}},
    };
    for (const Case& c : cases) {
        std::vector<CsvRow> rows;
        long count = 0;
        CsvError error;
        // ASSERT and not EXPECT, since the rows are of no use after a failed reading and the
        // reader's own message says why.
        ASSERT_TRUE(readCsv(c.text, c.separator, 100, rows, count, error)) << c.what << ": " << error.message;
        // The loop below uses r as an index into c.rows and c.lines as well, so the sizes must
        // agree before it starts.
        ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
        EXPECT_EQ(count, long(c.rows.size())) << c.what;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].fields, c.rows[r]) << c.what << ", row " << r + 1;
            EXPECT_EQ(rows[r].line, c.lines[r]) << c.what << ", row " << r + 1;
        }
    }
}

// The reader returns false and fills error with a line, a column and a message. The column is the
// number of the field in its row, counted from 1, not a character position.
TEST(CsvReader, StopsAtAQuotedFieldThatNeverEndsAndAtTextAfterAQuote)
{
    struct Case {
        std::string text;
        long line;
        int column;
        const char* message;
    };
    const Case cases[] = {
        {"a,b\n1,\"open\n2,3\n", 2, 2, "the text ends inside a quoted field"},
        {"a,b\n\"x\"y,2\n", 2, 1, "text after the closing quote of a field"},
    };
    for (const Case& c : cases) {
        std::vector<CsvRow> rows;
        long count = 0;
        CsvError error;
        EXPECT_FALSE(readCsv(c.text, ',', 100, rows, count, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.column, c.column) << c.text;
        EXPECT_EQ(error.message, c.message) << c.text;
    }
}

// Shows which characters count as votes for a separator, and that the comma is the answer when
// there are none.
TEST(CsvReader, FindsTheSeparatorOfTheFirstLine)
{
    // In "a;b;c\n1,5;2,5;3\n" the decimal commas of the second line do not count. In "\"a;b\",c\n"
    // the semicolon is inside quotes, so the one comma wins. In "a;b,c;d\n" two semicolons beat
    // one comma.
    const std::pair<std::string, char> cases[] = {
        {"a,b,c\n", ','},         {"a;b;c\n1,5;2,5;3\n", ';'}, {"a\tb\tc\n", '\t'},
        {"\"a;b\",c\n", ','},     {"single\n", ','},           {"a;b,c;d\n", ';'},
    };
    for (const auto& [text, separator] : cases) EXPECT_EQ(detectSeparator(text), separator) << text;
}

// Headings become names of at most eight characters: letters turn to capitals, other characters to
// underscores, and blanks around the heading are dropped. A repeated name gets a number, and the
// whole name including the number still fits in eight.
TEST(VariableNames, UpperCaseEightCharactersUniqueWithTails)
{
    struct Case {
        std::vector<std::string> headings;
        std::vector<std::string> names;
    };
    // "longname1" and "longname2" both shorten to LONGNAME, so the second gives up its last letter
    // for the tail and becomes LONGNAM2. A heading without a usable character gets V and its
    // column number. The accented letter is two bytes in UTF-8 and so gives two underscores.
    const Case cases[] = {
        {{"age", "Smoke", "pooled.stratum", " bmi "}, {"AGE", "SMOKE", "POOLED_S", "BMI"}},
        {{"age", "AGE", "Age"}, {"AGE", "AGE2", "AGE3"}},
        {{"AGE", "age", "AGE2"}, {"AGE", "AGE3", "AGE2"}},   // a tail never takes another column's name
        {{"longname1", "longname2"}, {"LONGNAME", "LONGNAM2"}},
        {{"", "...", "x"}, {"V1", "V2", "X"}},
        {{"été", "x y"}, {"__T__", "X_Y"}},
    };
    for (const Case& c : cases) EXPECT_EQ(uniqueVariableNames(c.headings), c.names) << c.headings[0];
}

// The code has to be strictly greater than the largest value: 8.99 leaves 9 free, but 9 itself
// moves the code on to 99.
TEST(AllNinesCodes, TheSmallestAboveTheLargestValueAtEveryWidth)
{
    // The result 0 means that no code is left. It comes back from 9999999 upwards, since that is
    // the widest code, and callers must not take it for a usable code.
    const std::pair<double, double> cases[] = {
        {-5, 9},          {0, 9},           {8.99, 9},        {9, 99},           {9.5, 99},
        {98, 99},         {99, 999},        {998.5, 999},     {9998, 9999},      {9999, 99999},
        {99998, 99999},   {999998, 999999}, {999999, 9999999}, {9999998, 9999999}, {9999999, 0},
        {1e9, 0},
    };
    for (auto [largest, code] : cases) EXPECT_EQ(allNinesCodeAbove(largest), code) << largest;
}

// One small file is followed through everything a run produces: the data, the messages, the values
// file, the codebook and the dictionary. It starts with a UTF-8 byte order mark in front of a
// quoted heading, which must not become part of the first name.
TEST_F(ImportRun, TextColumnsMissingValuesAndTheDictionary)
{
    write("study.csv",
          "\xEF\xBB\xBF\"Subject Id\",case,sex,weight kg,set\r\n"
          "1,1,male,70.5,a\r\n"
          "2,0,female,,a\r\n"
          "3,0,\"female\",NA,b\r\n"
          "4,1,,82,b\r\n");
    // The texts of sex are coded in byte order, female 1 and male 2, and its empty cell becomes 9.
    // The largest weight is 82, so the empty cell and the NA both become 99. The set ids a and b
    // become 1 and 2.
    ASSERT_EQ(run({"--outcome", "case", "--sets", "set", "--title", "my study", "study.csv"}), 0) << err;
    EXPECT_EQ(read("STUDY.DAT"), "1 1 2 70.5 1\n2 0 1 99 1\n3 0 1 99 2\n4 1 9 82 2\n");
    EXPECT_NE(out.find("  Subject Id -> SUBJECT_\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  weight kg -> WEIGHT_K\n"), std::string::npos) << out;
    EXPECT_NE(out.find("SEX: 1 = female, 2 = male\n"), std::string::npos) << out;
    EXPECT_NE(out.find("SEX: 1 missing value, code 9\n"), std::string::npos) << out;
    EXPECT_NE(out.find("WEIGHT_K: 2 missing values, code 99\n"), std::string::npos) << out;
    // One factor although two columns hold text: SEX counts, while SET is the matched-set id and
    // does not. The three missing values are one of SEX and two of WEIGHT_K.
    EXPECT_NE(out.find("STUDY: 4 records, 5 variables, 1 factor, 3 missing values, 2 sets (for braxel87); "
                       "wrote STUDY.DAT, STUDY.DIC, STUDY.TXT, STUDY.VAL\n"),
              std::string::npos)
        << out;
    // The values file: every name, the codes of the two columns with missing values and
    // the texts of the text factor (not of the set ids).
    EXPECT_EQ(read("STUDY.VAL"), "braxel values\nvariables SUBJECT_ CASE SEX WEIGHT_K SET\n"
                                 "missing SEX 9\nmissing WEIGHT_K 99\nlabel SEX 1 female\nlabel SEX 2 male\n");
    EXPECT_NE(read("STUDY.TXT").find("SEX: 1 = female, 2 = male\n"), std::string::npos);
    EXPECT_NE(read("STUDY.TXT").find("SET: 2 = b\n"), std::string::npos);

    std::string dic = read("STUDY.DIC");
    // The size depends on the number of variables alone, here five, so it can be checked before
    // the bytes are decoded.
    ASSERT_EQ(dic.size(), dictionaryBytes(5));
    std::string refusal;
    // Decoding puts the dictionary into the global state, which the checks below read. If it were
    // refused they would look at whatever an earlier test left there, hence the ASSERT.
    ASSERT_EQ(decodeDictionary(std::vector<std::uint8_t>(dic.begin(), dic.end()), refusal), dictionaryRead) << refusal;
    // The variables in state are numbered from 1, so the empty first entry keeps the two arrays in
    // step.
    const char* names[] = {"", "SUBJECT_", "CASE", "SEX", "WEIGHT_K", "SET"};
    for (int v = 1; v <= 5; ++v) EXPECT_EQ(state.variableNames[v], names[v]);
    EXPECT_EQ(state.outcomeVariable, 2);
    EXPECT_EQ(state.matchedSetVariable, 5);
    EXPECT_EQ(state.title, "my study");   // as given: the 80-column reports write it in capitals
    // Two values and the missing code on top: three categories, and the sweep of
    // all-nines codes takes the top one away again.
    EXPECT_EQ(state.categoryCount[3], 3);
    EXPECT_EQ(state.codingScheme[3], 1);
    // The first index is the cutpoint, the second the variable. 1.5 parts code 1 from code 2, and
    // 2.5 parts code 2 from the missing code 9, which makes the three categories.
    EXPECT_EQ(toDouble(state.cutpoints[1][3]), 1.5);
    EXPECT_EQ(toDouble(state.cutpoints[2][3]), 2.5);
    // WEIGHT_K is a column of numbers, so it gets no categories even though it has a missing code.
    EXPECT_EQ(state.categoryCount[4], 0);
}

// Each case is a whole run, judged by the data file alone, which has one blank between values and
// a point as decimal mark whatever the CSV used.
TEST_F(ImportRun, SeparatorsHeaderAndMarkers)
{
    struct Case {
        const char* what;
        std::string csv;
        std::vector<std::string> options;
        std::string data;
    };
    // With semicolons as separator, "1,5" is read as 1.5 and "-,5" as -0.5, while the x in the
    // last column is text and becomes code 1. The markers given by --na add to the usual ones: "."
    // and NA still count as missing in that case.
    const Case cases[] = {
        {"semicolons with decimal commas", "a;b;c;d\n1,5;0;-,5;x\n", {}, "1.5 0 -0.5 1\n"},
        {"tabs", "a\tb\tc\td\n1\t2\t3\t4\n", {}, "1 2 3 4\n"},
        {"--sep overrides a comma majority", "a,b,c;d;e;f\n1,5;2;3;4\n", {"--sep", ";"}, "1.5 2 3 4\n"},
        {"no header", "1,2,3,4\n5,6,7,8\n", {"--no-header"}, "1 2 3 4\n5 6 7 8\n"},
        {"--na markers", "a,b,c,d\n-1,n/a,3,4\n5,6,.,NA\n", {"--na", "-1,n/a"}, "9 9 3 4\n5 6 9 9\n"},
        // braxel87 stores 8.9999999999 as 9, so 9 cannot mark its missing value.
        {"a value a float stores as 9", "a,b,c,d\n8.9999999999,1,1,1\n,1,1,1\n", {}, "8.9999999999 1 1 1\n99 1 1 1\n"},
        {"number forms", "a,b,c,d\n.5,-.5,+.25,1e-3\n7.,0.1,123456.789,-0\n", {}, "0.5 -0.5 0.25 0.001\n7 0.1 123456.789 -0\n"},
    };
    for (const Case& c : cases) {
        // The same file name serves for every case, and a successful run replaces IN.DAT, so the
        // comparison below sees the output of this case.
        write("in.csv", c.csv);
        std::vector<std::string> args = c.options;
        args.push_back("in.csv");
        ASSERT_EQ(run(args), 0) << c.what << ": " << err;
        // The output name is the input name in capitals without its extension, because no NAME
        // argument is given.
        EXPECT_EQ(read("IN.DAT"), c.data) << c.what;
    }
}

// Writes numbers through the importer, reads them back from the data file and compares them with
// the CSV text converted directly. This guards the number of digits written.
TEST_F(ImportRun, EveryValueReadsBackAsTheSameCell)
{
    // 16777217 is 2^24 + 1, the first whole number that a 32-bit float cannot hold. It would come
    // back as 16777216 if the writer rounded values through a float.
    const char* values[] = {"0.1", "3.14159265358979", "1e-7", "123456789", "-2.5e10", "16777217", "0.3"};
    std::string csv = "a,b,c,d\n";
    // The value stands in columns a and b, and two constant columns fill the record up to four
    // variables. Column a is the one read back below.
    for (const char* v : values) csv += std::string(v) + "," + v + ",1,1\n";
    write("v.csv", csv);
    ASSERT_EQ(run({"v.csv"}), 0) << err;
    std::string data = read("V.DAT");
    std::size_t at = 0;
    for (const char* v : values) {
        // The first value of a record ends at the next blank. After the checks, at moves to the
        // character behind the line end, which is where the next record starts.
        std::size_t blank = data.find(' ', at);
        double original, written;
        ASSERT_EQ(convertDataValue(v, original), valueNumber);
        ASSERT_EQ(convertDataValue(data.substr(at, blank - at), written), valueNumber);
        // Compared first as the program stores the value, then below as a plain double. The second
        // check is the stricter one, since two different doubles can round to the same Cell.
        EXPECT_EQ(toDouble(Cell(written)), toDouble(Cell(original))) << v;
        EXPECT_EQ(written, original) << v;
        at = data.find('\n', at) + 1;
    }
}

// Each faulty file must give status 1, exactly one message, no data file and nothing on the normal
// output.
TEST_F(ImportRun, ErrorsNameTheFileLineAndColumn)
{
    std::string tenLevels = "id,case,x,y\n";
    for (int i = 0; i < 10; ++i) tenLevels += std::to_string(i) + ",0,level" + std::to_string(i) + ",1\n";
    struct Case {
        const char* what;
        std::string csv;
        std::vector<std::string> options;
        // The text between the program name and the final line end, both of which the loop adds.
        std::string message;
    };
    const Case cases[] = {
        {"outcome with a 2", table("1,0,1,1\n2,2,1,1\n"), {"--outcome", "case"},
         "in.csv, line 3, column 2 (case): the outcome holds 2; only 0 and 1 are allowed"},
        {"missing outcome", table("1,,1,1\n"), {"--outcome", "case"},
         "in.csv, line 2, column 2 (case): the outcome is missing; every record needs 0 or 1"},
        {"missing set id", table("1,0,1,1\n,1,2,2\n"), {"--sets", "id"},
         "in.csv, line 3, column 1 (id): the matched-set id is missing; every record needs one"},
        {"negative set id", table("-3,0,1,1\n"), {"--sets", "id"},
         "in.csv, line 2, column 1 (id): the matched-set id -3 is negative"},
        {"fractional set id", table("2.5,0,1,1\n"), {"--sets", "id"},
         "in.csv, line 2, column 1 (id): the matched-set id 2.5 is not a whole number"},
        {"ten text values", tenLevels, {},
         "in.csv, line 11, column 3 (x): a text column may hold at most 9 distinct values; this is the 10th (level9); "
         "leave the column out with --drop X (an identifier, say) or write it as numbers"},
        {"no all-nines code left", table("1,0,9999999,1\n2,0,,1\n"), {},
         "in.csv, line 2, column 3 (x): the values reach 9999999, so no all-nines code is left for the 1 missing values of X"},
        {"short record", table("1,0,1\n"), {}, "in.csv, line 2, column 4 (y): 3 fields where the heading has 4"},
        {"truncated quoted field", table("1,0,\"open,1\n"), {},
         "in.csv, line 2, column 3 (x): the text ends inside a quoted field"},
        {"unknown outcome column", table("1,0,1,1\n"), {"--outcome", "status"}, "in.csv, line 1: no column is named status"},
        {"value beyond the build", table("1,0,1e39,1\n"), {}, "in.csv, line 2, column 3 (x): the value 1e39 is beyond the range of braxel87"},
        {"quote in the heading left open", "a,\"b,c,d\n1,2,3,4\n", {}, "in.csv, line 1, column 2: the text ends inside a quoted field"},
        {"no records", "a,b,c,d\n", {}, "in.csv, line 1: the file holds no records"},
        {"empty file", "", {}, "in.csv, line 1: the file holds no lines"},
        // The first reading keeps each column's first fault: the column comes first, then the line.
        {"fault of an earlier column on a later line", table("1,2,1,1\n2,0,1,1\n,1,1,1\n"), {"--outcome", "case", "--sets", "id"},
         "in.csv, line 4, column 1 (id): the matched-set id is missing; every record needs one"},
        {"value of 257 characters", table("1,0," + std::string(257, 'a') + ",1\n"), {},
         "in.csv, line 2, column 3 (x): a field of more than 256 characters; a heading or value may have at most 256"},
        {"quoted value over lines of 257 characters", table("1,0,\"" + std::string(200, 'a') + "\n" + std::string(56, 'b') + "\",1\n"), {},
         "in.csv, line 3, column 3 (x): a field of more than 256 characters; a heading or value may have at most 256"},
        {"heading of 257 characters", "a,b,c," + std::string(257, 'd') + "\n1,2,3,4\n", {},
         "in.csv, line 1, column 4: a field of more than 256 characters; a heading or value may have at most 256"},
    };
    for (const Case& c : cases) {
        write("in.csv", c.csv);
        std::vector<std::string> args = c.options;
        args.push_back("in.csv");
        EXPECT_EQ(run(args), 1) << c.what;
        EXPECT_EQ(err, "braxel-import: " + c.message + "\n") << c.what;
        // No case in this test may succeed, so a data file found here would come from a run that
        // reported an error.
        EXPECT_FALSE(fs::exists(path("IN.DAT"))) << c.what;
        EXPECT_EQ(out, "") << c.what;
    }
}

// Matched-set ids that are whole numbers are written as they are, while text ids are replaced by
// numbers. In neither case does the importer sort the records.
TEST_F(ImportRun, SetIdsAreKeptOrNumberedInOrderOfFirstAppearance)
{
    // Interleaved sets: the records stay in the file's order; the program sorts them.
    write("n.csv", table("7,1,1,1\n3,0,1,1\n7,0,1,1\n0,1,1,1\n"));
    // The ids 7, 3 and 0 make three sets. 0 is a valid id, as negative numbers and not zero are
    // refused.
    ASSERT_EQ(run({"--sets", "id", "n.csv"}), 0) << err;
    EXPECT_EQ(read("N.DAT"), "7 1 1 1\n3 0 1 1\n7 0 1 1\n0 1 1 1\n");
    EXPECT_NE(out.find(", 3 sets (for braxel87)"), std::string::npos) << out;

    // Text ids, more than nine of them: numbered, not a factor.
    std::string csv = "id,case,x,y\n";
    // Twelve records with ten different ids, one more than an ordinary text column may hold. The
    // repeated k and b must get their first numbers again, 1 and 2.
    const char* ids[] = {"k", "b", "k", "z", "a", "c", "d", "e", "f", "g", "h", "b"};
    for (const char* id : ids) csv += std::string(id) + ",0,1,1\n";
    write("t.csv", csv);
    // The heading is id and the option says ID: columns are found without regard to case.
    ASSERT_EQ(run({"--sets", "ID", "t.csv"}), 0) << err;
    std::string first;
    // Collects the first value of each record. The data file ends with a line end, so at finally
    // equals its size and the loop stops. Without that last line end, find would give npos, and
    // npos + 1 is 0, which would start again from the top.
    for (std::size_t at = 0; at < read("T.DAT").size(); at = read("T.DAT").find('\n', at) + 1)
        first += read("T.DAT").substr(at, read("T.DAT").find(' ', at) - at) + " ";
    EXPECT_EQ(first, "1 2 1 3 4 5 6 7 8 9 10 2 ");
    EXPECT_NE(read("T.TXT").find("ID: 1 = k\nID: 2 = b\nID: 3 = z\n"), std::string::npos) << read("T.TXT");
    EXPECT_NE(out.find(", 0 factors, 0 missing values, 10 sets"), std::string::npos) << out;
}

// Both limits are tried one step past their edge, 151 columns for 150 and 9001 records for 9000,
// and the message names the first column or line that is too much.
TEST_F(ImportRun, LimitsOfTheTargetBuildAreCheckedFirst)
{
    std::string wide;
    for (int c = 1; c <= 151; ++c) wide += (c > 1 ? "," : "") + std::string("c") + std::to_string(c);
    // The heading line is used again as the record, so every column is text. The message must
    // still be the one about the number of columns.
    write("wide.csv", wide + "\n" + wide + "\n");
    EXPECT_EQ(run({"--build", "braxel-soft", "wide.csv"}), 1);
    EXPECT_EQ(err, "braxel-import: wide.csv, line 1, column 151 (c151): 151 columns are more than the 150 variables "
                   "of braxel-soft\n");

    std::string tall = "a,b,c,d\n";
    for (int r = 0; r < 9001; ++r) tall += "1,2,3,4\n";
    write("tall.csv", tall);
    EXPECT_EQ(run({"--build", "braxel-soft", "tall.csv"}), 1);
    EXPECT_EQ(err, "braxel-import: tall.csv, line 9002: 9001 records are more than the 9000 of braxel-soft\n");
    EXPECT_FALSE(fs::exists(path("TALL.DAT")));
    // The same file passes without --build, which shows that the limits belong to the chosen build
    // and that braxel87 is the default.
    EXPECT_EQ(run({"tall.csv"}), 0) << err;   // braxel87 holds 16000
}

// A row is written as many times as its count says, and the count columns themselves do not become
// variables. With --cases and --controls an outcome variable is added behind the columns of the
// file.
TEST_F(ImportRun, RowsOfCountsBecomeRecords)
{
    struct Case {
        const char* what;
        std::string csv;
        std::vector<std::string> options;
        std::string data;
        std::vector<std::string> names;
        int outcome;
        // The sentence about the counts, expected both on the normal output and in the codebook.
        std::string said;
    };
    // A row of counts 0 gives no record, and its values are not taken: "b" is no level
    // of GRP, and Z has no missing value.
    const Case cases[] = {
        {"--count", "grp,case,y,z,n\na,1,0,1.5,2\nb,0,1,,0\nc,0,0,2,1\n", {"--count", "n", "--outcome", "case"},
         "1 1 0 1.5\n1 1 0 1.5\n2 0 0 2\n", {"GRP", "CASE", "Y", "Z"}, 2,
         "3 rows of counts make 3 records, each row as many as N says\n"},
        {"--cases and --controls", "age,smoke,x,ncase,nctrl\nyoung,no,1,1,2\nold,yes,2,0,0\nold,no,3,2,0\n",
         {"--cases", "ncase", "--controls", "nctrl"}, "2 1 1 1\n2 1 1 0\n2 1 1 0\n1 1 3 1\n1 1 3 1\n",
         {"AGE", "SMOKE", "X", "CASE"}, 4, "3 rows of counts make 5 records: NCASE with CASE = 1, NCTRL with CASE = 0\n"},
        {"a column named case", "case,x,y,ncase,nctrl\n7,1,2,1,1\n", {"--cases", "ncase", "--controls", "nctrl"},
         "7 1 2 1\n7 1 2 0\n", {"CASE", "X", "Y", "CASE2"}, 4,
         "1 row of counts makes 2 records: NCASE with CASE2 = 1, NCTRL with CASE2 = 0 (CASE is a column of the file)\n"},
        {"a cases column named case", "a,b,c,case,controls\n1,2,3,0,1\n", {"--cases", "case", "--controls", "controls"},
         "1 2 3 0\n", {"A", "B", "C", "CASE"}, 4, "1 row of counts makes 1 record: CASE with CASE = 1, CONTROLS with CASE = 0\n"},
    };
    for (const Case& c : cases) {
        write("in.csv", c.csv);
        std::vector<std::string> args = c.options;
        args.push_back("in.csv");
        ASSERT_EQ(run(args), 0) << c.what << ": " << err;
        EXPECT_EQ(read("IN.DAT"), c.data) << c.what;
        EXPECT_NE(out.find(c.said), std::string::npos) << c.what << ": " << out;
        EXPECT_NE(read("IN.TXT").find(c.said), std::string::npos) << c.what;
        std::string dic = read("IN.DIC");
        std::string refusal;
        // Fills the global state from this case's dictionary, so it has to succeed before the
        // names and the outcome are compared.
        ASSERT_EQ(decodeDictionary(std::vector<std::uint8_t>(dic.begin(), dic.end()), refusal), dictionaryRead) << c.what;
        ASSERT_EQ(state.variableCount, c.names.size()) << c.what;
        // state numbers the variables from 1 and the list of the case from 0.
        for (std::size_t v = 0; v < c.names.size(); ++v) EXPECT_EQ(state.variableNames[v + 1], c.names[v]) << c.what;
        EXPECT_EQ(state.outcomeVariable, c.outcome) << c.what;
    }
    // Looks at the output of the last case in the table, whose single control makes one record. A
    // case added at the end of the table would change what this line sees.
    EXPECT_NE(out.find("IN: 1 records, 4 variables, 0 factors, 0 missing values"), std::string::npos) << out;

    // The limit is on the records the counts make, not on the rows.
    std::string rows = "a,b,c,d,n\n";
    // Of 9001 rows, one has the count 2 and the others 0, so two records remain and the limit of
    // 9000 is not touched.
    for (int r = 0; r < 9001; ++r) rows += "1,2,3,4," + std::string(r == 5 ? "2" : "0") + "\n";
    write("rows.csv", rows);
    ASSERT_EQ(run({"--build", "braxel-soft", "--count", "n", "rows.csv"}), 0) << err;
    EXPECT_EQ(read("ROWS.DAT"), "1 2 3 4\n1 2 3 4\n");
}

// A count has to be a whole number of records, 0 or more, and their sum has to fit the build. The
// second half checks option combinations that are refused whatever the file holds.
TEST_F(ImportRun, BadCountsAreRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        std::string records;
        std::vector<std::string> options;
        std::string message;
    };
    const std::vector<std::string> count = {"--count", "n"};
    const std::vector<std::string> both = {"--cases", "n", "--controls", "m"};
    const Case cases[] = {
        {"negative", "1,1,1,1,2,0\n1,1,1,1,-1,0\n", count,
         "line 3, column 5 (n): the count -1 is negative; a count is a number of records, 0 or more"},
        {"fractional", "1,1,1,1,1,2.5\n", both, "line 2, column 6 (m): the count 2.5 is not a whole number of records"},
        {"missing", "1,1,1,1,NA,1\n", both,
         "line 2, column 5 (n): the count is missing; every row needs one (0 when it has no records)"},
        {"text", "1,1,1,1,two,1\n", count, "line 2, column 5 (n): the count two is not a number"},
        {"hexadecimal", "1,1,1,1,0x10,1\n", count, "line 2, column 5 (n): the count 0x10 is not a number"},
        {"too small for a double", "1,1,1,1,1,1e-400\n", both, "line 2, column 6 (m): the count 1e-400 is not a whole number of records"},
        {"every count 0", "1,1,1,1,0,0\n2,2,2,2,0,0\n", both, "line 1: every count is 0, so the file holds no records"},
        {"no such column", "1,1,1,1,1,1\n", {"--count", "weight"}, "line 1: no column is named weight"},
        {"beyond braxel87", "1,1,1,1,8000,0\n1,1,1,1,8000,1\n", both,
         "line 3, column 6 (m): the counts make more than the 16000 records of braxel87; braxel-large takes up to "
         "2147483647 (--build braxel-large)"},
        {"beyond braxel-soft", "1,1,1,1,9001,1\n", {"--build", "braxel-soft", "--count", "n"},
         "line 2, column 5 (n): the counts make more than the 9000 records of braxel-soft; braxel-large takes up to "
         "2147483647 (--build braxel-large)"},
        {"too large for a double", "1,1,1,1,1e400,0\n", both,
         "line 2, column 5 (n): the counts make more than the 16000 records of braxel87; braxel-large takes up to "
         "2147483647 (--build braxel-large)"},
        {"beyond braxel-large", "1,1,1,1,2147483648,0\n", {"--build", "braxel-large", "--count", "n"},
         "line 2, column 5 (n): the counts make more than the 2147483647 records of braxel-large"},
    };
    for (const Case& c : cases) {
        write("in.csv", "a,b,c,d,n,m\n" + c.records);
        std::vector<std::string> args = c.options;
        args.push_back("in.csv");
        EXPECT_EQ(run(args), 1) << c.what;
        EXPECT_EQ(err, "braxel-import: in.csv, " + c.message + "\n") << c.what;
        EXPECT_FALSE(fs::exists(path("IN.DAT"))) << c.what;
        EXPECT_EQ(out, "") << c.what;
    }

    struct Usage {
        std::vector<std::string> options;
        std::string message;
    };
    // The column names of an option pair are compared without regard to case, so n and N are the
    // same column.
    const Usage usages[] = {
        {{"--count", "n", "--cases", "m", "--controls", "d"}, "--count and --cases/--controls are two ways of giving counts; give one"},
        {{"--cases", "n"}, "--cases and --controls are given together"},
        {{"--cases", "n", "--controls", "m", "--outcome", "a"},
         "--cases and --controls make the outcome CASE; --outcome is not given with them"},
        {{"--cases", "n", "--controls", "N"}, "--cases and --controls name the same column"},
        {{"--count", "n", "--sets", "n"}, "--count and --sets name the same column"},
    };
    // This file is valid, so a refusal below comes from the options and not from the data.
    write("in.csv", "a,b,c,d,n,m\n1,1,1,1,1,1\n");
    for (const Usage& u : usages) {
        std::vector<std::string> args = u.options;
        args.push_back("in.csv");
        // Status 2 stands for a wrong command line and adds the hint about --help; faults of the
        // input or output files give 1 without it.
        EXPECT_EQ(run(args), 2) << u.message;
        EXPECT_EQ(err, "braxel-import: " + u.message + "\nTry 'braxel-import --help'.\n");
        EXPECT_FALSE(fs::exists(path("IN.DAT"))) << u.message;
    }
}

// Two runs fail for different reasons, first a bad outcome value and then an output name that is
// taken by a folder. The old files are compared after both.
TEST_F(ImportRun, AFailedRunLeavesEarlierOutputAsItWas)
{
    write("OLD.DAT", "old data\n");
    write("OLD.DIC", "old dictionary");
    write("OLD.TXT", "old codes");
    write("bad.csv", table("1,5,1,1\n"));
    // The second file name sets the name of the outputs, so this run would replace the OLD files
    // if it got as far as writing.
    EXPECT_EQ(run({"--outcome", "case", "bad.csv", "OLD"}), 1);
    // A folder where the codebook should go is found before anything is written.
    write("good.csv", table("1,1,1,1\n"));
    // The old codebook gives way to a folder of the same name. The data file and the dictionary
    // could still be written, so the test shows that they are not touched when a later output is
    // impossible.
    fs::remove(path("OLD.TXT"));
    fs::create_directory(path("OLD.TXT"));
    EXPECT_EQ(run({"good.csv", "OLD"}), 1);
    EXPECT_EQ(err, "braxel-import: OLD.TXT: is not a plain file; nothing was written\n");
    EXPECT_EQ(read("OLD.DAT"), "old data\n");
    EXPECT_EQ(read("OLD.DIC"), "old dictionary");
    // No temporary file is left behind.
    int entries = 0;
    // rfind with position 0 tests whether the name starts with OLD, and the true or false result
    // is added as 1 or 0.
    for (const auto& e : fs::directory_iterator(dir)) entries += e.path().filename().string().rfind("OLD", 0) == 0;
    // The three are OLD.DAT, OLD.DIC and the folder OLD.TXT. A new OLD.VAL or a leftover file
    // whose name begins with OLD would raise the number.
    EXPECT_EQ(entries, 3);
}

// The file system's own reason is passed on in the message, for the input as well as for the
// output.
TEST_F(ImportRun, InputAndOutputThatCannotBeUsed)
{
    write("ok.csv", table("1,1,1,1\n"));
    fs::create_directory(path("folder.csv"));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A NAME may contain folders, which must exist already. In "ok.csv/OUT" a plain file stands
    // where a folder is needed, which gives a different reason from a folder that is absent.
    const Case cases[] = {
        {{"gone.csv"}, "braxel-import: gone.csv: cannot be read: No such file or directory\n"},
        {{"folder.csv"}, "braxel-import: folder.csv: cannot be read: Is a directory\n"},
        {{"ok.csv", "no/such/folder/OUT"}, "braxel-import: no/such/folder/OUT.DAT: cannot be written: No such file or directory\n"},
        {{"ok.csv", "ok.csv/OUT"}, "braxel-import: ok.csv/OUT.DAT: cannot be written: Not a directory\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), 1) << c.args.back();
        EXPECT_EQ(err, c.message);
    }
}

// Each wrong command line gives status 2 and a single message with the hint. Asking for help is no
// error: status 0, the text on the normal output and nothing on the error output.
TEST_F(ImportRun, WrongCommandLinesAndHelp)
{
    write("ok.csv", table("1,1,1,1\n"));
    struct Case {
        std::vector<std::string> args;
        std::string first;
    };
    // Two file names are the most, the input and the output name. Options may be written as
    // "--sets CASE" or "--sets=CASE". A title of 81 characters is one too long.
    const Case cases[] = {
        {{}, "braxel-import: no input file named"},
        {{"a.csv", "B", "C"}, "braxel-import: too many file names"},
        {{"--colour", "ok.csv"}, "braxel-import: unknown option --colour"},
        {{"ok.csv", "--outcome"}, "braxel-import: option --outcome needs a value"},
        {{"--build", "braxel86", "ok.csv"}, "braxel-import: --build takes braxel87, braxel-soft or braxel-large, not 'braxel86'"},
        {{"--sep", "|", "ok.csv"}, "braxel-import: --sep takes , ; or tab, not '|'"},
        {{"--outcome", "case", "--sets=CASE", "ok.csv"}, "braxel-import: --outcome and --sets name the same column"},
        {{"--title", std::string(81, 'T'), "ok.csv"}, "braxel-import: the title is longer than 80 characters"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), 2) << c.first;
        EXPECT_EQ(err, c.first + "\nTry 'braxel-import --help'.\n");
    }
    EXPECT_EQ(run({"--help"}), 0);
    // Tests that the output begins with the usage line, and leaves the rest of the help text free
    // to change.
    EXPECT_EQ(out.rfind("usage: braxel-import [options] INPUT.csv [NAME]\n", 0), 0u) << out;
    EXPECT_EQ(err, "");
}

// The run succeeds and the values are written; the note is a hint on the normal output. 99.5 in Y
// draws a note as well as the 9 in X, while ID, whose largest value is 2, gets none.
TEST_F(ImportRun, NotesALargestValueThatTheSweepWouldTakeAsMissing)
{
    write("n.csv", table("1,0,9,5\n2,1,3,99.5\n"));
    ASSERT_EQ(run({"n.csv"}), 0) << err;
    EXPECT_NE(out.find("note: the largest value of X (9) is an all-nines code; the sweep of all-nines codes would "
                       "take it as missing\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("note: the largest value of Y (99.5)"), std::string::npos) << out;
    EXPECT_EQ(out.find("note: the largest value of ID"), std::string::npos) << out;
}

// The same kinds of input run through braxel87 and braxel-large, so each pair shows where the two
// builds part: the range of values, the choice of a missing code and the largest set id.
TEST_F(ImportRun, EachBuildsOwnValues)
{
    // braxel-large stores doubles: values beyond braxel87's float range and set ids above
    // 2^24 are its to keep (braxel87 keeps those below 2^24), and a missing code lies
    // above a value as it stands, not as a float rounds it (98.9999999 is 99 as a float,
    // so braxel87's code is 999).
    struct Case {
        const char* what;
        const char* build;
        std::string csv;
        std::vector<std::string> options;
        int status;
        std::string expected;   // the data file, or the message
    };
    // 1e39 is above the float range, which ends near 3.4e38, and 1e309 is above the double range,
    // which ends near 1.8e308. The ids 16777215, 16777216 and 16777217 lie just below, at and just
    // above 2^24.
    const Case cases[] = {
        {"beyond a float", "braxel-large", table("1,0,1e39,1\n2,1,-2.5e300,2\n"), {}, 0, "1 0 1e+39 1\n2 1 -2.5e+300 2\n"},
        {"beyond a float", "braxel87", table("1,0,1e39,1\n2,1,-2.5e300,2\n"), {}, 1,
         "in.csv, line 2, column 3 (x): the value 1e39 is beyond the range of braxel87"},
        {"beyond a double", "braxel-large", table("1,0,1e309,1\n"), {}, 1,
         "in.csv, line 2, column 3 (x): the value 1e309 is beyond the range of braxel-large"},
        {"missing code above the value", "braxel-large", table("1,0,98.9999999,1\n2,1,,2\n"), {}, 0,
         "1 0 98.9999999 1\n2 1 99 2\n"},
        {"missing code above the float", "braxel87", table("1,0,98.9999999,1\n2,1,,2\n"), {}, 0,
         "1 0 98.9999999 1\n2 1 999 2\n"},
        {"set id above 2^24", "braxel-large", table("16777217,0,1,1\n16777217,1,2,2\n"), {"--sets", "id"}, 0,
         "16777217 0 1 1\n16777217 1 2 2\n"},
        {"set id above 2^24", "braxel87", table("16777217,0,1,1\n16777217,1,2,2\n"), {"--sets", "id"}, 1,
         "in.csv, line 2, column 1 (id): the matched-set id 16777217 is not below 16777216, from where ids are not "
         "kept apart"},
        // The program refuses an id of 2^24 in braxel87 (the Cell could be a rounded 2^24 + 1),
        // so the importer must not write one.
        {"set id at 2^24", "braxel87", table("1,0,1,1\n16777216,1,2,2\n"), {"--sets", "id"}, 1,
         "in.csv, line 3, column 1 (id): the matched-set id 16777216 is not below 16777216, from where ids are not "
         "kept apart"},
        {"set id below 2^24", "braxel87", table("16777215,0,1,1\n16777215,1,2,2\n"), {"--sets", "id"}, 0,
         "16777215 0 1 1\n16777215 1 2 2\n"},
    };
    for (const Case& c : cases) {
        // Removes the data file of the case before, so that a successful case is compared with
        // what its own run wrote.
        fs::remove(path("IN.DAT"));
        write("in.csv", c.csv);
        std::vector<std::string> args = {"--build", c.build};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("in.csv");
        EXPECT_EQ(run(args), c.status) << c.what << ", " << c.build << ": " << err;
        if (c.status == 0) {
            EXPECT_EQ(read("IN.DAT"), c.expected) << c.what << ", " << c.build;
        } else {
            EXPECT_EQ(err, "braxel-import: " + c.expected + "\n") << c.what << ", " << c.build;
        }
    }
}

// Headings and values reach the terminal and the codebook with their control bytes
// escaped: an escape sequence in a CSV file must not act on the terminal that shows it.
TEST_F(ImportRun, ControlBytesOfTheFileAreShownEscaped)
{
    // A hexadecimal escape takes in all the hex digits that follow it, so the literal is split
    // after \x9B to keep the 2 of "2J" a character of its own. The two bytes C2 9B are a control
    // character in UTF-8; the single 9B in the last record is not valid UTF-8.
    const std::string csv = "id,case,\x1B[31mage,kind\n"
                            "1,0,30,\x1B]0;title\x07\n"
                            "2,1,41,caf\xC3\xA9\n"
                            "3,0,52,\xC2\x9B" "2J\n"
                            "4,1,33,x\x7F\x9B" "y\n";
    write("in.csv", csv);
    ASSERT_EQ(run({"--outcome", "case", "in.csv"}), 0) << err;
    std::string codebook = read("IN.TXT");
    // The terminal output and the codebook are held to the same rule.
    for (const std::string* shown : {&out, &codebook}) {
        for (char c : *shown) {
            // char may be signed, and a byte such as 0xC3 would then be negative and fail the
            // comparison with 0x20.
            unsigned char b = static_cast<unsigned char>(c);
            EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F)) << "byte " << int(b) << " in:\n" << *shown;
        }
        // The loop above lets bytes from 0x80 up pass, as accented letters need them, so the
        // two-byte control character has to be looked for separately.
        EXPECT_EQ(shown->find("\xC2\x9B"), std::string::npos) << *shown;
        // Coded in the order of their bytes; an accented letter (UTF-8) is kept as it is.
        EXPECT_NE(shown->find("KIND: 1 = \\x1B]0;title\\x07, 2 = caf\xC3\xA9, 3 = x\\x7F\\x9By, 4 = \\xC2\\x9B2J"),
                  std::string::npos)
            << *shown;
    }
    // The heading is shown escaped, while in the variable name the escape byte and the bracket
    // each become an underscore. __31MAGE has exactly eight characters, so nothing is cut off.
    EXPECT_NE(out.find("  \\x1B[31mage -> __31MAGE"), std::string::npos) << out;
    EXPECT_NE(codebook.find("\\x1B[31mage  (number)"), std::string::npos) << codebook;

    // Error messages quote values of the file too, so the same escaping is checked on the error
    // output.
    write("in.csv", "id,case,x,y\n1,\x1B[2J,1,1\n");
    EXPECT_EQ(run({"--outcome", "case", "in.csv"}), 1);
    EXPECT_EQ(err, "braxel-import: in.csv, line 2, column 2 (case): the outcome holds \\x1B[2J; only 0 and 1 are allowed; "
                   "or say which value is the case: --outcome case=VALUE\n");
}

// Text codes in the order of the leading numbers where every value has one: age bands
// and dose bands as published, "5-9" before "10-14"; the reference is code 1.
TEST_F(ImportRun, TextValuesAreCodedByTheirLeadingNumbers)
{
    struct Case {
        const char* what;
        std::vector<std::string> values;   // in the file's order
        std::string codes;
        // The codebook's own words for how the codes were ordered.
        const char* order;
    };
    // "10" and "10-14" share the leading number 10, and byte order then puts the shorter one
    // first. A single value without a leading number, "<5", sends the whole column back to byte
    // order, where "10+" comes before "5-9".
    const Case cases[] = {
        {"age bands", {"10-14", "75+", "5-9", "25-34"}, "X: 1 = 5-9, 2 = 10-14, 3 = 25-34, 4 = 75+",
         "by the number each value starts with"},
        {"doses", {"120+", "40-79", "0-39g/day", "80-119"}, "X: 1 = 0-39g/day, 2 = 40-79, 3 = 80-119, 4 = 120+",
         "by the number each value starts with"},
        {"decimals and a sign", {"2.5 mg", "10 mg", "0.5 mg", "-1 mg"}, "X: 1 = -1 mg, 2 = 0.5 mg, 3 = 2.5 mg, 4 = 10 mg",
         "by the number each value starts with"},
        {"one leading number twice", {"10-14", "9", "10"}, "X: 1 = 9, 2 = 10, 3 = 10-14", "by the number each value starts with"},
        {"one value without a number", {"10+", "5-9", "<5"}, "X: 1 = 10+, 2 = 5-9, 3 = <5", "in byte order"},
        {"words", {"past", "none", "present"}, "X: 1 = none, 2 = past, 3 = present", "in byte order"},
    };
    for (const Case& c : cases) {
        std::string csv = "id,case,x,y\n";
        for (const std::string& v : c.values) csv += "1,0," + v + ",1\n";
        write("in.csv", csv);
        ASSERT_EQ(run({"in.csv"}), 0) << c.what << ": " << err;
        // The line end behind the list makes sure that no further value follows the last expected
        // one.
        EXPECT_NE(out.find(c.codes + "\n"), std::string::npos) << c.what << ": " << out;
        EXPECT_NE(read("IN.TXT").find(c.codes + "\n"), std::string::npos) << c.what;
        EXPECT_NE(read("IN.TXT").find("(text, coded 1.." + std::to_string(c.values.size()) + " " + c.order + ", factor"),
                  std::string::npos)
            << c.what << ": " << read("IN.TXT");
    }
    // The data file holds the codes: 10-14 is 2, 75+ 4, 5-9 1, 25-34 3.
    write("in.csv", "id,case,x,y\n1,0,10-14,1\n2,0,75+,1\n3,1,5-9,1\n4,1,25-34,1\n");
    ASSERT_EQ(run({"in.csv"}), 0) << err;
    EXPECT_EQ(read("IN.DAT"), "1 0 2 1\n2 0 4 1\n3 1 1 1\n4 1 3 1\n");
}

// --levels sets the codes in the order given, so the first value becomes code 1, the reference.
// The list has to match the texts of the column exactly: none too many and none left out.
TEST_F(ImportRun, LevelsGiveTheOrderAndTheReference)
{
    const std::string csv = "id,case,smoking,y\n1,0,past,1\n2,1,present,1\n3,0,none,1\n4,1,,1\n";
    write("in.csv", csv);
    // The blank before none is dropped, so present is 1, none 2 and past 3. The empty cell of
    // record 4 is not a level and takes the code 9, which makes the fourth category in the
    // codebook.
    ASSERT_EQ(run({"--levels", "smoking=present, none,past", "in.csv"}), 0) << err;
    EXPECT_EQ(read("IN.DAT"), "1 0 3 1\n2 1 1 1\n3 0 2 1\n4 1 9 1\n");
    EXPECT_NE(out.find("SMOKING: 1 = present, 2 = none, 3 = past\n"), std::string::npos) << out;
    EXPECT_NE(read("IN.TXT").find("(text, coded 1..3 in the order of --levels, factor of 4 categories"), std::string::npos)
        << read("IN.TXT");
    // The variable name, in any case, names the column as well.
    ASSERT_EQ(run({"--levels=SMOKING=none,past,present", "in.csv"}), 0) << err;
    EXPECT_EQ(read("IN.DAT"), "1 0 2 1\n2 1 3 1\n3 0 1 1\n4 1 9 1\n");

    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 2 marks what the option text alone shows to be wrong, such as a value given twice.
    // Status 1 marks what takes the file to find out, such as a level without records. The last
    // case spells one column in two ways, and both must be seen as the same.
    const Case cases[] = {
        {"a value the data do not hold", {"--levels", "smoking=none,past,present,former"}, 1,
         "in.csv, line 1, column 3 (smoking): --levels gives former, which no record of SMOKING holds; a category "
         "without records cannot be fitted"},
        {"a missing-value marker", {"--levels", "smoking=none,past,present,NA"}, 1,
         "in.csv, line 1, column 3 (smoking): --levels gives NA, which marks a missing value; a category without "
         "records cannot be fitted"},
        {"a value of the data left out", {"--levels", "smoking=none,past"}, 1,
         "in.csv, line 3, column 3 (smoking): the value present is not in the --levels of SMOKING (none, past)"},
        {"a column of numbers", {"--levels", "y=1,2"}, 1,
         "in.csv, line 1, column 4 (y): --levels names Y, whose values are all numbers; only text values take levels"},
        {"no such column", {"--levels", "smoke=none,past,present"}, 1, "in.csv, line 1: --levels: no column is named smoke"},
        {"no list", {"--levels", "smoking"}, 2,
         "--levels takes COL=A,B,C (the first value is the reference), not 'smoking'"},
        {"a value twice", {"--levels", "smoking=none,past,none"}, 2, "--levels smoking=none,past,none: none is given twice"},
        {"an empty value", {"--levels", "smoking=none,,past"}, 2, "--levels smoking=none,,past: an empty value in the list"},
        {"the outcome", {"--outcome", "case", "--levels", "case=1,0"}, 2,
         "--levels case: the outcome and the matched sets take no levels"},
        {"one column twice", {"--levels", "smoking=none,past,present", "--levels", "SMOKING=past,none,present"}, 2,
         "--levels names SMOKING twice"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("in.csv");
        EXPECT_EQ(run(args), c.status) << c.what;
        // The hint about --help belongs to status 2 alone, so the expected ending depends on the
        // status.
        std::string tail = c.status == 2 ? "\nTry 'braxel-import --help'.\n" : "\n";
        EXPECT_EQ(err, "braxel-import: " + c.message + tail) << c.what;
        EXPECT_EQ(out, "") << c.what;
    }
}

// An outbreak's Y/N outcome: the value given is a case, every other one a control.
TEST_F(ImportRun, ATextOutcomeTakesItsCaseValue)
{
    write("in.csv", "id,ill,ate,y\n1,Y,yes,1\n2,N,no,1\n3,Y,no,1\n4,N,yes,1\n");
    // Y becomes 1 and N becomes 0. The column ate is an ordinary text factor with no = 1 and yes =
    // 2, so record 1 is written as "1 1 2 1".
    ASSERT_EQ(run({"--outcome", "ill=Y", "in.csv"}), 0) << err;
    EXPECT_EQ(read("IN.DAT"), "1 1 2 1\n2 0 1 1\n3 1 1 1\n4 0 2 1\n");
    EXPECT_NE(out.find("ILL: 1 = Y (case), 0 = N (control)\n"), std::string::npos) << out;
    EXPECT_NE(read("IN.TXT").find("ILL: 1 = Y (case), 0 = N (control)\n"), std::string::npos) << read("IN.TXT");
    EXPECT_NE(read("IN.TXT").find("ill  (outcome, 1 = Y)"), std::string::npos) << read("IN.TXT");
    // Taking N as the case value turns every outcome round and leaves the other columns as they
    // were. The variable name ILL finds the column ill, and the second equals sign begins the case
    // value.
    ASSERT_EQ(run({"--outcome=ILL=N", "in.csv"}), 0) << err;
    EXPECT_EQ(read("IN.DAT"), "1 0 2 1\n2 1 1 1\n3 0 1 1\n4 1 2 1\n");

    // A numeric outcome coded 1 and 2: the case value is matched as a number.
    write("num.csv", "id,status,x,y\n1,2,1,1\n2,1.0,1,1\n3,2.0,1,1\n");
    // 2.0 in the third record equals the case value 2 although the texts differ, and 1.0 becomes a
    // control.
    ASSERT_EQ(run({"--outcome", "status=2", "num.csv"}), 0) << err;
    EXPECT_EQ(read("NUM.DAT"), "1 1 1 1\n2 0 1 1\n3 1 1 1\n");

    struct Case {
        const char* what;
        std::string csv;
        std::string outcome;
        std::string message;
    };
    // With exactly two texts the message can offer both complete options. With three it can just
    // ask for a value, because it names the first offending one and not a pair. A missing outcome
    // stays an error even with a case value, and is not counted as a control.
    const Case cases[] = {
        {"two values, no case value", "id,ill,x,y\n1,N,1,1\n2,Y,1,1\n", "ill",
         "line 2, column 2 (ill): the outcome holds the two values N and Y; say which is the case: --outcome ill=Y "
         "(or --outcome ill=N)"},
        {"three values", "id,ill,x,y\n1,N,1,1\n2,Y,1,1\n3,maybe,1,1\n", "ill",
         "line 2, column 2 (ill): the outcome holds N; only 0 and 1 are allowed; or say which value is the case: "
         "--outcome ill=VALUE"},
        {"a case value no record holds", "id,ill,x,y\n1,N,1,1\n2,Y,1,1\n", "ill=yes",
         "line 1, column 2 (ill): no record has the case value yes (the outcome holds N, Y)"},
        {"a missing outcome", "id,ill,x,y\n1,N,1,1\n2,,1,1\n", "ill=Y",
         "line 3, column 2 (ill): the outcome is missing; every record needs 0 or 1"},
    };
    for (const Case& c : cases) {
        write("in.csv", c.csv);
        EXPECT_EQ(run({"--outcome", c.outcome, "in.csv"}), 1) << c.what;
        EXPECT_EQ(err, "braxel-import: in.csv, " + c.message + "\n") << c.what;
    }
    // An equals sign with nothing after it is a mistake of the command line, so it gives status 2
    // without a position in the file.
    EXPECT_EQ(run({"--outcome", "ill=", "in.csv"}), 2);
    EXPECT_EQ(err, "braxel-import: --outcome ill=: no case value after '='\nTry 'braxel-import --help'.\n");
}

// An identifier of many text values is left out; the names of the columns that stay,
// and every message, are those of the whole file.
TEST_F(ImportRun, DropAndKeepChooseTheColumns)
{
    std::string csv = "Patient Id,case,age,sex,bp\n";
    // Twelve patients with different ids: the outcome is 1 for odd i, the sex is m for multiples
    // of 3 and f otherwise, and the blood pressure of patient 5 is missing.
    for (int i = 1; i <= 12; ++i)
        csv += "P" + std::to_string(i) + "," + std::to_string(i % 2) + "," + std::to_string(30 + i) + "," +
               (i % 3 ? "f" : "m") + "," + (i == 5 ? "" : std::to_string(120 + i)) + "\n";
    write("in.csv", csv);
    EXPECT_EQ(run({"in.csv"}), 1);
    EXPECT_EQ(err, "braxel-import: in.csv, line 11, column 1 (Patient Id): a text column may hold at most 9 distinct "
                   "values; this is the 10th (P10); leave the column out with --drop PATIENT_ (an identifier, say) or "
                   "write it as numbers\n");

    // The id column is gone. f is 1 and m is 2, so record 3 is "1 33 2 123". The largest blood
    // pressure is 132, so the missing one of record 5 becomes 999.
    const std::string data = "1 31 1 121\n0 32 1 122\n1 33 2 123\n0 34 1 124\n1 35 1 999\n0 36 2 126\n"
                             "1 37 1 127\n0 38 1 128\n1 39 2 129\n0 40 1 130\n1 41 1 131\n0 42 2 132\n";
    // The same four columns are chosen in four ways: by the heading, by the heading in another
    // case, by the variable name, and by listing what stays.
    const std::vector<std::string> ways[] = {
        {"--drop", "Patient Id"}, {"--drop", "patient id"}, {"--drop=PATIENT_"}, {"--keep", "case,AGE,sex,bp"}};
    for (const std::vector<std::string>& way : ways) {
        std::vector<std::string> args = way;
        for (const char* a : {"--outcome", "case", "in.csv"}) args.push_back(a);
        ASSERT_EQ(run(args), 0) << way[0] << ": " << err;
        EXPECT_EQ(read("IN.DAT"), data) << way[0];
        EXPECT_NE(out.find("Left out: Patient Id\n"), std::string::npos) << out;
        EXPECT_NE(out.find("IN: 12 records, 4 variables, 1 factor, 1 missing values"), std::string::npos) << out;
        // The variables are numbered after the choice, so CASE is variable 1 although it is the
        // second column of the file.
        EXPECT_NE(read("IN.TXT").find("   1  CASE      case  (outcome)\n"), std::string::npos) << read("IN.TXT");
        EXPECT_EQ(read("IN.DIC").size(), dictionaryBytes(4));
    }

    struct Case {
        const char* what;
        std::string csv;
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Columns in messages keep their place in the file. A dropped column is not checked for its
    // values either: the texts a and b in id do no harm. A column that another option needs cannot
    // be left out, and at least four must stay.
    const Case cases[] = {
        // Column 5 of the file, the 4th kept.
        {"a fault after a dropped column", "id,case,x,y,z\na,0,1,1,1\nb,0,1,1,1e39\n", {"--drop", "id"}, 1,
         "in.csv, line 3, column 5 (z): the value 1e39 is beyond the range of braxel87"},
        {"a name no column has", table("1,0,1,1\n"), {"--drop", "idd"}, 1, "in.csv, line 1: --drop: no column is named idd"},
        {"the outcome dropped", "id,case,x,y,z\n1,0,1,1,1\n", {"--drop", "case", "--outcome", "case"}, 1,
         "in.csv, line 1: --outcome names case, which --drop leaves out"},
        {"the sets not kept", "id,case,x,y,z\n1,0,1,1,1\n", {"--keep", "case,x,y,z", "--sets", "id"}, 1,
         "in.csv, line 1: --sets names id, which --keep leaves out"},
        {"too few left", table("1,0,1,1\n"), {"--drop", "y"}, 1,
         "in.csv, line 1: 3 columns are fewer than the 4 variables braxel needs (after --drop or --keep)"},
        {"both", table("1,0,1,1\n"), {"--drop", "x", "--keep", "y"}, 2, "give --drop or --keep, not both"},
        {"an empty name", table("1,0,1,1\n"), {"--drop", "x,"}, 2, "--drop x,: an empty column name in the list"},
    };
    // The successful runs above left a data file, which would make the check for its absence fail
    // in the first case.
    fs::remove(path("IN.DAT"));
    for (const Case& c : cases) {
        write("in.csv", c.csv);
        std::vector<std::string> args = c.args;
        args.push_back("in.csv");
        EXPECT_EQ(run(args), c.status) << c.what;
        std::string tail = c.status == 2 ? "\nTry 'braxel-import --help'.\n" : "\n";
        EXPECT_EQ(err, "braxel-import: " + c.message + tail) << c.what;
        EXPECT_FALSE(fs::exists(path("IN.DAT"))) << c.what;
    }
}
