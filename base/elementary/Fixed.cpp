// Fixed-point arithmetic of the accurate paths (see Fixed.h).
#include "Fixed.h"

#include <cstring>

namespace elementary {

namespace {

// The last word holds the lowest fraction bits (weight 2^-256), so every carry loop below starts
// at kLast and moves towards w[0], the integer word.
constexpr int kLast = kFixedWords - 1;

// The magnitude of a two's-complement number whose magnitude is below 2^31.
Fixed magnitude(const Fixed& a, bool& negative)
{
    negative = fixedIsNegative(a);
    return negative ? fixedNeg(a) : a;
}

Fixed withSign(const Fixed& m, bool negative) { return negative ? fixedNeg(m) : m; }

} // namespace

Fixed fixedZero()
{
    Fixed z;
    for (std::uint32_t& w : z.w)
        w = 0;
    return z;
}

Fixed fixedFromInt(std::int32_t n)
{
    Fixed z = fixedZero();
    z.w[0] = static_cast<std::uint32_t>(n);
    return z;
}

Fixed fixedFromDouble(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0)
        return fixedZero(); // zero, or a subnormal far below 2^-256
    const std::uint64_t mant = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    // x = mant * 2^shift; the integer bit 0 of the fixed number is bit 256.
    const int shift = biased - 1075;
    Fixed z = fixedZero();
    for (int bit = 0; bit < 53; ++bit) {
        if (((mant >> bit) & 1) == 0)
            continue;
        // pos counts bits from 2^-256. For x = 1.0, biased is 1023 and shift is -52, so mantissa
        // bit 52 gives pos 256, word kLast - 8 = 0, bit 0: the integer word holds 1. Bits below
        // 2^-256 or above the integer word are dropped.
        const int pos = bit + shift + 256; // bit position counted from 2^-256
        if (pos < 0 || pos >= 32 * kFixedWords)
            continue;
        const int word = kLast - pos / 32;
        z.w[word] |= std::uint32_t(1) << (pos % 32);
    }
    // The bits were set on the magnitude and the sign is applied afterwards, so dropped low bits
    // truncate towards zero for negative x as well.
    return withSign(z, negative);
}

double fixedToDouble(const Fixed& a)
{
    bool negative;
    const Fixed m = magnitude(a, negative);
    // Only the top four words, down to 2^-128, are summed; the lower fraction words do not reach
    // the estimate.
    const double r = static_cast<double>(m.w[0]) + static_cast<double>(m.w[1]) * 0x1p-32 +
                     static_cast<double>(m.w[2]) * 0x1p-64 + static_cast<double>(m.w[3]) * 0x1p-96;
    return negative ? -r : r;
}

bool fixedIsNegative(const Fixed& a) { return (a.w[0] >> 31) != 0; }

bool fixedIsZero(const Fixed& a)
{
    for (std::uint32_t w : a.w)
        if (w != 0)
            return false;
    return true;
}

Fixed fixedNeg(const Fixed& a)
{
    Fixed z;
    // This is two's complement: invert every word and add one at the lowest, letting the carry run
    // upwards. A carry out of w[0] is discarded.
    std::uint64_t carry = 1;
    for (int i = kLast; i >= 0; --i) {
        const std::uint64_t t = static_cast<std::uint64_t>(~a.w[i]) + carry;
        z.w[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    return z;
}

Fixed fixedAbs(const Fixed& a) { return fixedIsNegative(a) ? fixedNeg(a) : a; }

Fixed fixedAdd(const Fixed& a, const Fixed& b)
{
    Fixed z;
    // A carry out of the integer word is discarded, so sums wrap modulo 2^32 in w[0].
    std::uint64_t carry = 0;
    for (int i = kLast; i >= 0; --i) {
        const std::uint64_t t = static_cast<std::uint64_t>(a.w[i]) + b.w[i] + carry;
        z.w[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    return z;
}

Fixed fixedSub(const Fixed& a, const Fixed& b) { return fixedAdd(a, fixedNeg(b)); }

Fixed fixedMul(const Fixed& a, const Fixed& b)
{
    bool na, nb;
    const Fixed x = magnitude(a, na);
    const Fixed y = magnitude(b, nb);
    // Word i has weight 2^(-32 i); the full product has 2 * kFixedWords words.
    std::uint32_t r[2 * kFixedWords] = {};
    for (int i = kLast; i >= 0; --i) {
        std::uint64_t carry = 0;
        for (int j = kLast; j >= 0; --j) {
            // t never overflows: (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1.
            const std::uint64_t t = static_cast<std::uint64_t>(x.w[i]) * y.w[j] + r[i + j + 1] + carry;
            r[i + j + 1] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        r[i] = static_cast<std::uint32_t>(carry);
    }
    // r[k] has weight 2^(-32 (k - 1)): r[1] is the integer word.
    Fixed z;
    // Only r[1..9] are kept. r[0] is zero when |a * b| < 2^31, and the words after r[9] are cut,
    // which truncates the magnitude before the sign is restored.
    for (int i = 0; i < kFixedWords; ++i)
        z.w[i] = r[i + 1];
    return withSign(z, na != nb);
}

Fixed fixedMulInt(const Fixed& a, std::int32_t n)
{
    bool na;
    const Fixed x = magnitude(a, na);
    const bool nn = n < 0;
    // n is widened before negation, so n = -2^31 gives 2^31 rather than overflowing.
    const std::uint64_t un = nn ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(n)) : static_cast<std::uint64_t>(n);
    Fixed z;
    std::uint64_t carry = 0;
    for (int i = kLast; i >= 0; --i) {
        const std::uint64_t t = static_cast<std::uint64_t>(x.w[i]) * un + carry;
        z.w[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
    return withSign(z, na != nn);
}

Fixed fixedDivSmall(const Fixed& a, std::uint32_t n)
{
    bool na;
    const Fixed x = magnitude(a, na);
    Fixed z;
    std::uint64_t rem = 0;
    for (int i = 0; i < kFixedWords; ++i) {
        // Long division runs from the integer word down. rem < n keeps cur below n 2^32, so each
        // quotient word fits in 32 bits.
        const std::uint64_t cur = (rem << 32) | x.w[i];
        z.w[i] = static_cast<std::uint32_t>(cur / n);
        rem = cur % n;
    }
    return withSign(z, na);
}

// Because halving works on the magnitude, -2^-256 halves to 0, where an arithmetic shift would
// give -2^-256.
Fixed fixedHalf(const Fixed& a) { return fixedDivSmall(a, 2); }

} // namespace elementary
