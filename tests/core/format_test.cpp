// Field and number conventions: widths, fixed-point rounding and the scientific form.
#include <gtest/gtest.h>

#include "report/report.h"

namespace {

TEST(Fields, TextIntegerAndCharacterAreRightAlignedAndOverflowWhole)
{
    EXPECT_EQ(formatText("AGE", 6), "   AGE");
    EXPECT_EQ(formatText("SMOKING", 3), "SMOKING");
    EXPECT_EQ(formatText("AGE", 0), "AGE");
    EXPECT_EQ(formatInteger(42, 5), "   42");
    EXPECT_EQ(formatInteger(-7, 4), "  -7");
    EXPECT_EQ(formatInteger(123456, 3), "123456");
    EXPECT_EQ(formatChar('=', 4), "   =");
    EXPECT_EQ(formatChar('=', 0), "=");
}

struct FixedCase {
    double value;
    int width, decimals;
    const char* expected;
};

// The halves below (2.5, 0.125, 0.375, 1.5, 0.5, 99.5) are exact in binary, so each is a
// true half.
TEST(Fields, FixedPointRoundsHalvesAwayFromZero)
{
    const FixedCase cases[] = {
        {2.5, 4, 0, "   3"},       {-2.5, 4, 0, "  -3"},        {0.125, 6, 2, "  0.13"},
        {-0.125, 6, 2, " -0.13"},  {0.375, 6, 2, "  0.38"},     {1.5, 3, 0, "  2"},
        {0.5, 2, 0, " 1"},         {9.996, 6, 2, " 10.00"},     {99.5, 4, 0, " 100"},
        {3.14159, 9, 4, "   3.1416"}, {0.0, 9, 2, "     0.00"}, {-0.001, 6, 2, "  0.00"},
        {-0.00004, 7, 4, " 0.0000"},
        // A value that fills or overflows its field keeps one blank before it.
        {1234567.0, 5, 2, " 1234567.00"}, {1e20, 0, 1, "100000000000000000000.0"},
        {0.5, 1, 0, " 1"}, {99.5, 3, 0, " 100"}, {-123456.1234, 12, 4, " -123456.1234"},
        {34061972.8545, 12, 4, " 34061972.8545"}, {12345.1234, 11, 4, " 12345.1234"},
        {0.04999, 7, 4, " 0.0500"}, {-12.3456, 10, 3, "   -12.346"},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.width, c.decimals), c.expected)
            << "value " << c.value << " width " << c.width << " decimals " << c.decimals;
}

struct ScientificCase {
    double value;
    int width;
    const char* expected87;
    const char* expectedSoft;
};

TEST(Fields, ScientificFormFillsItsFieldInEachBuild)
{
    const ScientificCase cases[] = {
        {123456789.0, 12, " 1.235E+0008", " 1.23457E+08"},
        {1.234e8, 12, " 1.234E+0008", " 1.23400E+08"},
        {1.23456e8, 12, " 1.235E+0008", " 1.23456E+08"},
        {0.0, 12, " 0.000E+0000", " 0.00000E+00"},
        // A negative value fills the field with its sign and gets a blank before it.
        {-0.00123456, 12, " -1.235E-0003", " -1.23456E-03"},
        {9.99996, 12, " 1.000E+0001", " 9.99996E+00"},
        {9.9999996, 12, " 1.000E+0001", " 1.00000E+01"},
        {-2.5, 14, " -2.50000E+0000", " -2.5000000E+00"},
        // Too narrow a field keeps two significant digits and runs over.
        {7.25, 6, " 7.3E+0000", " 7.3E+00"},
    };
    for (const ScientificCase& c : cases) {
        std::string text = formatScientific(c.value, c.width);
        EXPECT_EQ(text, softBuild ? c.expectedSoft : c.expected87) << "value " << c.value << " width " << c.width;
    }
    // The largest magnitudes of a Cell still fill the field exactly (a negative one and
    // its blank).
    EXPECT_EQ(formatScientific(-1.7e38, 12).size(), 13u);
    EXPECT_EQ(formatScientific(1.7e38, 12).size(), 12u);
    EXPECT_EQ(formatScientific(2.9e-39, 12).size(), 12u);
    // A longer exponent than the build's is written whole.
    EXPECT_EQ(formatScientific(1e-300, 12), softBuild ? " 1.00000E-300" : " 1.000E-0300");
}

}  // namespace
