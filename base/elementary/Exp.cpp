// e^x, correctly rounded to nearest.
//
// Method. x = k ln2/1024 + r with k the integer nearest x 1024/ln2 and
// |r| <= ln2/2048 (+ |x_lo|), so e^x = 2^(k >> 10) * 2^((k & 1023)/1024) * e^r;
// the table gives 2^(j/1024) as a double-double T = Th + Tl. Three steps,
// each taken only when the one before cannot decide the rounding:
//
// 1. Plain double (expQuickStep, FastSteps.h): r = ((x - k A) - k Rest) +
//    x_lo (A = ln2/1024 to 32 bits, k A exact; x_lo is pow's low part, zero
//    for exp, with |x_lo| <= 2^-15: |r| < 2^-11.43 < 2^-11, each rounding
//    below 2^-65), a = 1/2 + r/6, b = 1/24 + r/120,
//    v = Th + ((Th r + Tl) + (Th r^2)(a + r^2 b)), the last product the
//    same polynomial r^2/2 + ... + r^5/120 as q ~ e^r - 1 - r. Error on v
//    (absolute; 0.99 < v < 2.01):
//      r: the rounding of k Rest (< 2^-75), of the subtraction and of + x_lo
//        (< 2^-63.5) and the constant's truncation (< 2^-75), carried by
//        Th < 2 (with the factor e^r): < 2^-61.8;
//      the q term (|Th r^2 (a + r^2 b)| < 2^-22.8): r^2, Th r^2 and the
//        product rounded (2^-53 relative each), a + r^2 b within 2^-53 of
//        1/2 from its two additions and the constants 1/6, 1/24, 1/120 to
//        nearest, so below 5 * 2^-53 relative: < 2^-73.4; truncation
//        r^6/720: < 2^-78;
//      the roundings of Th r, of + Tl and of + the q term (each sum below
//        2^-10.4: < 2^-64 each): < 2^-62.4.
//    Total below 2^-61.05 (in units of 2^-64: 4.6 + 3.0 + 0.02); the test
//    uses 2^-60 (kExpQuickError), on Th + w unnormalised (|w| < 2^-10.4, so
//    the test's own roundings stay below 2^-63.4). About one argument in
//    130 goes on (0.79 % of -25 .. 10 measured).
//    The inline exp (expScaledSum and expScaledQuickStep, FastSteps.h,
//    |x| <= 600) works on the row scaled by 2^e (e = k >> 10, |e| <= 866)
//    with no floating-point scaling: Th' = Th 2^e is formed by adding e to
//    the exponent field of Th's bits (exact: Th' >= 2^-866 is normal), rel =
//    Tl/Th to nearest (kExp2Relative, |rel| < 2^-53, so Th' (1 + rel) is T 2^e
//    within 2^-106 relative), and
//      v = Th' + (Th' (r + rel) + (Th' r^2)(a + r^2/24)), a = 1/2 + r/6,
//    the polynomial r^2/2 + r^3/6 + r^4/24 of degree 4. Error, unscaled, in
//    units of 2^-64 (Th < 2, |r| < 2^-11.52 with r = (x - k A) - k Rest):
//      r: one rounding, half an ulp of |r| < 2^-11, 2^-65, carried by
//        Th e^r < 2.01: 1.005; k Rest rounded and the constant's truncation
//        (|k| < 2^19.8): < 0.001; rel's rounding: < 2^-42;
//      r + rel, Th' (r + rel) and the last sum of lo rounded, each below
//        2^-10.4 (half an ulp at most 2^-64): 3;
//      the q term (|Th r^2 (a + r^2/24)| < 2^-22.9), five roundings and the
//        constants 1/6 and 1/24 to nearest: < 0.02; truncation
//        Th (r^5/120 + r^6/720 + ...) < 2 * 2^-64.56 (1.005): 1.36.
//    Total below 5.4. The test's own roundings of v.lo -+ err (below 2^-10,
//    half an ulp at most 1) take 1 more, so the test uses 7 * 2^-64 2^e
//    (kExpScaledQuickError, scaled by the same integer addition); about one
//    argument in 300 goes on. Every operation gives 2^e times the unscaled
//    one's result as long as that result is at least 2^-1022 in magnitude
//    (the same rounding, one exponent further); a result below it (only a
//    term near zero, not Th', rel's product or the bound, all above 2^-930)
//    is off by less than 2^-1074, that is 2^-208 on the unscaled v, far
//    inside the slack between 5.4 and 6 units of 2^-64. The test's
//    subtractions v.lo -+ err 2^e are exact wherever their result is
//    subnormal (a difference of doubles that is subnormal is a double), and
//    hi + (...) >= 0.99 2^-866 rounds as the unscaled sum, scaled. So the
//    scaled step decides only when the unscaled argument holds, and its
//    hi + lo is e^x correctly rounded. Against the step it replaced (the
//    degree-5 polynomial on Th 2^e and Tl 2^e formed by three
//    multiplications) it saves five floating-point operations and keeps the
//    same chain of dependent operations after r.
// 2. Double-double (expCore, |x_lo| <= 2^-40): r as a double-double from the three-part
//    ln2/1024 (32, 32 and 53 bits, k times the first two exact), e^r =
//    1 + r + r^2/2 (r^2 an exact product) + r^3 (1/6 + ... + r^4/5040) in
//    double, times T with Dekker's product. Error on v (|r| <= 2^-11.5):
//      reduction: k C rounded (< 2^-111), the constant's truncation
//        (< 2^-107), + x_lo rounded (< 2^-97); the r^3 part: relative error
//        4 * 2^-53 on 2^-37: < 2^-88; the terms left out of it (r^2 r_lo/2):
//        < 2^-88; truncation r^8/8!: < 2^-107; the sums of the small terms:
//        < 2^-88.4; the product with T and its sums: < 2^-103.
//    Total below 2^-86; the test uses 2^-80 (kExpCoreError). About one
//    argument in 2^27 goes on.
// 3. The accurate path in fixed point (Accurate.cpp), also for every result
//    below 2^-1021.
// Rounding test: when v.hi + (v.lo - err) and v.hi + (v.lo + err) round to
// the same double, so does every value between them (rounding is monotone),
// the exact e^x 2^-k and v.hi + v.lo among them; that double (formed as
// v.hi + v.lo, or taken as the lower end in the inline exp), scaled
// exactly, is e^x correctly rounded.
//
// Every constant and table entry is written by tools/elementary/
// make_tables.cpp from MPFR (ElementaryTables.h).
#include "Elementary.h"
#include "ElementaryTables.h"
#include "Internal.h"

