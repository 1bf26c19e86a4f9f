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
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "/braxel-import-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return dir + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const { return readWholeFile(path(name)); }

    // Runs braxel-import with args (file names relative to the folder); out and err
    // keep what it wrote.
    int run(std::vector<std::string> args)
    {
        args.insert(args.begin(), "braxel-import");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        std::FILE* o = std::tmpfile();
        std::FILE* e = std::tmpfile();
        std::string here = fs::current_path();
        fs::current_path(dir);
        int status = runImport(int(argv.size()), argv.data(), o, e);
        fs::current_path(here);
        out = contents(o);
        err = contents(e);
        return status;
    }
    static std::string contents(std::FILE* f)
    {
        std::string text;
        std::rewind(f);
        int c;
        while ((c = std::fgetc(f)) != EOF) text += char(c);
        std::fclose(f);
        return text;
    }

    std::string dir, out, err;
};

// A table of four columns with a header, given its records.
std::string table(const std::string& records) { return "id,case,x,y\n" + records; }

}  // namespace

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
        ASSERT_TRUE(readCsv(c.text, c.separator, 100, rows, count, error)) << c.what << ": " << error.message;
        ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
        EXPECT_EQ(count, long(c.rows.size())) << c.what;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].fields, c.rows[r]) << c.what << ", row " << r + 1;
            EXPECT_EQ(rows[r].line, c.lines[r]) << c.what << ", row " << r + 1;
        }
    }
}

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

TEST(CsvReader, FindsTheSeparatorOfTheFirstLine)
{
    const std::pair<std::string, char> cases[] = {
        {"a,b,c\n", ','},         {"a;b;c\n1,5;2,5;3\n", ';'}, {"a\tb\tc\n", '\t'},
        {"\"a;b\",c\n", ','},     {"single\n", ','},           {"a;b,c;d\n", ';'},
    };
    for (const auto& [text, separator] : cases) EXPECT_EQ(detectSeparator(text), separator) << text;
}

TEST(VariableNames, UpperCaseEightCharactersUniqueWithTails)
{
    struct Case {
        std::vector<std::string> headings;
        std::vector<std::string> names;
    };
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

TEST(AllNinesCodes, TheSmallestAboveTheLargestValueAtEveryWidth)
{
    const std::pair<double, double> cases[] = {
        {-5, 9},          {0, 9},           {8.99, 9},        {9, 99},           {9.5, 99},
        {98, 99},         {99, 999},        {998.5, 999},     {9998, 9999},      {9999, 99999},
        {99998, 99999},   {999998, 999999}, {999999, 9999999}, {9999998, 9999999}, {9999999, 0},
        {1e9, 0},
    };
    for (auto [largest, code] : cases) EXPECT_EQ(allNinesCodeAbove(largest), code) << largest;
}

TEST_F(ImportRun, TextColumnsMissingValuesAndTheDictionary)
{
    write("study.csv",
          "\xEF\xBB\xBF\"Subject Id\",case,sex,weight kg,set\r\n"
          "1,1,male,70.5,a\r\n"
          "2,0,female,,a\r\n"
          "3,0,\"female\",NA,b\r\n"
          "4,1,,82,b\r\n");
    ASSERT_EQ(run({"--outcome", "case", "--sets", "set", "--title", "my study", "study.csv"}), 0) << err;
    EXPECT_EQ(read("STUDY.DAT"), "1 1 2 70.5 1\n2 0 1 99 1\n3 0 1 99 2\n4 1 9 82 2\n");
    EXPECT_NE(out.find("  Subject Id -> SUBJECT_\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  weight kg -> WEIGHT_K\n"), std::string::npos) << out;
    EXPECT_NE(out.find("SEX: 1 = female, 2 = male\n"), std::string::npos) << out;
    EXPECT_NE(out.find("SEX: 1 missing value, code 9\n"), std::string::npos) << out;
    EXPECT_NE(out.find("WEIGHT_K: 2 missing values, code 99\n"), std::string::npos) << out;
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
    ASSERT_EQ(dic.size(), dictionaryBytes(5));
    std::string refusal;
    ASSERT_EQ(decodeDictionary(std::vector<std::uint8_t>(dic.begin(), dic.end()), refusal), dictionaryRead) << refusal;
    const char* names[] = {"", "SUBJECT_", "CASE", "SEX", "WEIGHT_K", "SET"};
    for (int v = 1; v <= 5; ++v) EXPECT_EQ(state.variableNames[v], names[v]);
    EXPECT_EQ(state.outcomeVariable, 2);
    EXPECT_EQ(state.matchedSetVariable, 5);
    EXPECT_EQ(state.title, "my study");   // as given: the 80-column reports write it in capitals
    // Two values and the missing code on top: three categories, and the sweep of
    // all-nines codes takes the top one away again.
    EXPECT_EQ(state.categoryCount[3], 3);
    EXPECT_EQ(state.codingScheme[3], 1);
    EXPECT_EQ(toDouble(state.cutpoints[1][3]), 1.5);
    EXPECT_EQ(toDouble(state.cutpoints[2][3]), 2.5);
    EXPECT_EQ(state.categoryCount[4], 0);
}

TEST_F(ImportRun, SeparatorsHeaderAndMarkers)
{
    struct Case {
        const char* what;
        std::string csv;
        std::vector<std::string> options;
        std::string data;
    };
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
        write("in.csv", c.csv);
        std::vector<std::string> args = c.options;
        args.push_back("in.csv");
        ASSERT_EQ(run(args), 0) << c.what << ": " << err;
        EXPECT_EQ(read("IN.DAT"), c.data) << c.what;
    }
}

