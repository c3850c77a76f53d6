// The first steps of exp and log, inline so that a caller's e^x or ln x
// costs no call when the first step decides it (almost always). Their
// methods and error bounds are written in Exp.cpp and Log.cpp; the steps
// after the first are out of line there.
#pragma once

#include "ElementaryTables.h"

#include <cstdint>
#include <cstring>

namespace elementary::detail {

// An unevaluated sum hi + lo.
struct DD {
    double hi;
    double lo;
};

// a + b = s + e exactly when a is zero or the exponent of a is at least
// that of b.
inline DD fastTwoSum(double a, double b)
{
    const double s = a + b;
    const double e = b - (s - a);
    return {s, e};
}

inline std::uint64_t bitsOf(double x)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

inline double fromBits(std::uint64_t b)
{
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// 2^k for -1022 <= k <= 1023.
inline double powerOfTwo(int k) { return fromBits(static_cast<std::uint64_t>(k + 1023) << 52); }

// The rounding test of the first steps (roundIfSafe in Internal.h, before
// the scaling): true when hi + (lo -+ err) round to the same double; then
// hi + lo, which lies between them, rounds to it too (rounding is monotone),
// so `rounded` is hi + lo, which a caller's next operations need not wait
// for the test to form. With err >= 0 the first never exceeds the second,
// so "at least" is "equal" (false on a NaN as well), and it costs a single
// branch where an equality of doubles costs two.
inline bool roundsSafely(DD v, double err, double& rounded)
{
    rounded = v.hi + v.lo;
    return v.hi + (v.lo - err) >= v.hi + (v.lo + err);
}

// The bound on the error of the exponential's first step (Exp.cpp).
inline constexpr double kExpQuickError = 0x1p-60;

// x = k ln2/1024 + r: k the integer nearest x 1024/ln2, r = ((x - k A) -
// k Rest) (+ x_lo) with |r| < 2^-11.43 (Exp.cpp).
struct ExpReduction {
    double r;
    int k;
};

template <bool kWithLow>
inline ExpReduction expReduce(double xh, double xl)
{
    using namespace tables;
    constexpr double kRoundInteger = 0x1.8p52;
    // shifted = 1.5 2^52 + k with k the integer nearest x 1024/ln2: its low
    // 32 bits are k in two's complement, so k needs no conversion.
    const double shifted = xh * k1024ByLn2 + kRoundInteger;
    const double kd = shifted - kRoundInteger;
    ExpReduction red;
    red.k = static_cast<std::int32_t>(static_cast<std::uint32_t>(bitsOf(shifted)));
    red.r = (xh - kd * kLn2By1024A) - kd * kLn2By1024Rest;
    if constexpr (kWithLow)
        red.r += xl;
    return red;
}

// T e^r ~ th + ((th r + tl) + (th r^2) (a + r^2 b)) for T = th + tl, with
// a = 1/2 + r/6 and b = 1/24 + r/120: e^r - 1 - r to r^5, grouped so that
// th r^2 and a + r^2 b are formed side by side and the chain of dependent
// operations after r is short. |lo| < 2^-10.4 |hi| (see roundIfSafe in
// Internal.h).
inline DD expTimesRow(double th, double tl, double r)
{
    const double r2 = r * r;
    const double a = 0.5 + r * (1.0 / 6);
    const double b = 1.0 / 24 + r * (1.0 / 120);
    return {th, (th * r + tl) + (th * r2) * (a + r2 * b)};
}

// The exponential's first step: exp(xh + xl) = v * 2^e with 0.99 < v < 2.01,
// |v - exp(xh + xl) 2^-e| < kExpQuickError, for |xh| <= 750 and
// |xl| <= 2^-15 (x_lo is pow's low part; without it, x + 0.0 is not x for
// x = -0.0, so the addition is left out rather than given a zero).
template <bool kWithLow>
inline DD expQuickStep(double xh, double xl, int& e)
{
    const ExpReduction red = expReduce<kWithLow>(xh, xl);
    const int j = red.k & 1023;
    e = red.k >> 10; // floor(k / 1024): an arithmetic shift
    return expTimesRow(tables::kExp2[j][0], tables::kExp2[j][1], red.r);
}

// The largest |x| the scaled first step below takes, and the bound its
// test uses: its error is below 5.4 * 2^-64 2^e (Exp.cpp).
inline constexpr double kExpScaledLimit = 600.0;
inline constexpr double kExpScaledQuickError = 0x1.cp-62; // 7 * 2^-64

// x 2^e for a normal x whose product is normal, by an integer addition of
// `exponentField` (e << 52 modulo 2^64) to the bits of x: exact.
inline double timesPowerOfTwo(double x, std::uint64_t exponentField) { return fromBits(bitsOf(x) + exponentField); }

// The scaled first step's sum v = hi + lo ~ e^x and its error bound `err`
// (both 2^e times those of the unscaled step, e = k >> 10).
struct ScaledExp {
    DD v;
    double err;
};

// For |x| <= 600: x = k ln2/1024 + r as in expReduce, and
// e^x ~ Th' + (Th' (r + rel) + (Th' r^2)(1/2 + r/6 + r^2/24)) with
// Th' = Th 2^e formed by an integer addition to its exponent field and rel =
// Tl/Th (kExp2Relative), so that no floating-point operation scales anything
// (Exp.cpp).
inline ScaledExp expScaledSum(double x)
{
    using namespace tables;
    constexpr double kRoundInteger = 0x1.8p52;
    const double shifted = x * k1024ByLn2 + kRoundInteger;
    const double kd = shifted - kRoundInteger;
    const double r = (x - kd * kLn2By1024A) - kd * kLn2By1024Rest;
    // The low 22 bits of `shifted` are k in two's complement (|k| < 2^20), so
    // bits 10..21 moved to 52..63 are e = k >> 10 as an exponent-field addend.
    const std::uint64_t kBits = bitsOf(shifted);
    const std::uint64_t exponentField = (kBits << 42) & (std::uint64_t(0xfff) << 52);
    const double* row = kExp2Relative[kBits & 1023];
    const double th = timesPowerOfTwo(row[0], exponentField);
    const double r2 = r * r;
    const double a = 0.5 + r * (1.0 / 6);
    const double lo = th * (r + row[1]) + (th * r2) * (a + r2 * (1.0 / 24));
    return {{th, lo}, timesPowerOfTwo(kExpScaledQuickError, exponentField)};
}

// The exponential's first step for |x| <= 600: true and e^x correctly
// rounded in `result` when the step decides (Exp.cpp). The test of
// roundsSafely, with its lower end as the result: when the two ends round
// alike, so does hi + lo between them, and the addition that would form it
// is saved (it only shortened the wait of a caller's next operation).
inline bool expScaledQuickStep(double x, double& result)
{
    const ScaledExp s = expScaledSum(x);
    result = s.v.hi + (s.v.lo - s.err);
    return result >= s.v.hi + (s.v.lo + s.err);
}

// x = m 2^e with m in [0.7075, 1.4151), and the table row of m.
struct RowOf {
    double m; // in [0.7075, 1.4151)
    int e;    // x = m 2^e
    int row;  // the logarithm's table row of m
};

// For a positive normal x: with t = bits(x) - kLogOffsetBits, e is the top
// 12 bits of t (signed), the row the 9 after them, and m = x 2^-e
// (ElementaryTables.h). Constant shifts only, so the row is ready a few
// integer operations after x.
inline RowOf rowOf(double x)
{
    const std::uint64_t bits = bitsOf(x);
    const std::uint64_t t = bits - tables::kLogOffsetBits;
    constexpr std::uint64_t kExponentField = std::uint64_t(0xfff) << 52;
    RowOf r;
    r.e = static_cast<int>(static_cast<std::int64_t>(t) >> 52); // an arithmetic shift
    r.row = static_cast<int>((t >> 43) & (tables::kLogRows - 1));
    r.m = fromBits(bits - (t & kExponentField));
    return r;
}

// rowOf with the exponent of a scaling already applied added to e, and m
// split for the second step.
struct Reduced {
    double m;      // in [0.7075, 1.4151)
    int e;         // x = m 2^e
    int row;       // the logarithm's table row of m
    double mh, ml; // m = mh + ml, mh the top 42 bits
};

inline Reduced reduce(double x, int extraExponent)
{
    const RowOf row = rowOf(x);
    Reduced r;
    r.m = row.m;
    r.e = row.e + extraExponent;
    r.row = row.row;
    r.mh = fromBits(bitsOf(r.m) & ~std::uint64_t(0x7ff));
    r.ml = r.m - r.mh;
    return r;
}

// x in the logarithm's table row of 1 (with exponent 0): [1 - 2^-11, 1 + 2^-10).
inline bool inRowOfOne(double x) { return x >= 1.0 - 0x1p-11 && x < 1.0 + 0x1p-10; }

// The terms of ln x for a positive normal x: e ln2 + ln p exactly in `big`
// (e kLn2Hi + hi(ln p), both multiples of 2^-42 below 2^10), u = (m - p) c
// rounded once, the small rest of e ln2 + ln p, and the polynomial of
// ln(1 + u) - u in two parts, u^2 (-1/2 + u/3) and
// u^4 (-1/4 + u/5 - u^2/6), formed side by side for a short chain of
// dependent operations (Log.cpp).
struct LogTerms {
    double big;
    double u;
    double small;
    double second;
    double fourth;
};

inline LogTerms logTerms(double x)
{
    using namespace tables;
    const RowOf r = rowOf(x);
    const double* point = kLogPoint[r.row]; // p, c ~ 1/p, ln p as hi + lo
    LogTerms t;
    t.u = (r.m - point[0]) * point[1];
    const double u2 = t.u * t.u;
    t.second = u2 * (-0.5 + t.u * (1.0 / 3));
    t.fourth = (u2 * u2) * ((-0.25 + t.u * 0.2) + u2 * (-1.0 / 6));
    const double ed = static_cast<double>(r.e);
    t.big = ed * kLn2Hi + point[2];
    t.small = point[3] + ed * kLn2Lo;
    return t;
}

// The logarithm's first step for a positive normal x: ln x ~ hi + lo with
// an absolute error below 2^-63 (Log.cpp), and below 2^-60 |ln x| for x in
// the row of 1; u is added to the large terms exactly, so |lo| < 2^-20.9.
// (Whether x is in the row of 1 is left to the caller's rare path: a flag
// formed here would be kept through the common one.)
inline DD logQuickStep(double x)
{
    const LogTerms t = logTerms(x);
    const DD s = fastTwoSum(t.big, t.u);
    const double low = (((t.small + s.lo) + t.second) + t.fourth); // |low| < 2^-11 |s.hi|: see roundIfSafe
    return {s.hi, low};
}

inline constexpr double kLogQuickError = 0x1p-63;
inline constexpr double kLogQuickRelativeError = 0x1p-60; // near one

// The inline log's sum: the same terms with u added to the small ones in
// double, e ln2 + ln p left apart as hi (unnormalised, |lo| < 2^-9.9): two
// operations and a step of the chain fewer than the exact sum, for a bound
// of 2^-61.19 and a test of 5 * 2^-63 (Log.cpp). hi is 0 in the row of 1
// with e = 0, where the test never passes.
inline DD logInlineSum(double x)
{
    const LogTerms t = logTerms(x);
    return {t.big, ((t.u + t.small) + t.second) + t.fourth};
}

inline constexpr double kLogInlineError = 0x1.4p-61; // 5 * 2^-63

// The paths the inline exp and log leave to Exp.cpp and Log.cpp.
double expOutsideScaledRange(double x);
double expAfterFirstStep(double x);
double logOutsideNormal(double x);
double logAfterFirstStep(double x);

} // namespace elementary::detail
