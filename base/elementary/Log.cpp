// The natural logarithm, correctly rounded to nearest.
//
// Method. x = m 2^e with m in [0.7075, 1.4151) (subnormal x scaled by 2^54
// first), e and the table row taken from t = bits(x) - kLogOffsetBits with
// constant shifts (rowOf and reduce, FastSteps.h): the row's interval of m
// is 2^-10 wide below 1 and 2^-9 wide above 1, the row of 1 is
// [1 - 2^-11, 1 + 2^-10). For the second step (the first one's own points
// are below), c = 2/(m_low + m_high) of the row rounded to a multiple of 2^-10 (at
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
// 1. Plain double (logQuickStep, FastSteps.h) on its own table kLogPoint:
//    for each row a point p near its middle, c = 1/p to nearest chosen with
//    |p c - 1| < 2^-63 (the generator searches the doubles next to the
//    middle), ln p = hi + lo (hi a multiple of 2^-42); p = c = 1, ln p = 0
//    in the row of 1. Then ln x = e ln2 + ln p + ln(1 + u') with
//    u' = (m - p)/p: m - p is exact (Sterbenz's lemma: m and p lie in one
//    row, within a factor two), (m - p) c = u' (p c) is u' within
//    2^-63 |u'|, and u = (m - p) c rounded once. |u| <= 2^-10 (half a row
//    over p: 2^-11/0.7075 below 1, 2^-10/p above; the tables test checks
//    every row). ln(1 + u) ~ u + (u^2 (-1/2 + u/3) + u^4 ((-1/4 + u/5) -
//    u^2/6)); e kLn2Hi + hi exact (both multiples of 2^-42 below 2^10),
//    added to u with a fast two-sum (hi outweighs |u| in every row but that
//    of 1, where it is 0; the tables test checks it); the polynomial's two
//    parts are added to the small terms one after the other. Error
//    (absolute): u rounded: half an ulp of |u| <= 2^-10, < 2^-64; c's
//    error: 2^-63 |u| < 2^-73; the polynomial: truncation u^7/7 < 2^-72.8,
//    evaluation (|u^2 (...)| < 2^-20.9, four roundings) < 2^-72; the small
//    sums (two of them below 2^-20.9, half an ulp 2^-74 each; the others
//    below 2^-33) and e ln2, ln p to 2^-86: < 2^-72.9. Total below 2^-63.9
//    (2^-64 measured); the test uses 2^-63 (kLogQuickError; the test's own
//    roundings of lo -+ err, |lo| < 2^-20.9, stay below 2^-74). For e = 0
//    in the row of 1 u = m - 1 is exact and every term scales with u: the
//    error is below 2^-60.9 |ln x|; the test uses 2^-60 |ln x|. Against
//    the step it replaced (u = (mh c - 1) + ml c with c of 11 bits and
//    |u| < 2^-9.2) it saves three floating-point operations and the split
//    of m, and halves the bound.
//    The inline log (logInlineSum, FastSteps.h) tests the same terms
//    summed with fewer operations and a shorter chain: hi = e kLn2Hi +
//    hi(ln p) (exact) apart, lo = ((u + small) + second) + fourth with
//    small = lo(ln p) + e kLn2Lo, no two-sum. Each of the three sums is below
//    2^-10 + 2^-20.9 < 2^-9.99, so its rounding is below 2^-63 (half an ulp
//    of a number below 2^-9); with u's rounding (2^-64) and the terms above
//    (below 2^-71.5), the error is below 3.5 * 2^-63 + 2^-71.5 < 2^-61.19
//    (2^-62.1 measured). The test's own roundings of lo -+ err (below 2^-9)
//    take 2^-63 more: the test uses 5 * 2^-63 (kLogInlineError). It fails
//    for about one kelvin temperature in 800; those and every x near one
//    (hi = 0 in the row of 1, where it never passes) go to logAfterFirstStep,
//    which forms the exactly summed step above and tests it under its
//    absolute bound or, in the row of 1, its relative one.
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

// ln x for a positive normal x when the inline sum could not decide: the
// first step with u added exactly, under its absolute bound or, near one,
// its relative bound; then the second step.
double logAfterFirstStep(double x)
{
    double err;
    const DD quick = logQuick(x, err);
    double result;
    if (roundsSafely(quick, err, result))
        return result;
    const LogParts parts = logCore(x, 0);
    if (roundIfSafe(parts.log, parts.err, 0, result))
        return result;
    return logAccurate(parts);
}

} // namespace detail

} // namespace elementary
