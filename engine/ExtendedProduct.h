// The product of a double and a constant held with a 64-bit significand,
// rounded as an x86 extended-precision register rounds it (to 64
// significant bits, to nearest, ties to even) and then stored as a double
// (rounded again, to nearest, ties to even; once only where the double is
// subnormal). Computed in 32-bit integer pieces, so every platform gives
// the bits of the x86-64 build, whatever its own long double is: 80 bits
// on x86, 128 bits on aarch64 and WebAssembly, 64 bits elsewhere.
#pragma once

#include <cmath>
#include <cstdint>

namespace vapcore {

// A positive constant significand * 2^exponent, significand with its top
// bit (bit 63) set.
struct ExtendedConstant {
    std::uint64_t significand;
    int exponent;
};

namespace extended {

struct Product128 {
    std::uint64_t high;
    std::uint64_t low;
};

inline Product128 multiply(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t aHigh = a >> 32, aLow = a & 0xffffffffu;
    const std::uint64_t bHigh = b >> 32, bLow = b & 0xffffffffu;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xffffffffu) + (highLow & 0xffffffffu);
    return {aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & 0xffffffffu)};
}

// value >> shift (0 < shift < 128) rounded to nearest, ties to even; the
// result fits in 64 bits when value has at most 64 + shift bits.
inline std::uint64_t shiftRounded(Product128 value, int shift)
{
    std::uint64_t kept, roundBit, sticky;
    if (shift < 64) {
        kept = (value.high << (64 - shift)) | (value.low >> shift);
        roundBit = (value.low >> (shift - 1)) & 1u;
        sticky = value.low & ((std::uint64_t{1} << (shift - 1)) - 1);
    } else {
        const int s = shift - 64;
        kept = s == 0 ? value.high : value.high >> s;
        roundBit = s == 0 ? value.low >> 63 : (value.high >> (s - 1)) & 1u;
        sticky = s == 0 ? value.low & ~(std::uint64_t{1} << 63)
                        : (value.low | (value.high & ((std::uint64_t{1} << (s - 1)) - 1)));
    }
    return kept + (roundBit & ((sticky != 0) | (kept & 1u)));
}

inline int bitLength(Product128 value)
{
    int bits = 0;
    for (std::uint64_t word = value.high ? value.high : value.low; word != 0; word >>= 1)
        ++bits;
    return value.high ? bits + 64 : bits;
}

} // namespace extended

inline double extendedProduct(double x, ExtendedConstant constant)
{
    if (!std::isfinite(x) || x == 0.0)
        return x * std::ldexp(static_cast<double>(constant.significand), constant.exponent);
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(x), &exponent);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const extended::Product128 product = extended::multiply(significand, constant.significand);

    // The register's value: register * 2^registerExponent, 64 bits.
    const int shift = extended::bitLength(product) - 64;
    std::uint64_t reg = extended::shiftRounded(product, shift);
    int registerExponent = shift + exponent - 53 + constant.exponent;
    if (reg == 0) { // rounded up to 2^64
        reg = std::uint64_t{1} << 63;
        ++registerExponent;
    }

    // Stored as a double: 53 bits, fewer where it is subnormal.
    const int leading = registerExponent + 63;
    const int bits = leading >= -1022 ? 53 : 53 - (-1022 - leading);
    double magnitude = 0.0;
    if (bits > 0) {
        const std::uint64_t stored = extended::shiftRounded({0, reg}, 64 - bits);
        magnitude = std::ldexp(static_cast<double>(stored), registerExponent + 64 - bits);
    } else if (bits == 0 && reg > (std::uint64_t{1} << 63)) {
        magnitude = std::ldexp(1.0, -1074); // above half the smallest subnormal
    }
    return std::signbit(x) ? -magnitude : magnitude;
}

} // namespace vapcore
