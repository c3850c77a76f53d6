// Fixed-point numbers of the accurate paths of exp, log and pow: nine 32-bit
// words, the first the integer part (two's complement, so the whole is a
// signed number), the other eight 256 fraction bits. Plain integer
// arithmetic on uint32 words with uint64 intermediates: the same bits on
// every platform.
#pragma once

#include <cstdint>

namespace elementary {

inline constexpr int kFixedWords = 9;

struct Fixed {
    std::uint32_t w[kFixedWords];
};

Fixed fixedZero();
Fixed fixedFromInt(std::int32_t n);
// Exact when |x| < 2^31 and x is a multiple of 2^-256; otherwise truncated
// towards zero below 2^-256.
Fixed fixedFromDouble(double x);
// A double within a few units in its last place of the value (for estimates only).
double fixedToDouble(const Fixed& a);

bool fixedIsNegative(const Fixed& a);
bool fixedIsZero(const Fixed& a);
Fixed fixedNeg(const Fixed& a);
Fixed fixedAbs(const Fixed& a);
Fixed fixedAdd(const Fixed& a, const Fixed& b);
Fixed fixedSub(const Fixed& a, const Fixed& b);
// Product truncated towards zero (error below 2^-256); |a * b| < 2^31.
Fixed fixedMul(const Fixed& a, const Fixed& b);
// a * n for an integer n, |a * n| < 2^31; exact.
Fixed fixedMulInt(const Fixed& a, std::int32_t n);
// a / n for 0 < n, truncated towards zero (error below 2^-256).
Fixed fixedDivSmall(const Fixed& a, std::uint32_t n);
// a / 2 (truncated towards zero).
Fixed fixedHalf(const Fixed& a);

} // namespace elementary