TEST_F(ImportRun, EveryValueReadsBackAsTheSameCell)
{
    const char* values[] = {"0.1", "3.14159265358979", "1e-7", "123456789", "-2.5e10", "16777217", "0.3"};
    std::string csv = "a,b,c,d\n";
    for (const char* v : values) csv += std::string(v) + "," + v + ",1,1\n";
    write("v.csv", csv);
    ASSERT_EQ(run({"v.csv"}), 0) << err;
    std::string data = read("V.DAT");
    std::size_t at = 0;
    for (const char* v : values) {
        std::size_t blank = data.find(' ', at);
        double original, written;
        ASSERT_EQ(convertDataValue(v, original), valueNumber);
        ASSERT_EQ(convertDataValue(data.substr(at, blank - at), written), valueNumber);
        EXPECT_EQ(toDouble(Cell(written)), toDouble(Cell(original))) << v;
        EXPECT_EQ(written, original) << v;
        at = data.find('\n', at) + 1;
    }
}

TEST_F(ImportRun, ErrorsNameTheFileLineAndColumn)
{
    std::string tenLevels = "id,case,x,y\n";
    for (int i = 0; i < 10; ++i) tenLevels += std::to_string(i) + ",0,level" + std::to_string(i) + ",1\n";
    struct Case {
        const char* what;
        std::string csv;
        std::vector<std::string> options;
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
         "in.csv, line 11, column 3 (x): a text column may hold at most 9 distinct values; this is the 10th (level9)"},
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
        EXPECT_FALSE(fs::exists(path("IN.DAT"))) << c.what;
        EXPECT_EQ(out, "") << c.what;
    }
}

TEST_F(ImportRun, SetIdsAreKeptOrNumberedInOrderOfFirstAppearance)
{
    // Interleaved sets: the records stay in the file's order; the program sorts them.
    write("n.csv", table("7,1,1,1\n3,0,1,1\n7,0,1,1\n0,1,1,1\n"));
    ASSERT_EQ(run({"--sets", "id", "n.csv"}), 0) << err;
    EXPECT_EQ(read("N.DAT"), "7 1 1 1\n3 0 1 1\n7 0 1 1\n0 1 1 1\n");
    EXPECT_NE(out.find(", 3 sets (for braxel87)"), std::string::npos) << out;

    // Text ids, more than nine of them: numbered, not a factor.
    std::string csv = "id,case,x,y\n";
    const char* ids[] = {"k", "b", "k", "z", "a", "c", "d", "e", "f", "g", "h", "b"};
    for (const char* id : ids) csv += std::string(id) + ",0,1,1\n";
    write("t.csv", csv);
    ASSERT_EQ(run({"--sets", "ID", "t.csv"}), 0) << err;
    std::string first;
    for (std::size_t at = 0; at < read("T.DAT").size(); at = read("T.DAT").find('\n', at) + 1)
        first += read("T.DAT").substr(at, read("T.DAT").find(' ', at) - at) + " ";
    EXPECT_EQ(first, "1 2 1 3 4 5 6 7 8 9 10 2 ");
    EXPECT_NE(read("T.TXT").find("ID: 1 = k\nID: 2 = b\nID: 3 = z\n"), std::string::npos) << read("T.TXT");
    EXPECT_NE(out.find(", 0 factors, 0 missing values, 10 sets"), std::string::npos) << out;
}

