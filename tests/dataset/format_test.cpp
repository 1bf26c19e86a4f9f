// The data file format and the loading screen: one line per case, read through the
// real file reader into the data matrix.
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
    makeRows(3, 20);
    std::string text;
    for (int r = 1; r <= 12; ++r) text += std::to_string(r) + " 0 1\n";
    text += "13 0";   // an incomplete last record
    writeFile(dir / "data.txt", text);
    state.dataFileName = (dir / "data.txt").string();
    gotoXY(1, 7);
    loadRecords();
    // "Record# " and the count right-aligned in columns 72..76 (67..76 in braxel-large).
    EXPECT_EQ(screenRowText(1).substr(std::size_t(76 - recordCounterDigits - 8)),
              "Record# " + std::string(std::size_t(recordCounterDigits - 2), ' ') + "12");
    EXPECT_EQ(screenRowText(1).size(), 76u);
    EXPECT_EQ(screenRowText(7), "12 records read");
    EXPECT_EQ(whereY(), 8);
    EXPECT_EQ(whereX(), 1);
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

}  // namespace
