// The accurate paths of exp, log and pow, taken when the fast result lies
// too close to a rounding boundary (and for exp results below 2^-1021).
//
// Arithmetic: fixed point with 256 fraction bits (Fixed.h), plain integer
// operations, the same on every platform.
//
// exp of a fixed-point t (expFixed): k = floor(t 128/ln2) (corrected by
// comparison, so the remainder is exact up to the constant), r = t - k
// ln2/128 in [0, ln2/128), e^r by its Taylor series summed until a term
// vanishes (about 25 terms), times 2^((k & 127)/128) from the table.
// Error: the constant ln2/128 is truncated below 2^-256, times |k| < 2^21:
// 2^-235 on r; each of the about 25 terms carries at most 2 units of 2^-256
// from its truncated product and quotient; the table entry and the last
// product one unit each. So e^t = M 2^e with |M - e^t 2^-e| < 2^-230.
//
// log: one Newton step from the fast result z0 of ln m (x = m 2^e,
// m in [0.7075, 1.4151)): z = z0 + m e^-z0 - 1. With d = ln m - z0,
// m e^-z0 = e^d and z = ln m + (e^d - 1 - d), an error below d^2 (|d| < 1/4).
// The fast path gives |d| < 2^-69, or |d| < 2^-61 |ln m| when e = 0 and m
// is within 2^-10 of 1, so the error of z is below 2^-138, or 2^-122 (ln m)^2
// (taken as 2^-121 (ln m)^2 + 2^-226), and ln x = e ln2 + z adds at most
// 2^-245. Relative to ln x this is below 2^-127 in every case (|ln x| >=
// 0.34 for e != 0, > 2^-11 for e = 0 outside the table row of 1, and
// 2^-121 |ln m| <= 2^-131 inside it). When that cannot
// decide, a second step from z leaves 2^-226.
// pow: t = y ln|x| in fixed point (y exact), then expFixed. The error of t is
// |y| times that of the logarithm plus 2^-256, so the relative error of the
// power is below |y| 2^-127 + 2^-229 after one Newton step for the logarithm
// and |y| 2^-226 + 2^-229 after two (|y| < 2^30; larger y never reach it).
//
// Rounding (roundFixed): the bits of the approximation after the last kept
// bit are inspected above the error bound. If they are neither 1000...0
// nor 0111...1 down to the bit just above the error bound, the approximation
// and the exact value lie on the same side of the halfway point and round
// alike; a value next to a representable double rounds to it from either
// side, so only halfway points need the test.
//
// How far the exact value of e^x or ln x can lie from a halfway point is
// known from published searches for the worst cases of correct rounding in
// double precision: no closer than about 2^-(53+64) relative for either;
// the accurate paths above resolve 2^-127 at the first try and 2^-220 at
// the second. For powers
// with 2y a whole number (1.5, 3, 3.5, 4, 7.5) the halfway question is
// decided exactly: x^y against a halfway point h is x^(2y) against h^2, two
// integers times powers of two, compared in multi-word integer arithmetic;
// exact results and exact halfway cases (x^3 and x^1.5 can be either) come
// out right, halfway cases to even. For other y (5.25588) no exact bound is
// known: an exact value within 2^-130 of a halfway point would need about
// 2^77 arguments per binade, against 2^52 that exist, by the usual
// count of random bits; the search in tests/elementary found none nearer
// than the figures it records.
#include "ElementaryTables.h"
#include "Internal.h"

#include <atomic>
#include <initializer_list>

