// Conversions of the 6-byte Real48 format.
#include "control/real48.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int fractionBits = 39;
constexpr int droppedBits = 52 - fractionBits;   // double fraction bits below the Real48 grid

// The double's bits with its fraction rounded to 39 bits (halves away from zero), or
// 0 for a value that underflows, or the saturated maximum; the sign is kept apart.
std::uint64_t roundedMagnitudeBits(double x, bool& negative)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    negative = (bits >> 63) != 0;
    bits &= ~(std::uint64_t(1) << 63);
    if (bits >= 0x7FF0000000000000ULL) {   // infinity saturates, NaN has no value
        if (bits > 0x7FF0000000000000ULL) return 0;
        bits = 0x7FF0000000000000ULL;
    }
    // Adding half of the dropped part carries into the exponent when the fraction is full,
    // which is exactly the format's carry rule.
    bits += std::uint64_t(1) << (droppedBits - 1);
    bits &= ~((std::uint64_t(1) << droppedBits) - 1);
    int p = int(bits >> 52) - 1023;
    if ((bits >> 52) == 0 || p + 129 <= 0) return 0;
    if (p + 129 > 255) {
        double maxValue = real48Maximum;
        std::memcpy(&bits, &maxValue, sizeof bits);
    }
    return bits;
}

}  // namespace

double roundToReal48(double x)
{
    bool negative;
    std::uint64_t bits = roundedMagnitudeBits(x, negative);
    if (bits == 0) return 0.0;
    if (negative) bits |= std::uint64_t(1) << 63;
    double r;
    std::memcpy(&r, &bits, sizeof r);
    return r;
}

Real48Bytes encodeReal48(double x)
{
    Real48Bytes out{};
    bool negative;
    std::uint64_t bits = roundedMagnitudeBits(x, negative);
    if (bits == 0) return out;
    int e = int(bits >> 52) - 1023 + 129;
    std::uint64_t f = (bits & ((std::uint64_t(1) << 52) - 1)) >> droppedBits;
    out[0] = std::uint8_t(e);
    for (int i = 1; i <= 5; ++i) {
        out[i] = std::uint8_t(f & 0xFF);
        f >>= 8;
    }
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

double Cell48::value() const
{
    Real48Bytes bytes;
    std::memcpy(bytes.data(), b, 6);
    return decodeReal48(bytes);
}

void Cell48::store(double x)
{
    Real48Bytes bytes = encodeReal48(x);
    std::memcpy(b, bytes.data(), 6);
}
