// The natural logarithm, correctly rounded to nearest.
//
// Method. x = m 2^e with m in [0.707, 1.415) (subnormal x scaled by 2^54
// first); j is the integer nearest 512 (m - 1), c = 1/(1 + j/512) to
// nearest (c = 1 for j = 0), and u = m c - 1 is exact as a double-double
// (Dekker's product, then a subtraction exact by Sterbenz's lemma), with
// |u| <= 2^-9.5. ln x = e ln2 + (-ln c) + ln(1 + u), where ln2 is kLn2Hi
// (42 bits, e kLn2Hi exact) + kLn2Lo, -ln c comes from the table as a
// double-double, and ln(1 + u) = u - u^2/2 + u^3 (1/3 - u/4 + ... + u^6/9),
// u^2 as an exact product, the rest in double. The large parts are added
// with exact two-sums, the small ones in double. The constants and tables
// are written by tools/elementary/make_tables.cpp from MPFR.
//
// Error of the fast path (absolute unless said):
//   table -ln c: 2^-108; e ln2: below 2^-86 for |e| <= 1075
//   u exact; the parts of u^2/2 left out or rounded: < 2^-100
//   u^3 part: relative error below 4 * 2^-53 on |u|^3/3 <= 2^-30.1: < 2^-81.1;
//     u^3 - uh^3 left out (about uh^2 ul): < 2^-81.5; truncation: < 2^-98
//   the sum of the small parts: 8 roundings below 2^-53 * 2^-29: < 2^-79
// Total below 2^-78.3; the rounding test uses 2^-77. For e = 0 and j = 0
// (x within 2^-10 of 1) every term scales with u: the error is below
// 2^-71 |ln x| and the test uses 2^-69 |ln x|.
// Rounding test as in Exp.cpp; otherwise (about one argument in 2^23) the
// accurate path decides (Accurate.cpp).
#include "Elementary.h"
#include "ElementaryTables.h"
#include "Internal.h"

#include <limits>

namespace elementary {

namespace detail {

LogParts logCore(double x, int extraExponent)
{
    using namespace tables;
    const std::uint64_t bits = bitsOf(x);
    constexpr std::uint64_t kFraction = (std::uint64_t(1) << 52) - 1;
    constexpr std::uint64_t kSqrt2Fraction = 0x6a09e667f3bcdu; // fraction bits of sqrt 2
    int e = static_cast<int>(bits >> 52) - 1023 + extraExponent;
    std::uint64_t mbits = (bits & kFraction) | (std::uint64_t(1023) << 52);
    if ((bits & kFraction) > kSqrt2Fraction) {
        mbits -= std::uint64_t(1) << 52; // m / 2
        ++e;
    }
    const double m = fromBits(mbits);
    const double d = m - 1.0; // exact
    constexpr double kRoundInteger = 0x1.8p52;
    const int j = static_cast<int>((d * 512.0 + kRoundInteger) - kRoundInteger);

    DD u{d, 0.0};
    double lh = 0.0;
    double ll = 0.0;
    if (j != 0) {
        const double* row = kLogTable[j - kLogFirst];
        lh = row[1];
        ll = row[2];
        const DD p = twoProd(m, row[0]);
        u = fastTwoSum(p.hi - 1.0, p.lo);
    }
    const double uh = u.hi;
    const DD sq = twoProd(uh, uh);
    const double poly =
        uh * sq.hi *
        (1.0 / 3 +
         uh * (-0.25 + uh * (0.2 + uh * (-1.0 / 6 + uh * (1.0 / 7 + uh * (-0.125 + uh * (1.0 / 9)))))));

    const double ed = static_cast<double>(e);
    const DD s1 = fastTwoSum(ed * kLn2Hi, lh);
    const DD s2 = fastTwoSum(s1.hi, uh);
    const DD s3 = fastTwoSum(s2.hi, -0.5 * sq.hi);
    double low = ll + ed * kLn2Lo;
    low += u.lo - uh * u.lo;
    low += poly - 0.5 * sq.lo;
    low += (s1.lo + s2.lo) + s3.lo;
    LogParts parts;
    parts.log = fastTwoSum(s3.hi, low);
    parts.err = (e == 0 && j == 0) ? 0x1p-69 * (parts.log.hi < 0 ? -parts.log.hi : parts.log.hi) : 0x1p-77;
    parts.mantissa = m;
    parts.exponent = e;
    return parts;
}

} // namespace detail

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kSmallestNormal = 0x1p-1022;

} // namespace

double log(double x)
{
    if (x != x)
        return x + x;
    if (x == 0.0)
        return -1.0 / (x * x); // -inf, division by zero
    if (x < 0.0)
        return (x - x) / (x - x); // NaN, invalid
    if (x == kInfinity)
        return x;
    if (x == 1.0)
        return 0.0;
    const bool subnormal = x < kSmallestNormal;
    const detail::LogParts parts = detail::logCore(subnormal ? x * 0x1p54 : x, subnormal ? -54 : 0);
    double result;
    if (detail::roundIfSafe(parts.log, parts.err, 0, result))
        return result;
    return detail::logAccurate(parts);
}

} // namespace elementary
