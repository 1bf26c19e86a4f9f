// The conversion of one value: the number syntax after the "0" completions, and the
// converted double against the C library's strtod (correctly rounded).
#include <cstdlib>
#include <random>

#include "dataset/fixture.h"

namespace {

struct ConversionCase {
    const char* text;
    ValueStatus status;
    double expected;   // for valueNumber
};

// Numbers in every form the data file allows (a point alone, no digit before the point,
// exponents, leading zeros, underflow to 0), texts that are no number (a sign before the
// point, a point before the exponent, blanks and tabs, hexadecimal, inf and nan, a comma),
// and the range of this build's Cell.
TEST(ConversionTest, Table)
{
    const ConversionCase cases[] = {
        {".5", valueNumber, 0.5},       {"7.", valueNumber, 7.0},        {".", valueNumber, 0.0},
        {"-7.", valueNumber, -7.0},     {".5e1", valueNumber, 5.0},      {"+3", valueNumber, 3.0},
        {"0.001", valueNumber, 0.001},  {"1E+2", valueNumber, 100.0},    {"-2.5e-3", valueNumber, -0.0025},
        {"007", valueNumber, 7.0},      {"1e-400", valueNumber, 0.0},    {"123456789012345678", valueNumber, 123456789012345678.0},
        {"-.5", valueNotNumber, 0},     {"+.5", valueNotNumber, 0},      {"..", valueNotNumber, 0},
        {"5.e3", valueNotNumber, 0},    {".e5", valueNotNumber, 0},      {"1e", valueNotNumber, 0},
        {"1e+", valueNotNumber, 0},     {"-", valueNotNumber, 0},        {"", valueNotNumber, 0},
        {"1 2", valueNotNumber, 0},     {"1\t", valueNotNumber, 0},      {"0x10", valueNotNumber, 0},
        {"inf", valueNotNumber, 0},     {"nan", valueNotNumber, 0},      {"1,5", valueNotNumber, 0},
        {"1e39", largeBuild ? valueNumber : valueOutOfRange, 1e39},
        {"-1e39", largeBuild ? valueNumber : valueOutOfRange, -1e39},   {"1e400", valueOutOfRange, 0},
    };
    for (const ConversionCase& c : cases) {
        double v = -99;
        EXPECT_EQ(convertDataValue(c.text, v), c.status) << "'" << c.text << "'";
        if (c.status == valueNumber) {
            EXPECT_EQ(v, c.expected) << "'" << c.text << "'";
        }
    }
    double v = 0;
    // The largest values each Cell holds are accepted; just beyond them, not.
    EXPECT_EQ(convertDataValue(largeBuild ? "1.7976931348623157e308" : softBuild ? "1.7e38" : "3.4e38", v), valueNumber);
    EXPECT_EQ(convertDataValue(largeBuild ? "1.8e308" : softBuild ? "1.71e38" : "3.41e38", v), valueOutOfRange);
}

TEST(ConversionTest, AgreesWithStrtodOnRandomDecimals)
{
    std::mt19937_64 rng(1988);
    for (int trial = 0; trial < 200000; ++trial) {
        std::string t;
        if (rng() % 2) t += '-';
        int whole = int(rng() % 12), fraction = int(rng() % 12);
        for (int i = 0; i < whole; ++i) t += char('0' + rng() % 10);
        if (whole == 0) t += '0';
        if (fraction > 0) {
            t += '.';
            for (int i = 0; i < fraction; ++i) t += char('0' + rng() % 10);
        }
        if (rng() % 3 == 0) t += "e" + std::to_string(int(rng() % 55) - 30);   // below 1e37: within every Cell
        double v = 0;
        ASSERT_EQ(convertDataValue(t, v), valueNumber) << t;
        ASSERT_EQ(v, std::strtod(t.c_str(), nullptr)) << t;
    }
}

}  // namespace
