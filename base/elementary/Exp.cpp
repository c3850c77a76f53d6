// e^x, correctly rounded to nearest.
//
// Method. x = k ln2/128 + r with k the integer nearest x 128/ln2 and
// |r| <= ln2/256 (+ 2^-40), so e^x = 2^(k >> 7) * 2^((k & 127)/128) * e^r.
// The table gives 2^(j/128) as a double-double, e^r is 1 + r + r^2/2 (r^2 as
// an exact product) + r^3 (1/6 + ... + r^4/5040) in double, and the product
// is a double-double v in (0.99, 2.01). Every constant and table entry is
// written by tools/elementary/make_tables.cpp from MPFR (ElementaryTables.h).
//
// Error of the fast path (absolute on v, |r| <= 2^-8.5, |k| < 2^18):
//   reduction: k times the three-part ln2/128 is exact but for the last part's
//     rounding and the constant's truncation: < 2^-104
//   r^2/2 exact; r*r_lo < 2^-70.5 with a rounding below 2^-123
//   r^3 part: relative error below 4 * 2^-53 on 2^-28.1: < 2^-79.1; the terms
//     left out of r^3 (3 r^2 r_lo / 6): < 2^-80; truncation r^8/8!: < 2^-83.3
//   the additions of the small terms: 5 roundings below 2^-53 * 2^-27: < 2^-77.7
//   the product with 2^(j/128): table 2^-105, Th*v_lo and its sum: < 2^-78.5
// Total below 2^-75.6; the rounding test uses 2^-74 (kExpCoreError).
// Rounding test: when v.hi + (v.lo - err) and v.hi + (v.lo + err) round to
// the same double, so does every value between them (rounding is monotone),
// the exact e^x 2^-k among them; then that double, scaled exactly, is e^x
// correctly rounded. Otherwise (about one argument in 2^20) and for results
// below 2^-1021 the accurate path decides (Accurate.cpp).
#include "Elementary.h"
#include "ElementaryTables.h"
#include "Internal.h"

#include <limits>

namespace elementary {

namespace detail {

DD expCore(double xh, double xl, int& e)
{
    using namespace tables;
    constexpr double kRoundInteger = 0x1.8p52;
    const double kd = (xh * k128ByLn2 + kRoundInteger) - kRoundInteger;
    const int k = static_cast<int>(kd);
    // xh - kd*A is exact (the two are within a factor two of each other, or
    // kd is zero); kd*A and kd*B are exact (32-bit parts, |kd| < 2^21).
    const double a = xh - kd * kLn2By128A;
    const DD s = twoSum(a, -(kd * kLn2By128B));
    const DD r = twoSum(s.hi, (s.lo - kd * kLn2By128C) + xl);

    const DD sq = twoProd(r.hi, r.hi);
    const double rh = r.hi;
    const double poly =
        rh * sq.hi *
        (1.0 / 6 + rh * (1.0 / 24 + rh * (1.0 / 120 + rh * (1.0 / 720 + rh * (1.0 / 5040)))));
    const double small = ((r.lo + rh * r.lo) + 0.5 * sq.lo) + poly;
    const DD u = fastTwoSum(rh, 0.5 * sq.hi);
    const DD one = fastTwoSum(1.0, u.hi);
    const double vlo = one.lo + (u.lo + small);

    const int j = k & 127;
    e = (k - j) / 128;
    const double th = kExp2[j][0];
    const double tl = kExp2[j][1];
    const DD p = twoProd(th, one.hi);
    const double plo = p.lo + (th * vlo + tl * one.hi);
    return fastTwoSum(p.hi, plo);
}

} // namespace detail

namespace {

// The largest double whose e^x rounds below infinity, and a bound below
// which e^x rounds to zero (e^x < 2^-1075).
constexpr double kOverflowAbove = 0x1.62e42fefa39efp+9; // 709.782712893384
constexpr double kZeroBelow = -0x1.75p+9;               // -746
constexpr double kTinyArgument = 0x1p-54;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

double exp(double x)
{
    if (x != x) // an equality test: quiet on a NaN, where an ordered one is not
        return x + x;
    if (x > kOverflowAbove) // +inf, or an overflow (x * 2^1023 overflows)
        return (x == kInfinity) ? x : x * 0x1p1023;
    if (x < kZeroBelow) // -inf, or 0 with underflow (|x| 2^-1074 2^-60 underflows)
        return (x == -kInfinity) ? 0.0 : (-x * 0x1p-1074) * 0x1p-60;
    if (x > -kTinyArgument && x < kTinyArgument)
        return 1.0 + x; // e^x within 2^-109 of 1 + x, never near a halfway point
    int e;
    const detail::DD v = detail::expCore(x, 0.0, e);
    double result;
    if (e > -1021 && detail::roundIfSafe(v, detail::kExpCoreError, e, result))
        return result;
    return detail::expAccurate(x);
}

} // namespace elementary
