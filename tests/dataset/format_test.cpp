// The data file format and the loading screen: one line per case, read through the
// real file reader into the data matrix.
#include <cstdlib>
#include <cstring>
#include <random>

#include "dataset/fixture.h"

using namespace datasettest;

namespace {

struct FormatCase {
    const char* name;
    std::string text;                          // the file's bytes
    int variables;
    std::vector<std::vector<double>> records;  // expected records, in order
};

class FormatTest : public DatasetTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, ReadsRecords)
{
    const FormatCase& c = GetParam();
    makeRows(c.variables, 10);
    writeFile(dir / "data.txt", c.text);
    state.dataFileName = (dir / "data.txt").string();
    gotoXY(1, 10);
    loadRecords();
    ASSERT_EQ(state.recordCount, c.records.size()) << c.name;
    for (std::size_t r = 0; r < c.records.size(); ++r)
        for (int v = 1; v <= c.variables; ++v)
            EXPECT_EQ(value(int(r + 1), v), roundToCell(c.records[r][std::size_t(v - 1)]))
                << c.name << ": record " << r + 1 << " variable " << v;
    EXPECT_EQ(screenRowText(10), std::to_string(c.records.size()) + " records read") << c.name;
}

const std::string sub(1, char(26));

INSTANTIATE_TEST_SUITE_P(
    Format, FormatTest,
    testing::Values(
        FormatCase{"PointCompletions", "1 0 .5\n2 1 7.\n", 3, {{1, 0, 0.5}, {2, 1, 7}}},
        FormatCase{"LonePointIsZero", ". 1 2\n", 3, {{0, 1, 2}}},
        FormatCase{"CommaEndsValue", "1,0,2\n3,4,5\n", 3, {{1, 0, 2}, {3, 4, 5}}},
        FormatCase{"CommaAfterBlankEndsPreviousValueOnly", "1 2, 3\n", 3, {{1, 2, 3}}},
        FormatCase{"BlanksAndLineEndsAreSkipped", "  \r\n 1 \r\n\r\n 2 \n  3\r\n", 3, {{1, 2, 3}}},
        FormatCase{"RecordAcrossLines", "1\r\n2\r\n3\r\n4 5\n6\n", 3, {{1, 2, 3}, {4, 5, 6}}},
        FormatCase{"SeveralRecordsOnOneLine", "1 2 3 4 5 6\n", 3, {{1, 2, 3}, {4, 5, 6}}},
        FormatCase{"ValuesLeftOverAreIgnored", "1 2 3 4 5 6 7\n", 3, {{1, 2, 3}, {4, 5, 6}}},
        FormatCase{"EndOfFileMarkEndsData", "1 2 3\n" + sub + "4 5 6\n", 3, {{1, 2, 3}}},
        FormatCase{"MarkInsideValueEndsIt", "1 2 34" + sub + "x", 3, {{1, 2, 34}}},
        FormatCase{"LastValueAtEndOfFileIsWhole", "1 2 34", 3, {{1, 2, 34}}},
        FormatCase{"OneCharacterValueAtEndOfFile", "1 2 3", 3, {{1, 2, 3}}},
        FormatCase{"SignsAndExponents", "+4.25E-1 -3 1e2 -0.5e+1\n", 4, {{0.425, -3, 100, -5}}},
        FormatCase{"TinyValueIsZero", "1e-400 1 2\n", 3, {{0, 1, 2}}},
        FormatCase{"EmptyFile", "", 3, {}},
        // A UTF-8 byte-order mark ahead of the data is skipped; elsewhere it is no number.
        FormatCase{"ByteOrderMarkIsSkipped", "\xEF\xBB\xBF" "1 2 3\r\n4 5 6\r\n", 3, {{1, 2, 3}, {4, 5, 6}}},
        FormatCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", 3, {}},
        FormatCase{"ByteOrderMarkBeforeABlank", "\xEF\xBB\xBF 7 8 9\n", 3, {{7, 8, 9}}},
        // The read buffer holds 8192 bytes: a value split by a refill, and the end-of-file
        // mark as the first byte after a full buffer.
        FormatCase{"ValueAcrossBufferRefill", std::string(8190, ' ') + "1234 5 6\n", 3, {{1234, 5, 6}}},
        FormatCase{"MarkAfterFullBuffer", "1 2 3" + std::string(8187, ' ') + sub + "4 5 6\n", 3, {{1, 2, 3}}}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST_F(DatasetTest, CounterShowsLastRecordAtColumn72OfRow1)
{
    // The counter is redrawn every few hundred records: the last count shows all the same.
    for (int records : {12, 600}) {
        resetConsoleForTest();
        makeRows(3, 1000);
        std::string text;
        for (int r = 1; r <= records; ++r) text += std::to_string(r) + " 0 1\n";
        text += "13 0";   // an incomplete last record
        writeFile(dir / "data.txt", text);
        state.dataFileName = (dir / "data.txt").string();
        gotoXY(1, 7);
        loadRecords();
        // "Record# " and the count right-aligned in columns 72..76 (67..76 in braxel-large).
        char counter[32];
        std::snprintf(counter, sizeof counter, "Record# %*d", recordCounterDigits, records);
        EXPECT_EQ(screenRowText(1).substr(std::size_t(76 - recordCounterDigits - 8)), counter) << records;
        EXPECT_EQ(screenRowText(1).size(), 76u);
        EXPECT_EQ(screenRowText(7), std::to_string(records) + " records read") << records;
        EXPECT_EQ(whereY(), 8);
        EXPECT_EQ(whereX(), 1);
    }
}

TEST_F(DatasetTest, ValueIsRoundedToCell)
{
    makeRows(4, 2);
    writeFile(dir / "data.txt", "0.1 16777217 123456.789 -2.5\n");
    state.dataFileName = (dir / "data.txt").string();
    loadRecords();
    EXPECT_EQ(value(1, 1), roundToCell(0.1));
    // 2^24 + 1 needs 25 significant bits: a float keeps 24, a Real48 40.
    EXPECT_EQ(value(1, 2), softBuild || largeBuild ? 16777217.0 : 16777216.0);
    EXPECT_EQ(value(1, 3), roundToCell(123456.789));
    EXPECT_EQ(value(1, 4), -2.5);
}

// Values are converted where they lie in the read buffer, or gathered when a refill cuts
// them: every stored cell must be the one the whole numeral converts to (byte for byte,
// the sign of zero included) and agree with strtod. Numerals of every length, with
// leading zeros, points and exponents; several megabytes, so that hundreds of them are
// cut by refills.
TEST_F(DatasetTest, ValuesReadInPlaceEqualWholeNumeralConversion)
{
    std::mt19937_64 rng(2024);
    auto digits = [&](int n) {
        std::string d;
        for (int i = 0; i < n; ++i) d += char('0' + rng() % 10);
        return d;
    };
    const char* separators[] = {" ", "\n", "\r\n", ",", " \r\n  "};
    constexpr int variables = 7;
    constexpr int records = 30000;
    std::vector<std::string> numerals;
    std::string text;
    for (int n = 0; n < variables * records; ++n) {
        int whole = int(rng() % 26), fraction = int(rng() % 27) - 1;   // -1: no point
        std::string t = whole > 0 && rng() % 4 == 0 ? std::string(1, "+-"[rng() % 2]) : std::string();
        t += digits(whole);
        if (fraction >= 0) t += "." + digits(fraction);
        if (whole + fraction <= 0) t += "0";
        if (fraction != 0 && rng() % 3 == 0) {   // "7.e3" is not a number
            // Below 1e37 in size (within every Cell), down to far below the smallest.
            int e = int(rng() % 398) - 360 - whole;
            t += std::string(1, "eE"[rng() % 2]) + (e < 0 ? "-" : rng() % 2 ? "+" : "") + std::to_string(std::abs(e));
        }
        numerals.push_back(t);
        text += t + separators[rng() % 5];
    }
    makeRows(variables, records);
    writeFile(dir / "data.txt", text);
    state.dataFileName = (dir / "data.txt").string();
    loadRecords();
    ASSERT_EQ(state.recordCount, records);
    for (int n = 0; n < variables * records; ++n) {
        const std::string& t = numerals[std::size_t(n)];
        double whole = 0;
        ASSERT_EQ(convertDataValue(t, whole), valueNumber) << t;
        Cell expected(whole);
        const Cell& got = state.rows[n / variables + 1][n % variables + 1];
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof(Cell)), 0) << t << ": " << toDouble(got);
        ASSERT_EQ(toDouble(got), roundToCell(std::strtod(t.c_str(), nullptr))) << t;
    }
}

