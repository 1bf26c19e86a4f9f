// The data file read in parts on several threads against the serial reader: the same
// records, bit for bit, the same screen, and for bad data the same stop naming the same
// record. Small files are made to take the parted reading (fromBytes 0) and cut into
// chunks of a few bytes, so that values, records and the byte-order mark meet the cuts;
// each in counted parts (threads 8) and in one pass (threads 1).
#include <cstring>
#include <random>

#include "core/datamatrix.h"
#include "dataset/fixture.h"

using namespace datasettest;

namespace {

constexpr PartedLoading serialOnly = {INT64_MAX, std::size_t(8) << 20, 0};

struct Loaded {
    int records = 0;
    std::vector<unsigned char> cells;   // rows 1..capacity, cells 1..variableCount, as bytes
    std::vector<std::string> screen;
};

class PartedLoadingTest : public DatasetTest {
protected:
    void TearDown() override
    {
        partedLoading = saved;
        DatasetTest::TearDown();
    }
    // Loads text as a file of `variables` variables into rows of the given capacity.
    Loaded load(const std::string& text, int variables, int capacity, PartedLoading how)
    {
        makeRows(variables, capacity);
        writeFile(dir / "data.txt", text);
        state.dataFileName = (dir / "data.txt").string();
        resetConsoleForTest();
        gotoXY(1, 10);
        partedLoading = how;
        loadRecords();
        Loaded out;
        out.records = state.recordCount;
        for (int r = 1; r <= capacity; ++r) {
            const unsigned char* row = reinterpret_cast<const unsigned char*>(&state.rows[r][1]);
            out.cells.insert(out.cells.end(), row, row + state.rowBytes);
        }
        for (int row = 1; row <= screen.rows; ++row) out.screen.push_back(screenRowText(row));
        return out;
    }
    PartedLoading saved = partedLoading;
};

// Random numerals of every form the format takes: signs, leading and trailing points,
// up to 25 digits, exponents of either sign, within every build's range (below 1e35).
std::string randomNumeral(std::mt19937_64& rng)
{
    std::string t;
    int sign = int(rng() % 4);
    if (sign == 1) t += '-';
    if (sign == 2) t += '+';
    int whole = int(rng() % 16), fraction = int(rng() % 10);
    if (whole == 0 && sign != 0) whole = 1;   // "-.5" is no number
    for (int i = 0; i < whole; ++i) t += char('0' + rng() % 10);
    if (fraction > 0 || rng() % 5 == 0) t += '.';
    for (int i = 0; i < fraction; ++i) t += char('0' + rng() % 10);
    if (whole == 0 && fraction == 0 && t.empty()) t = "0";
    if (t.back() != '.' && rng() % 4 == 0) t += std::string(rng() % 2 ? "e" : "E") + std::to_string(int(rng() % 40) - 20);
    return t;
}

TEST_F(PartedLoadingTest, SameRecordsAndScreenAsTheSerialReader)
{
    std::mt19937_64 rng(18);
    std::string numerals;
    const char* separators[] = {" ", "\n", "\r\n", ",", "  ", " \n"};
    for (int i = 0; i < 3000; ++i) numerals += randomNumeral(rng) + separators[rng() % 6];
    struct Case {
        const char* name;
        std::string text;
        int variables;
    };
    const Case cases[] = {
        {"random numerals", numerals, 7},
        {"records across lines, lines of several records", "1 2\n3 4 5 6\n7\n8 9 10 11 12\n", 4},
        {"commas end values", "1,2,3\n4,5,6,\n7,8", 3},
        {"points completed", ".5 7. . 1 -7. 0.25\n", 3},
        {"negative zero and long numerals", "-0 123456789012345678 1.25e-300 -0.000 99999999999999999999 2\n", 3},
        {"an incomplete last record", "1 2 3\n4 5 6\n7 8\n", 3},
        {"the last value without a line end", "1 2 3\n4 5 61", 3},
        {"a byte-order mark", "\xEF\xBB\xBF" "1 2 3\n4 5 6\n", 3},
        {"the end-of-file mark", "1 2 3\n4 5 6\n\x1A" "7 8 9\n", 3},
        {"the end-of-file mark right after a value", "1 2 3\n4 5 6\x1A 7 8 9\n", 3},
        {"blanks only", "   \n\r\n  ", 3},
        {"empty", "", 3},
    };
    for (const Case& c : cases) {
        Loaded serial = load(c.text, c.variables, 600, serialOnly);
        for (std::size_t chunk : {std::size_t(2), std::size_t(5), std::size_t(64), std::size_t(8) << 20})
            for (int threads : {1, 8}) {
                Loaded parted = load(c.text, c.variables, 600, {0, chunk, threads});
                EXPECT_EQ(parted.records, serial.records) << c.name << ", chunks of " << chunk << ", threads " << threads;
                EXPECT_TRUE(parted.cells == serial.cells) << c.name << ", chunks of " << chunk << ", threads " << threads;
                EXPECT_EQ(parted.screen, serial.screen) << c.name << ", chunks of " << chunk << ", threads " << threads;
            }
    }
}

TEST_F(PartedLoadingTest, FileAboveTheThresholdAsTheProgramReadsIt)
{
    // 8000 records of 10 numerals of up to 17 characters, about 1.2 MB: read in parts by
    // every program at its own settings, on every thread and in one pass.
    std::mt19937_64 rng(7);
    std::string text;
    for (int r = 1; r <= 8000; ++r)
        for (int v = 1; v <= 10; ++v) text += randomNumeral(rng) + (v == 10 ? "\n" : " ");
    ASSERT_GT(std::int64_t(text.size()), partedLoading.fromBytes);
    Loaded serial = load(text, 10, 8000, serialOnly);
    ASSERT_EQ(serial.records, 8000);
    for (int threads : {0, 1}) {
        PartedLoading how = saved;
        how.threads = threads;
        Loaded parted = load(text, 10, 8000, how);
        EXPECT_EQ(parted.records, serial.records) << "threads " << threads;
        EXPECT_TRUE(parted.cells == serial.cells) << "threads " << threads;
        EXPECT_EQ(parted.screen, serial.screen) << "threads " << threads;
    }
}

TEST_F(PartedLoadingTest, DataMatrixOfTheProgram)
{
    // The matrix allocateDataMatrix sets aside (braxel-large: its block reserved by the
    // loader) gets the same records either way.
    std::string text;
    for (int r = 1; r <= 500; ++r) text += std::to_string(r) + " " + std::to_string(r % 2) + " " + std::to_string(r * 0.125) + "\n";
    writeFile(dir / "data.txt", text);
    state.dataFileName = (dir / "data.txt").string();
    std::vector<double> values[2];
    for (int way = 0; way < 2; ++way) {
        freeRows();
        state.variableCount = 3;
        allocateDataMatrix();
        partedLoading = way == 0 ? serialOnly : PartedLoading{0, 100, 0};
        gotoXY(1, 10);
        loadRecords();
        ASSERT_EQ(state.recordCount, 500) << way;
        for (int r = 1; r <= 500; ++r)
            for (int v = 1; v <= 3; ++v) values[way].push_back(value(r, v));
        // braxel-large keeps its rows in one block, row after row.
        if (largeBuild) {
            EXPECT_EQ(state.rows[500] - state.rows[1], 499 * 4) << way;
        }
        freeDataMatrix();
    }
    EXPECT_EQ(values[0], values[1]);
    EXPECT_EQ(values[1][3 * 499 + 2], 62.5);
}

struct BadDataCase {
    const char* name;
    std::string text;
    int capacity;
    const char* message;   // a POSIX extended regular expression over the screen's text
};

class PartedLoadingDeathTest : public PartedLoadingTest, public testing::WithParamInterface<BadDataCase> {};

// Each stop is the serial reader's, with the record it names, whatever the chunks.
TEST_P(PartedLoadingDeathTest, StopsAsTheSerialReader)
{
    // The reading threads do not survive a fork: the child starts afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const BadDataCase& c = GetParam();
    for (std::size_t chunk : {std::size_t(4), std::size_t(8) << 20})
        for (int threads : {1, 8}) {
            makeRows(3, c.capacity);
            writeFile(dir / "data.txt", c.text);
            state.dataFileName = (dir / "data.txt").string();
            gotoXY(1, 10);
            partedLoading = {0, chunk, threads};
            EXPECT_EXIT(loadRecords(), testing::ExitedWithCode(1), c.message)
                << c.name << ", chunks of " << chunk << ", threads " << threads;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Stops, PartedLoadingDeathTest,
    testing::Values(
        BadDataCase{"LetterInFifthRecord", "1 2 3\n4 5 6\n7 8 9\n1 2 3\n4 x 6\n", 10,
                    "Record# +4\n(.*\n)*Error detected in reading file\\.\nOnly numeric data\\.\nRecord # 5  Variable # 2\n"},
        BadDataCase{"EmptyValueBetweenCommas", "1,2,3,4,,6\n", 10, "Only numeric data\\.\nRecord # 2  Variable # 2"},
        BadDataCase{"CommaOpeningTheFile", ",1 2 3\n", 10, "Only numeric data\\.\nRecord # 1  Variable # 1"},
        BadDataCase{"TokenOf300Digits", "1 2 3\n" + std::string(300, '7') + " 2 3\n", 10,
                    "Only numeric data\\.\nRecord # 2  Variable # 1"},
        BadDataCase{"BeyondCellRange", largeBuild ? "1 2 3 4 1e309 6\n" : "1 2 3 4 1e39 6\n", 10,
                    "Value beyond the range of the program\\.\nRecord # 2  Variable # 2"},
        BadDataCase{"MoreRecordsThanCapacity", "1 2 3\n4 5 6\n7 8 9\n", 2,
                    "Record# +2\n(.*\n)*PROGRAM ABORTED - ADDITIONAL MEMORY REQUIRED\\.\n"}),
    [](const testing::TestParamInfo<BadDataCase>& info) { return std::string(info.param.name); });

}  // namespace
