// Real48 encoding and decoding: the format's examples, rounding, carry, range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/real48.h"

namespace {

struct EncodeCase {
    double value;
    Real48Bytes bytes;
};

TEST(Real48, EncodesTheFormatExamples)
{
    const EncodeCase cases[] = {
        {1.0, {0x81, 0, 0, 0, 0, 0}},
        {-2.5, {0x82, 0, 0, 0, 0, 0xA0}},
        {100.0, {0x87, 0, 0, 0, 0, 0x48}},
        {0.0, {0, 0, 0, 0, 0, 0}},
    };
    for (const EncodeCase& c : cases) {
        EXPECT_EQ(encodeReal48(c.value), c.bytes) << c.value;
        EXPECT_EQ(decodeReal48(c.bytes), c.value) << c.value;
    }
}

TEST(Real48, RoundsTheFortiethBitHalfUpAndCarries)
{
    // 1 + 2^-40 is exactly half a step above 1: rounds up to 1 + 2^-39.
    EXPECT_EQ(roundToReal48(1.0 + std::ldexp(1.0, -40)), 1.0 + std::ldexp(1.0, -39));
    // Just below half a step rounds down.
    EXPECT_EQ(roundToReal48(1.0 + std::ldexp(1.0, -41)), 1.0);
    // All 39 fraction bits set plus half a step carries into the exponent: 2.0.
    double full = 2.0 - std::ldexp(1.0, -39);
    EXPECT_EQ(roundToReal48(full + std::ldexp(1.0, -40)), 2.0);
    EXPECT_EQ(encodeReal48(full + std::ldexp(1.0, -40)), (Real48Bytes{0x82, 0, 0, 0, 0, 0}));
    // Negative values round by magnitude.
    EXPECT_EQ(roundToReal48(-(1.0 + std::ldexp(1.0, -40))), -(1.0 + std::ldexp(1.0, -39)));
}

TEST(Real48, ZeroByteExponentIsZeroWhateverTheFraction)
{
    EXPECT_EQ(decodeReal48(Real48Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0.0);
}

TEST(Real48, RangeEnds)
{
    // 2^-128 is the smallest value (e = 1); half of it underflows to zero.
    EXPECT_EQ(roundToReal48(std::ldexp(1.0, -128)), std::ldexp(1.0, -128));
    EXPECT_EQ(roundToReal48(std::ldexp(1.0, -129)), 0.0);
    // 2^127 and beyond have no form: they saturate to the largest magnitude.
    EXPECT_EQ(roundToReal48(std::ldexp(1.0, 127)), real48Maximum);
    EXPECT_EQ(roundToReal48(-std::ldexp(1.0, 200)), -real48Maximum);
    EXPECT_EQ(roundToReal48(INFINITY), real48Maximum);
    EXPECT_EQ(encodeReal48(std::ldexp(1.0, 127))[0], 0xFF);
    EXPECT_EQ(decodeReal48(encodeReal48(real48Maximum)), real48Maximum);
    EXPECT_EQ(roundToReal48(NAN), 0.0);
}

TEST(Real48, EveryGridValueSurvivesARoundTrip)
{
    double x = 0.1;
    for (int i = 0; i < 2000; ++i) {
        double r = roundToReal48(x);
        EXPECT_EQ(decodeReal48(encodeReal48(r)), r);
        EXPECT_LE(std::fabs(r - x), std::fabs(x) * std::ldexp(1.0, -40));
        x = x * -1.37 + 0.001;
        if (std::fabs(x) > 1e30) x = 1e-30;
    }
}

}  // namespace

namespace {

// The in-memory Cell of braxel-soft holds exactly the bytes of the file format.
TEST(Real48, CellBytesAreTheEncodedBytes)
{
    double x = 3.0e-30;
    for (int i = 0; i < 3000; ++i) {
        Cell48 c(x);
        Real48Bytes bytes;
        std::memcpy(bytes.data(), c.b, 6);
        ASSERT_EQ(bytes, encodeReal48(x)) << x;
        ASSERT_EQ(c.value(), decodeReal48(bytes)) << x;
        x = x * -1.731 + 1e-9;
        if (std::fabs(x) > 1e35) x = 7e-33;
    }
    for (double special : {0.0, -0.0, 1e300, -1e300, 1e-300}) {
        Cell48 c(special);
        Real48Bytes bytes;
        std::memcpy(bytes.data(), c.b, 6);
        EXPECT_EQ(bytes, encodeReal48(special)) << special;
    }
}

}  // namespace