TEST_F(ImportRun, LimitsOfTheTargetBuildAreCheckedFirst)
{
    std::string wide;
    for (int c = 1; c <= 151; ++c) wide += (c > 1 ? "," : "") + std::string("c") + std::to_string(c);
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
    EXPECT_EQ(run({"tall.csv"}), 0) << err;   // braxel87 holds 16000
}

TEST_F(ImportRun, AFailedRunLeavesEarlierOutputAsItWas)
{
    write("OLD.DAT", "old data\n");
    write("OLD.DIC", "old dictionary");
    write("OLD.TXT", "old codes");
    write("bad.csv", table("1,5,1,1\n"));
    EXPECT_EQ(run({"--outcome", "case", "bad.csv", "OLD"}), 1);
    // A folder where the codebook should go is found before anything is written.
    write("good.csv", table("1,1,1,1\n"));
    fs::remove(path("OLD.TXT"));
    fs::create_directory(path("OLD.TXT"));
    EXPECT_EQ(run({"good.csv", "OLD"}), 1);
    EXPECT_EQ(err, "braxel-import: OLD.TXT: is not a plain file; nothing was written\n");
    EXPECT_EQ(read("OLD.DAT"), "old data\n");
    EXPECT_EQ(read("OLD.DIC"), "old dictionary");
    // No temporary file is left behind.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir)) entries += e.path().filename().string().rfind("OLD", 0) == 0;
    EXPECT_EQ(entries, 3);
}

TEST_F(ImportRun, InputAndOutputThatCannotBeUsed)
{
    write("ok.csv", table("1,1,1,1\n"));
    fs::create_directory(path("folder.csv"));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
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

TEST_F(ImportRun, WrongCommandLinesAndHelp)
{
    write("ok.csv", table("1,1,1,1\n"));
    struct Case {
        std::vector<std::string> args;
        std::string first;
    };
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
    EXPECT_EQ(out.rfind("usage: braxel-import [options] INPUT.csv [NAME]\n", 0), 0u) << out;
    EXPECT_EQ(err, "");
}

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
    const std::string csv = "id,case,\x1B[31mage,kind\n"
                            "1,0,30,\x1B]0;title\x07\n"
                            "2,1,41,caf\xC3\xA9\n"
                            "3,0,52,\xC2\x9B" "2J\n"
                            "4,1,33,x\x7F\x9B" "y\n";
    write("in.csv", csv);
    ASSERT_EQ(run({"--outcome", "case", "in.csv"}), 0) << err;
    std::string codebook = read("IN.TXT");
    for (const std::string* shown : {&out, &codebook}) {
        for (char c : *shown) {
            unsigned char b = static_cast<unsigned char>(c);
            EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F)) << "byte " << int(b) << " in:\n" << *shown;
        }
        EXPECT_EQ(shown->find("\xC2\x9B"), std::string::npos) << *shown;
        // Coded in the order of their bytes; an accented letter (UTF-8) is kept as it is.
        EXPECT_NE(shown->find("KIND: 1 = \\x1B]0;title\\x07, 2 = caf\xC3\xA9, 3 = x\\x7F\\x9By, 4 = \\xC2\\x9B2J"),
                  std::string::npos)
            << *shown;
    }
    EXPECT_NE(out.find("  \\x1B[31mage -> __31MAGE"), std::string::npos) << out;
    EXPECT_NE(codebook.find("\\x1B[31mage  (number)"), std::string::npos) << codebook;

    write("in.csv", "id,case,x,y\n1,\x1B[2J,1,1\n");
    EXPECT_EQ(run({"--outcome", "case", "in.csv"}), 1);
    EXPECT_EQ(err, "braxel-import: in.csv, line 2, column 2 (case): the outcome holds \\x1B[2J; only 0 and 1 are allowed\n");
}