#include <limits>

namespace elementary {

namespace detail {

DD expQuick(double xh, double xl, int& e) { return expQuickStep<true>(xh, xl, e); }

DD expCore(double xh, double xl, int& e)
{
    using namespace tables;
    constexpr double kRoundInteger = 0x1.8p52;
    const double kd = (xh * k1024ByLn2 + kRoundInteger) - kRoundInteger;
    const int k = static_cast<int>(kd);
    // xh - kd*A is exact (the two are within a factor two of each other, or
    // kd is zero); kd*A and kd*B are exact (32-bit parts, |kd| < 2^21).
    const double a = xh - kd * kLn2By1024A;
    const DD s = twoSum(a, -(kd * kLn2By1024B));
    const DD r = twoSum(s.hi, (s.lo - kd * kLn2By1024C) + xl);

    const DD sq = twoProd(r.hi, r.hi);
    const double rh = r.hi;
    const double poly =
        rh * sq.hi *
        (1.0 / 6 + rh * (1.0 / 24 + rh * (1.0 / 120 + rh * (1.0 / 720 + rh * (1.0 / 5040)))));
    const double small = ((r.lo + rh * r.lo) + 0.5 * sq.lo) + poly;
    const DD u = fastTwoSum(rh, 0.5 * sq.hi);
    const DD one = fastTwoSum(1.0, u.hi);
    const double vlo = one.lo + (u.lo + small);

    const int j = k & 1023;
    e = (k - j) / 1024;
    const double th = kExp2[j][0];
    const double tl = kExp2[j][1];
    const DD p = twoProd(th, one.hi);
    const double plo = p.lo + (th * vlo + tl * one.hi);
    return fastTwoSum(p.hi, plo);
}

// The largest double whose e^x rounds below infinity, and a bound below
// which e^x rounds to zero (e^x < 2^-1075).
constexpr double kOverflowAbove = 0x1.62e42fefa39efp+9; // 709.782712893384
constexpr double kZeroBelow = -0x1.75p+9;               // -746
// Below -707 the result is near or below 2^-1021, where the steps' scaling
// by 2^e (e >= -1020 above -707) would not be exact.
constexpr double kNearSubnormalBelow = -707.0;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// e^x for |x| > 600 or NaN.
double expOutsideScaledRange(double x)
{
    if (x != x) // an equality test: quiet on a NaN, where an ordered one is not
        return x + x;
    if (x > kOverflowAbove) // +inf, or an overflow (x * 2^1023 overflows)
        return (x == kInfinity) ? x : x * 0x1p1023;
    if (x < kZeroBelow) // -inf, or 0 with underflow (2^-1074 / |x| underflows)
        return (x == -kInfinity) ? 0.0 : 0x1p-1074 / -x;
    if (x < kNearSubnormalBelow)
        return expAccurate(x); // the result is near or below 2^-1021
    int e;
    double result;
    const DD quick = expQuick(x, 0.0, e);
    if (roundIfSafe(quick, kExpQuickError, e, result))
        return result;
    return expAfterFirstStep(x);
}

// e^x for -707 <= x <= 709.78 when the first step cannot decide.
double expAfterFirstStep(double x)
{
    int e;
    double result;
    const DD v = expCore(x, 0.0, e);
    if (roundIfSafe(v, kExpCoreError, e, result))
        return result;
    return expAccurate(x);
}

} // namespace detail

} // namespace elementary