namespace elementary::detail {

namespace {

std::atomic<std::uint64_t> unresolved{0};

constexpr int kBits = 32 * kFixedWords; // bit 0 has weight 2^-256

int bitAt(const Fixed& v, int pos)
{
    if (pos < 0 || pos >= kBits)
        return 0;
    return static_cast<int>((v.w[kFixedWords - 1 - pos / 32] >> (pos % 32)) & 1);
}

int topBit(const Fixed& v)
{
    for (int pos = kBits - 1; pos >= 0; --pos)
        if (bitAt(v, pos))
            return pos;
    return -1;
}

// e^t = M 2^e with M in [1, 2) up to 2^-230, for |t| < 2^13.
Fixed expFixed(const Fixed& t, int& e)
{
    using namespace tables;
    const double estimate = fixedToDouble(t) * k128ByLn2;
    std::int32_t k = static_cast<std::int32_t>(estimate);
    if (static_cast<double>(k) > estimate)
        --k; // floor
    Fixed r = fixedSub(t, fixedMulInt(kLn2By128Fixed, k));
    while (fixedIsNegative(r)) {
        r = fixedAdd(r, kLn2By128Fixed);
        --k;
    }
    while (!fixedIsNegative(fixedSub(r, kLn2By128Fixed))) {
        r = fixedSub(r, kLn2By128Fixed);
        ++k;
    }
    Fixed sum = fixedFromInt(1);
    Fixed term = sum;
    for (std::uint32_t n = 1; n < 60; ++n) {
        term = fixedDivSmall(fixedMul(term, r), n);
        if (fixedIsZero(term))
            break;
        sum = fixedAdd(sum, term);
    }
    const int j = k & 127;
    e = (k - j) / 128;
    return fixedMul(sum, kExp2Fixed[j]);
}

struct Rounding {
    double value;            // the approximation rounded to nearest
    bool nearHalfway;        // the exact value may lie on either side of `halfway`
    std::uint64_t lower;     // the double below the halfway point: lower 2^lsbExponent
    int lsbExponent;
};

// Rounds v 2^scale (v > 0, error below 2^errExponent on v) to nearest.
Rounding roundFixed(const Fixed& v, int scale, int errExponent)
{
    const int top = topBit(v);
    const int leading = top - 256 + scale; // exponent of the leading bit
    int kept = 53;
    if (leading < -1022)
        kept = leading + 1075; // subnormal: bits down to 2^-1074 only
    const int lowest = top - kept + 1; // bit position of the last kept bit
    std::uint64_t mantissa = 0;
    for (int pos = top; pos >= lowest; --pos)
        mantissa = (mantissa << 1) | static_cast<std::uint64_t>(bitAt(v, pos));
    const int roundBit = bitAt(v, lowest - 1);
    // The bits between the round bit and the error bound.
    const int firstSafe = errExponent + 256 + 1;
    bool allZero = true;
    bool allOne = true;
    for (int pos = lowest - 2; pos >= firstSafe; --pos) {
        if (bitAt(v, pos))
            allZero = false;
        else
            allOne = false;
    }
    Rounding out;
    out.nearHalfway = roundBit ? allZero : allOne;
    out.lower = mantissa;
    out.lsbExponent = lowest - 256 + scale;
    out.value = scaleByPowerOfTwo(static_cast<double>(mantissa + static_cast<std::uint64_t>(roundBit)),
                                  out.lsbExponent);
    return out;
}

int exponentOf(double x) // floor(log2 |x|) for a normal x
{
    return static_cast<int>((bitsOf(x) >> 52) & 0x7ff) - 1023;
}

// One Newton step for ln m from z: z + m e^-z - 1.
Fixed newtonStep(const Fixed& z, double mantissa)
{
    int e;
    const Fixed back = expFixed(fixedNeg(z), e);
    Fixed w = fixedMul(fixedFromDouble(mantissa), back);
    for (; e < 0; ++e)
        w = fixedHalf(w);
    for (; e > 0; --e)
        w = fixedAdd(w, w);
    return fixedSub(fixedAdd(z, w), fixedFromInt(1));
}

// ln x in fixed point, error below 2^errExponent: one Newton step from the
// fast result, or two when `twice`.
Fixed logFixed(const LogParts& parts, bool twice, int& errExponent)
{
    const double z0hi = parts.log.hi - static_cast<double>(parts.exponent) * tables::kLn2Hi;
    // z0 = ln m from the fast path: its parts minus e ln2, taken in fixed point.
    Fixed z = fixedAdd(fixedFromDouble(parts.log.hi), fixedFromDouble(parts.log.lo));
    const Fixed eLn2 = fixedMulInt(tables::kLn2Fixed, parts.exponent);
    z = newtonStep(fixedSub(z, eLn2), parts.mantissa);
    // The Newton step leaves at most d^2, d the fast path's error: 2^-69
    // absolute, or 2^-61 |ln m| when e = 0 and m is within 2^-10 of 1.
    if (!parts.nearOne) {
        errExponent = -137;
    } else {
        const int zExp = (z0hi == 0.0) ? -60 : exponentOf(z0hi) + 1; // |ln m| < 2^zExp
        errExponent = 2 * zExp - 121;
    }
    if (twice) {
        z = newtonStep(z, parts.mantissa);
        errExponent = -226;
    }
    if (errExponent < -226)
        errExponent = -226;
    return fixedAdd(eLn2, z);
}

void noteUnresolved(const Rounding& r)
{
    if (r.nearHalfway)
        unresolved.fetch_add(1, std::memory_order_relaxed);
}

// Multi-word unsigned integers for the exact halfway test of powers.
constexpr int kBigWords = 64; // 2048 bits

struct Big {
    std::uint32_t w[kBigWords]; // least significant first
};

Big bigFrom(std::uint64_t v)
{
    Big b{};
    b.w[0] = static_cast<std::uint32_t>(v);
    b.w[1] = static_cast<std::uint32_t>(v >> 32);
    return b;
}

Big bigMul(const Big& a, const Big& b)
{
    Big r{};
    for (int i = 0; i < kBigWords; ++i) {
        if (a.w[i] == 0)
            continue;
        std::uint64_t carry = 0;
        for (int j = 0; i + j < kBigWords; ++j) {
            const std::uint64_t t = static_cast<std::uint64_t>(a.w[i]) * b.w[j] + r.w[i + j] + carry;
            r.w[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    }
    return r;
}

Big bigShiftLeft(const Big& a, int n)
{
    Big r{};
    const int words = n / 32;
    const int bits = n % 32;
    for (int i = kBigWords - 1; i >= words; --i) {
        std::uint64_t v = static_cast<std::uint64_t>(a.w[i - words]) << bits;
        if (bits && i - words - 1 >= 0)
            v |= static_cast<std::uint64_t>(a.w[i - words - 1]) >> (32 - bits);
        r.w[i] = static_cast<std::uint32_t>(v);
    }
    return r;
}

int bigCompare(const Big& a, const Big& b)
{
    for (int i = kBigWords - 1; i >= 0; --i)
        if (a.w[i] != b.w[i])
            return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
}

int bigBits(const Big& a)
{
    for (int i = kBigWords - 1; i >= 0; --i)
        if (a.w[i])
            for (int b = 31; b >= 0; --b)
                if ((a.w[i] >> b) & 1)
                    return 32 * i + b + 1;
    return 0;
}

// The sign of x^p - h^2 for the halfway point h = (2 lower + 1) 2^(lsb - 1),
// x > 0, 1 <= p <= 16.
int compareWithHalfway(double x, int p, std::uint64_t lower, int lsbExponent)
{
    const std::uint64_t bits = bitsOf(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mx = bits & ((std::uint64_t(1) << 52) - 1);
    int ex = -1074;
    if (biased != 0) {
        mx |= std::uint64_t(1) << 52;
        ex = biased - 1075;
    }
    Big power = bigFrom(1);
    const Big base = bigFrom(mx);
    for (int i = 0; i < p; ++i)
        power = bigMul(power, base); // x^p = power 2^(p ex), at most 848 bits
    const Big h = bigFrom(2 * lower + 1);
    Big square = bigMul(h, h); // h^2 = square 2^(2 (lsb - 1))
    int powerExp = p * ex;
    int squareExp = 2 * (lsbExponent - 1);
    // Compare bit lengths first; equal lengths align within the 2048 bits.
    const int powerTop = bigBits(power) + powerExp;
    const int squareTop = bigBits(square) + squareExp;
    if (powerTop != squareTop)
        return powerTop < squareTop ? -1 : 1;
    Big a = power;
    Big b = square;
    if (powerExp > squareExp)
        a = bigShiftLeft(a, powerExp - squareExp);
    else
        b = bigShiftLeft(b, squareExp - powerExp);
    return bigCompare(a, b);
}

bool isHalfWholeExponent(double y, int& p)
{
    const double twice = 2.0 * y;
    if (!(twice >= 1.0 && twice <= 16.0))
        return false;
    p = static_cast<int>(twice);
    return static_cast<double>(p) == twice;
}

} // namespace

std::uint64_t unresolvedCount() { return unresolved.load(std::memory_order_relaxed); }

double expAccurate(double x)
{
    int e;
    const Fixed m = expFixed(fixedFromDouble(x), e);
    const Rounding r = roundFixed(m, e, -230);
    noteUnresolved(r);
    return r.value;
}

double logAccurate(const LogParts& parts)
{
    Rounding r{};
    bool negative = false;
    for (bool twice : {false, true}) {
        int errExponent;
        const Fixed l = logFixed(parts, twice, errExponent);
        negative = fixedIsNegative(l);
        r = roundFixed(fixedAbs(l), 0, errExponent);
        if (!r.nearHalfway)
            break;
    }
    noteUnresolved(r);
    return negative ? -r.value : r.value;
}

double powAccurate(double ax, double y, const LogParts& parts, bool negative)
{
    Rounding r{};
    const double ay = y < 0 ? -y : y;
    for (bool twice : {false, true}) {
        int errLog;
        const Fixed l = logFixed(parts, twice, errLog);
        const Fixed t = fixedMul(fixedFromDouble(y), l);
        int e;
        const Fixed m = expFixed(t, e);
        int errExponent = errLog + exponentOf(ay) + 3;
        if (errExponent < -229)
            errExponent = -229;
        r = roundFixed(m, e, errExponent);
        if (!r.nearHalfway)
            break;
    }
    double value = r.value;
    int p;
    if (r.nearHalfway && isHalfWholeExponent(y, p)) {
        const int side = compareWithHalfway(ax, p, r.lower, r.lsbExponent);
        const bool up = side > 0 || (side == 0 && (r.lower & 1) != 0);
        value = scaleByPowerOfTwo(static_cast<double>(r.lower + (up ? 1 : 0)), r.lsbExponent);
    } else {
        noteUnresolved(r);
    }
    return negative ? -value : value;
}

} // namespace elementary::detail
