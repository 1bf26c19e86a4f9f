// Integer and real entry: accepted and refused texts, the message in the field's place
// and the 33-column rule.
#include <gtest/gtest.h>

#include "support/keys.h"

namespace {

// Each refusal waits for a key; '9' serves as that key, so a missing wait would show
// as a 9 in the next text.
struct IntegerCase {
    const char* name;
    int initial, low, high;
    std::string keys;
    int expected;
};

class ReadIntegerTable : public testing::TestWithParam<IntegerCase> {};

TEST_P(ReadIntegerTable, ReturnsTheAcceptedValue)
{
    const IntegerCase& c = GetParam();
    resetConsoleForTest();
    gotoXY(5, 10);
    typeKeys(c.keys);
    EXPECT_EQ(readInteger(std::int16_t(c.initial), std::int16_t(c.low), std::int16_t(c.high)), c.expected)
        << c.name;
    EXPECT_EQ(whereY(), 10);
}

const std::string esc = "\033";

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadIntegerTable,
    testing::Values(
        IntegerCase{"plain", 0, 0, 0, "42\r", 42},
        IntegerCase{"lowest of no bounds", 0, 0, 0, "-32768\r", -32768},
        IntegerCase{"highest of no bounds", 0, 0, 0, "32767\r", 32767},
        IntegerCase{"32768 is refused", 0, 0, 0, "32768\r9\b\r", 3276},
        IntegerCase{"-32769 is refused", 0, 0, 0, "-32769\r9\b\r", -3276},
        IntegerCase{"two minus signs", 0, 0, 0, "--5\r9" + esc + "5\r", 5},
        IntegerCase{"a lone minus", 0, 0, 0, "-\r9" + esc + "7\r", 7},
        IntegerCase{"minus inside", 0, 0, 0, "5-\r9\b\r", 5},
        IntegerCase{"empty field is refused", 0, 0, 0, "\r95\r", 5},
        IntegerCase{"initial value is the text", 12, 1, 13, "\r", 12},
        IntegerCase{"initial negative value", -3, -5, 5, "\r", -3},
        IntegerCase{"a typed value replaces the initial one", 15, 1, 32767, "200\r", 200},
        IntegerCase{"a typed value replaces a refused one", 0, 1, 13, "14\r95\r", 5},
        IntegerCase{"above the high bound", 0, 1, 13, "14\r9" + esc + "13\r", 13},
        IntegerCase{"below the low bound", 0, 1, 13, "0\r9" + esc + "1\r", 1},
        IntegerCase{"letters are not typed", 0, 0, 0, "1x2\r", 12}),
    [](const testing::TestParamInfo<IntegerCase>& info) { return "case" + std::to_string(info.index); });

TEST(ReadInteger, AField33ColumnsFromTheEdgeOnlyBeeps)
{
    resetConsoleForTest();
    gotoXY(48, 3);   // 48 + 33 > 80: no room for the message, no key awaited
    typeKeys("\r97\r");
    EXPECT_EQ(readInteger(0, 0, 0), 97);
    gotoXY(47, 3);   // 47 + 33 = 80: the message is shown and a key awaited
    typeKeys("\r97\r");
    EXPECT_EQ(readInteger(0, 0, 0), 7);
}

TEST(ReadInteger, RefusalShowsTheMessageInTheFieldsPlace)
{
    // The test program ends when the keys run out while the message waits for a key;
    // the last screen then goes to standard error.
    EXPECT_EXIT(
        {
            resetConsoleForTest();
            gotoXY(5, 10);
            typeKeys("\r");
            readInteger(0, 0, 0);
        },
        testing::ExitedWithCode(1), "\n    Invalid Number\\. Press any key\\.\\.\\.\n");
}

// A whole number outside the caller's bounds names them in the field's place; with no
// bounds given, or where the line has no room for the range, the message stays the
// general one.
struct RangeCase {
    int column;
    std::int16_t low, high;
    const char* keys;
    const char* shown;   // regular expression of the refusal's row
};

