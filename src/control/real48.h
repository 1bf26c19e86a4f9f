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
#include <cstdint>

using Real48Bytes = std::array<std::uint8_t, 6>;

// Largest finite Real48 value: (2 - 2^-39) * 2^126.
constexpr double real48Maximum = 1.7014118346031449e38;

Real48Bytes encodeReal48(double x);
double decodeReal48(const Real48Bytes& bytes);

// Rounds x to the nearest value of the Real48 grid (halves away from zero), with the
// same saturation and underflow as encodeReal48.
double roundToReal48(double x);

// A Cell of braxel-soft: six bytes in memory, decoded to a double on every read.
struct Cell48 {
    std::uint8_t b[6];

    Cell48() = default;
    Cell48(double x) { store(x); }
    Cell48(int x) { store(x); }
    double value() const;
    void store(double x);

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
