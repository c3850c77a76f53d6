// The natural logarithm, correctly rounded to nearest.
//
// Method. x = m 2^e with m in [0.7075, 1.4151) (subnormal x scaled by 2^54
// first), e and the table row taken from t = bits(x) - kLogOffsetBits with
// constant shifts (reduce, FastSteps.h): the row's interval of m is 2^-10
// wide below 1 and 2^-9 wide above 1, the row of 1 is [1 - 2^-11, 1 + 2^-10),
// and c = 2/(m_low + m_high) of the row rounded to a multiple of 2^-10 (at
// most 11 significant bits; c = 1 in the row of 1). So |m c - 1| is at most
// half the width relative to m (2^-10.5 below 1, 2^-10 above) plus
// m 2^-11 from the rounding of c: |u| < 2^-9.23 < 2^-9.2 (the tables test
// checks every row), within 2^-10 of zero in the row of 1. With m = mh + ml,
// mh the top 42 bits of m, mh c and ml c are exact, mh c - 1 is exact
// (Sterbenz's lemma) and u = m c - 1 is exact as the two-sum of the two.
// Then
//   ln x = e ln2 + (-ln c) + ln(1 + u),
// ln2 = kLn2Hi (42 bits, e kLn2Hi exact) + kLn2Lo, -ln c from the table as
// a double-double, ln(1 + u) = u + u^2 (-1/2 + u/3 - ... + u^5/7) with the
// polynomial in double; the large parts are added with exact two-sums, the
// small ones in double. The constants and tables are written by
// tools/elementary/make_tables.cpp from MPFR.
//
// Two steps before the accurate path:
// 1. Plain double (logQuick): u = (mh c - 1) + ml c rounded once,
//    ln(1 + u) ~ u + (u^2 (-1/2 + u/3) + u^4 ((-1/4 + u/5) - u^2/6)), and
//    e kLn2Hi + hi(-ln c) exact (both multiples of 2^-42 below 2^10), added
//    to u with a fast two-sum (the table's -ln c outweighs the largest
//    |u| < 2^-9.2 of its row for every row but that of 1, where c = 1 and
//    -ln c = 0; the tables test checks it); the polynomial's two parts,
//    u^2 (-1/2 + u/3) and u^4 (-1/4 + u/5 - u^2/6), are added to the small
//    terms one after the other. Error (absolute): u rounded: < 2^-63; the
//    polynomial: truncation u^7/7 < 2^-67.2, evaluation < 2^-70.8; the
//    small sums: < 2^-70.4. Total below 2^-62.8 (2^-62.9 measured); the
//    test uses 2^-62 (the first test; in the row of 1, a second one). For
//    e = 0 in the row of 1 u is exact and the error is below
//    2^-60.9 |ln x|; the test uses 2^-60 |ln x|.
//    The test fails for about one kelvin temperature in 2000 (200 .. 650 K
//    measured), and for most x in [0.7075, 1.4151) away from 1, whose
//    absolute bound is too coarse.
// 2. Double-double (logCore): u as the exact two-sum, the polynomial to
//    u^7/7, the large parts added with exact two-sums. Error (absolute):
//    table -ln c: < 2^-95; e ln2: < 2^-86 for |e| <= 1075; u exact; the
//    polynomial: |u^2 (...)| < 2^-19.3, evaluated with a relative error
//    below 3 * 2^-53: < 2^-70.8; u_lo left out of it: < 2^-80; truncation
//    u^8/8: < 2^-76.6; the sums of the small parts: two roundings of a
//    partial sum below 2^-19.3 (< 2^-71.3), the others below 2^-86. Total
//    below 2^-70 (2^-71 measured); the test uses 2^-69. For e = 0 in the row
//    of 1 (x within 2^-10 of 1) every small term scales with u^2: below
//    9 * 2^-53 u^2 / 2 < 2^-61.8 |ln x| (2^-63.1 measured); the test uses
//    2^-61 |ln x|. About one argument in 2^17 (one in 2^8 within 2^-10 of 1)
//    goes on to the accurate path (Accurate.cpp).
// Rounding test as in Exp.cpp.
#include "Elementary.h"
#include "ElementaryTables.h"
#include "Internal.h"

#include <limits>

namespace elementary {

namespace detail {

DD logQuick(double x, double& err)
{
    const DD quick = logQuickStep(x);
    err = inRowOfOne(x) ? kLogQuickRelativeError * (quick.hi < 0 ? -quick.hi : quick.hi) : kLogQuickError;
    return quick;
}

LogParts logCore(double x, int extraExponent)
{
    using namespace tables;
    const Reduced r = reduce(x, extraExponent);
    const int e = r.e;
    const bool nearOne = e == 0 && r.row == kLogCentre;
    const double c = kLogInverse[r.row];
    const double* minusLogC = kLogOfInverse[r.row];
    const DD u = twoSum(r.mh * c - 1.0, r.ml * c);
    const double uh = u.hi;
    const double poly =
        uh * uh *
        (-0.5 + uh * (1.0 / 3 + uh * (-0.25 + uh * (0.2 + uh * (-1.0 / 6 + uh * (1.0 / 7))))));

    const double ed = static_cast<double>(e);
    const DD s1 = fastTwoSum(ed * kLn2Hi, minusLogC[0]);
    const DD s2 = twoSum(s1.hi, uh);
    double low = (minusLogC[1] + ed * kLn2Lo) + (u.lo - uh * u.lo);
    low += poly;
    low += s1.lo + s2.lo;
    LogParts parts;
    parts.log = fastTwoSum(s2.hi, low);
    parts.err = nearOne ? 0x1p-61 * (parts.log.hi < 0 ? -parts.log.hi : parts.log.hi) : 0x1p-69;
    parts.mantissa = r.m;
    parts.nearOne = nearOne;
    parts.exponent = e;
    return parts;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

double logOutsideNormal(double x)
{
    if (x != x)
        return x + x;
    if (x == 0.0)
        return -1.0 / (x * x); // -inf, division by zero
    if (x < 0.0)
        return (x - x) / (x - x); // NaN, invalid
    if (x == kInfinity)
        return x;
    const LogParts parts = logCore(x * 0x1p54, -54); // subnormal
    double result;
    if (roundIfSafe(parts.log, parts.err, 0, result))
        return result;
    return logAccurate(parts);
}

// ln x for a positive normal x when the first step's absolute bound could
// not decide: its relative bound near one, then the second step.
double logAfterFirstStep(double x, DD quick)
{
    double result;
    if (inRowOfOne(x) && roundsSafely(quick, kLogQuickRelativeError * (quick.hi < 0 ? -quick.hi : quick.hi), result))
        return result;
    const LogParts parts = logCore(x, 0);
    if (roundIfSafe(parts.log, parts.err, 0, result))
        return result;
    return logAccurate(parts);
}

} // namespace detail

} // namespace elementary
