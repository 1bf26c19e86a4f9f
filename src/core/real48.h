// Real48: the 6-byte real of braxel-soft and of the dictionary file.
//
// Byte 0 is the biased exponent e (0 means the value 0); bytes 1..5 hold the 39-bit
// fraction f little-endian, with the sign in bit 7 of byte 5. The value is
// (-1)^s * (1 + f / 2^39) * 2^(e - 129).
//
// Values of magnitude 2^127 or more have no Real48 form. encodeReal48 saturates them to
// the largest magnitude of the same sign (so a stored figure stays finite and ordered);
// a NaN encodes as zero. Magnitudes below 2^-128 after rounding become zero.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

using Real48Bytes = std::array<std::uint8_t, 6>;

// Largest finite Real48 value: (2 - 2^-39) * 2^126.
constexpr double real48Maximum = 1.7014118346031449e38;

Real48Bytes encodeReal48(double x);
double decodeReal48(const Real48Bytes& bytes);

namespace real48Detail {

constexpr int fractionBits = 39;
constexpr int droppedBits = 52 - fractionBits;   // double fraction bits below the Real48 grid

// The double's bits with its fraction rounded to 39 bits (halves away from zero), or
// 0 for a value that underflows, or the saturated maximum; the sign is kept apart.
inline std::uint64_t roundedMagnitudeBits(double x, bool& negative)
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

}  // namespace real48Detail

// Rounds x to the nearest value of the Real48 grid (halves away from zero), with the
// same saturation and underflow as encodeReal48. Inline: every store of braxel-soft
// goes through it.
inline double roundToReal48(double x)
{
    // Common case first: a value whose rounded exponent lies inside the format. Adding
    // half of the dropped part to the whole word rounds the magnitude (the sign bit sits
    // above any carry), and masking drops the 13 bits below the grid.
    std::uint64_t word;
    std::memcpy(&word, &x, sizeof word);
    std::uint64_t rounded = (word + (std::uint64_t(1) << (real48Detail::droppedBits - 1))) &
                            ~((std::uint64_t(1) << real48Detail::droppedBits) - 1);
    unsigned exponent = unsigned(rounded >> 52) & 0x7FF;
    if (exponent - (1023u - 128u) <= 254u) {   // e - 129 in -128..126
        double r;
        std::memcpy(&r, &rounded, sizeof r);
        return r;
    }
    bool negative;
    std::uint64_t bits = real48Detail::roundedMagnitudeBits(x, negative);
    if (bits == 0) return 0.0;
    if (negative) bits |= std::uint64_t(1) << 63;
    double r;
    std::memcpy(&r, &bits, sizeof r);
    return r;
}


// A Cell of braxel-soft: six bytes in memory, decoded to a double on every read.
static_assert(std::endian::native == std::endian::little, "Cell48 reads its bytes as a little-endian word");
struct Cell48 {
    std::uint8_t b[6];

    Cell48() = default;
    Cell48(double x) { store(x); }
    Cell48(int x) { store(x); }
    double value() const
    {
        // Bytes 0..5 read as one little-endian word: e in bits 0-7, f in 8-46, s in 47.
        std::uint64_t w = 0;
        std::memcpy(&w, b, 6);
        if ((w & 0xFF) == 0) return 0.0;
        std::uint64_t bits = ((w >> 47) << 63) | ((((w & 0xFF) - 129 + 1023)) << 52) |
                             (((w >> 8) & ((std::uint64_t(1) << 39) - 1)) << 13);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    void store(double x)
    {
        bool negative;
        std::uint64_t bits = real48Detail::roundedMagnitudeBits(x, negative);
        std::uint64_t w = 0;
        if (bits != 0) {
            w = ((bits >> 52) - 1023 + 129) | (((bits >> 13) & ((std::uint64_t(1) << 39) - 1)) << 8) |
                (std::uint64_t(negative) << 47);
        }
        std::memcpy(b, &w, 6);
    }

    Cell48& operator+=(double x) { store(value() + x); return *this; }
    Cell48& operator-=(double x) { store(value() - x); return *this; }
    Cell48& operator*=(double x) { store(value() * x); return *this; }
    Cell48& operator/=(double x) { store(value() / x); return *this; }
};

// The working real of braxel-soft: a double that always lies on the Real48 grid.
class SoftReal {
public:
    SoftReal() : v_(0.0) {}
    SoftReal(double x) : v_(roundToReal48(x)) {}
    SoftReal(int x) : v_(roundToReal48(x)) {}
    SoftReal(long x) : v_(roundToReal48(static_cast<double>(x))) {}
    SoftReal(unsigned x) : v_(roundToReal48(x)) {}
    SoftReal(Cell48 c) : v_(c.value()) {}
    double value() const { return v_; }

    SoftReal& operator+=(SoftReal o) { v_ = roundToReal48(v_ + o.v_); return *this; }
    SoftReal& operator-=(SoftReal o) { v_ = roundToReal48(v_ - o.v_); return *this; }
    SoftReal& operator*=(SoftReal o) { v_ = roundToReal48(v_ * o.v_); return *this; }
    SoftReal& operator/=(SoftReal o) { v_ = roundToReal48(v_ / o.v_); return *this; }

private:
    double v_;
};

inline Cell48& operator+=(Cell48& c, SoftReal x) { c.store(c.value() + x.value()); return c; }
inline Cell48& operator-=(Cell48& c, SoftReal x) { c.store(c.value() - x.value()); return c; }

inline SoftReal operator+(SoftReal a, SoftReal b) { return SoftReal(a.value() + b.value()); }
inline SoftReal operator-(SoftReal a, SoftReal b) { return SoftReal(a.value() - b.value()); }
inline SoftReal operator*(SoftReal a, SoftReal b) { return SoftReal(a.value() * b.value()); }
inline SoftReal operator/(SoftReal a, SoftReal b) { return SoftReal(a.value() / b.value()); }
inline SoftReal operator-(SoftReal a) { return SoftReal(-a.value()); }
inline bool operator==(SoftReal a, SoftReal b) { return a.value() == b.value(); }
inline bool operator<(SoftReal a, SoftReal b) { return a.value() < b.value(); }
inline bool operator<=(SoftReal a, SoftReal b) { return a.value() <= b.value(); }
inline bool operator>(SoftReal a, SoftReal b) { return a.value() > b.value(); }
inline bool operator>=(SoftReal a, SoftReal b) { return a.value() >= b.value(); }