// The reader's own conversion (the usual numeral converted as it is scanned, the rest
// as a whole) against convertDataValue of the whole text, status and value: odd texts,
// each once within the buffer and once cut by a refill, and random strings of numeral
// characters.
TEST_F(DatasetTest, ReaderConvertsEveryTextAsTheWholeTextConverts)
{
    std::vector<std::string> odd = {
        ".5", "7.", ".", "-7.", ".5e1", "+3", "0.001", "1E+2", "-2.5e-3", "007", "1e-400", "-1e-400",
        "123456789012345678", "-.5", "+.5", "..", "5.e3", ".e5", "1e", "1e+", "-", "+", "0x10", "inf",
        "nan", "1e39", "-1e39", "1e400", "-0", "-0.000", "999999999999999", "9999999999999999",
        "-99999999.9999999", "1.00000000000000", "0000000000000001.5", "12-3", "1.2.3", "--1", "1e5.5",
        std::string(300, '7')};
    std::string text;
    std::vector<std::string> order;
    for (const std::string& t : odd) {
        text += t + "\n";
        order.push_back(t);
        std::size_t before = (t.size() + 1) / 2;   // bytes of t before the buffer's end
        std::size_t boundary = ((text.size() + before) / dataBufferBytes + 1) * dataBufferBytes;
        text += std::string(boundary - text.size() - before, ' ') + t + "\r\n";
        order.push_back(t);
    }
    std::mt19937_64 rng(5);
    const std::string alphabet = "0123456789.-+eE";
    for (int n = 0; n < 40000; ++n) {
        std::string t;
        for (int i = 0, length = 1 + int(rng() % 18); i < length; ++i) t += alphabet[rng() % alphabet.size()];
        text += t + (n % 7 == 0 ? "," : " ");
        order.push_back(t);
    }
    writeFile(dir / "data.txt", text);
    static DataStream stream;
    ASSERT_TRUE(openDataStream(stream, (dir / "data.txt").string()));
    for (const std::string& t : order) {
        double got = -99, whole = -99;
        ValueStatus status;
        ASSERT_TRUE(readValue(stream, got, status)) << t;
        ValueStatus expected = convertDataValue(t, whole);
        ASSERT_EQ(status, expected) << t;
        if (status == valueNumber) {
            ASSERT_EQ(std::memcmp(&got, &whole, sizeof got), 0) << t << ": " << got;
        }
    }
    double rest;
    ValueStatus status;
    EXPECT_FALSE(readValue(stream, rest, status));
    closeDataStream(stream);
}

}  // namespace
