// Conversions of the 6-byte Real48 format.
#include "core/real48.h"

#include <cstring>

using namespace real48Detail;

// Packs a double into the six bytes and unpacks it by shifting bit fields, without floating-point
// arithmetic; roundedMagnitudeBits settles rounding, saturation and underflow first, which leaves
// the encoder only to rebias the exponent and split the fraction.
Real48Bytes encodeReal48(double x)
{
    Real48Bytes out{};
    bool negative;
    std::uint64_t bits = roundedMagnitudeBits(x, negative);
    if (bits == 0) return out;
    // 1.0 has the double exponent field 1023, giving byte 0 the value 129.
    int e = int(bits >> 52) - 1023 + 129;
    std::uint64_t f = (bits & ((std::uint64_t(1) << 52) - 1)) >> droppedBits;
    out[0] = std::uint8_t(e);
    for (int i = 1; i <= 5; ++i) {
        out[i] = std::uint8_t(f & 0xFF);
        f >>= 8;
    }
    // The 39-bit fraction leaves this bit clear.
    if (negative) out[5] |= 0x80;
    return out;
}

double decodeReal48(const Real48Bytes& bytes)
{
    if (bytes[0] == 0) return 0.0;
    std::uint64_t f = 0;
    for (int i = 5; i >= 1; --i) f = (f << 8) | bytes[i];
    std::uint64_t sign = (f >> 39) & 1;
    f &= (std::uint64_t(1) << fractionBits) - 1;
    // Every Real48 value is a normal double: exponent e - 129 lies in -128..126.
    std::uint64_t bits = (sign << 63) | (std::uint64_t(int(bytes[0]) - 129 + 1023) << 52) |
                         (f << droppedBits);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