class RangeRefusal : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeRefusal, NamesTheBounds)
{
    const RangeCase& c = GetParam();
    EXPECT_EXIT(
        {
            resetConsoleForTest();
            gotoXY(c.column, 10);
            typeKeys(c.keys);
            readInteger(0, c.low, c.high);
        },
        testing::ExitedWithCode(1), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, RangeRefusal,
    testing::Values(RangeCase{5, 1, 32767, "0\r", "\n    From 1 to 32767\\. Press any key\\.\\.\\.\n"},
                    RangeCase{5, 0, 9, "10\r", "\n    From 0 to 9\\. Press any key\\.\\.\\.\n"},
                    RangeCase{5, -5, -1, "0\r", "\n    From -5 to -1\\. Press any key\\.\\.\\.\n"},
                    RangeCase{5, 0, 0, "99999\r", "\n    Invalid Number\\. Press any key\\.\\.\\.\n"},
                    RangeCase{5, 1, 9, "-\r", "\n    Invalid Number\\. Press any key\\.\\.\\.\n"},
                    RangeCase{47, 1, 32767, "0\r", "Invalid Number\\. Press any key\\.\\.\\.\n"}));

TEST(ReadInteger, MessageIsErasedAndTheFieldRedrawn)
{
    resetConsoleForTest();
    gotoXY(5, 10);
    typeKeys("\r95\r");
    readInteger(0, 0, 0);
    EXPECT_EQ(rowText(10), "    5");   // 33 blanks wiped the message, then the field
    EXPECT_EQ(screen.cell[10][5].attr, attrField);
    EXPECT_EQ(screen.attribute, attrNormal);
}

struct RealCase {
    const char* name;
    double initial;
    int decimals;
    std::string keys;
    double expected;   // before rounding to a Cell
};

class ReadRealTable : public testing::TestWithParam<RealCase> {};

TEST_P(ReadRealTable, ReturnsTheValueAtCellPrecision)
{
    const RealCase& c = GetParam();
    resetConsoleForTest();
    gotoXY(5, 10);
    typeKeys(c.keys);
    EXPECT_EQ(toDouble(readReal(Real(c.initial), c.decimals)), toDouble(Cell(c.expected))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadRealTable,
    testing::Values(
        RealCase{"0.5", 0, 0, "0.5\r", 0.5},
        RealCase{"-0.5", 0, 0, "-0.5\r", -0.5},
        RealCase{"5E-1", 0, 0, "5E-1\r", 0.5},
        RealCase{"lower-case e", 0, 0, "2e3\r", 2000},
        RealCase{"plus sign", 0, 0, "+7\r", 7},
        RealCase{"leading point refused", 0, 0, ".5\r9" + esc + "1\r", 1},
        RealCase{"trailing point refused", 0, 0, "5.\r9\b\r", 5},
        RealCase{"empty refused", 0, 0, "\r93\r", 3},
        RealCase{"exponent without digits", 0, 0, "1E\r9\b\r", 1},
        RealCase{"two points", 0, 0, "1.2.3\r9" + esc + "4\r", 4},
        RealCase{"exponent 4999 refused", 0, 0, "1E-4999\r9" + esc + "2\r", 2},
        RealCase{"beyond any Cell refused", 0, 0, std::string(largeBuild ? "1E309" : "1E39") + "\r9" + esc + "8\r", 8},
        RealCase{"tiny value becomes zero", 0, 0, "1E-300\r", largeBuild ? 1e-300 : 0},
        RealCase{"initial text with decimals", 2.5, 2, "\r", 2.5},
        RealCase{"initial text is edited", 2.5, 2, "\b\b\b\b7\r", 7},
        RealCase{"initial text is replaced", 2.5, 2, "7\r", 7},
        RealCase{"0.1 at Cell precision", 0, 0, "0.1\r", 0.1}),
    [](const testing::TestParamInfo<RealCase>& info) { return "case" + std::to_string(info.index); });

TEST(ReadReal, InitialTextIsTheRoundedValueWithItsDecimals)
{
    resetConsoleForTest();
    gotoXY(1, 2);
    typeKeys("\r");
    readReal(Real(0.00001), 6);
    EXPECT_EQ(rowText(2), "0.000010");
    gotoXY(1, 3);
    typeKeys("\r9");   // zero shows an empty field, which is refused
    queueKey(keyEnd);
    typeKeys("1\r");
    EXPECT_EQ(toDouble(readReal(Real(0.0), 3)), 1.0);
}

// The initial text rounds halves away from zero, as the reports do (0.0625 and -2.5 are
// exact halves in every build; printf would round them to even).
TEST(ReadReal, InitialTextRoundsHalvesAwayFromZero)
{
    const struct {
        double initial;
        int decimals;
        const char* shown;
    } cases[] = {{0.0625, 3, "0.063"}, {-2.5, 0, "-3"}, {0.125, 2, "0.13"}, {-0.00001, 4, "0.0000"}};
    for (const auto& c : cases) {
        resetConsoleForTest();
        gotoXY(1, 2);
        typeKeys("\r");
        readReal(Real(c.initial), c.decimals);
        EXPECT_EQ(rowText(2), c.shown) << c.initial;
    }
}

// With refuseNegative a value below 0 is an invalid number; 0 is accepted.
TEST(ReadReal, RefusesNegativeValuesWhenAsked)
{
    resetConsoleForTest();
    gotoXY(1, 2);
    typeKeys("-0.5\r ");
    queueKey(keyEscape);
    typeKeys("0\r");
    EXPECT_EQ(toDouble(readReal(Real(0.0), 3, true)), 0.0);
    queueKey(keyEscape);
    typeKeys("0.25\rZ");
    EXPECT_EQ(toDouble(readReal(Real(0.0), 3, true)), 0.25);
    EXPECT_EQ(readKey(), 'Z');
}

}  // namespace
