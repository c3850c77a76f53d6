// x^y, correctly rounded to nearest for the exponents the engine and the
// altitude formula use (see Elementary.h).
//
// Method. For 2y a whole number from 1 to 16 and |x| in [2^-64, 2^64], first
// a product of double-doubles (powerOfHalves, below). Otherwise, and when
// that cannot decide, x^y = e^(y ln|x|). A first try with the first steps of the
// logarithm (plain double, 2^-62 absolute or 2^-60 |ln x| near 1) and the
// exponential (2^-60); then ln|x| as a double-double from the logarithm's
// second step (Log.cpp, absolute error below 2^-69, or 2^-61 |ln x| for x
// within 2^-10 of 1), z = y ln|x| as a double-double (Dekker's product; the
// rounding of y lo is below 2^-104 |z|), e^z by the exponential's first
// and, when that cannot decide, second step (Exp.cpp, 2^-60 and 2^-80).
// The relative error of the result is below that of e^z plus
// |y| err(ln) + 2^-103 |z| (and |y| 2^-71 in the first try, whose z
// carries the logarithm's unnormalised low part); the rounding test is that of Exp.cpp with this
// bound. Otherwise, and for results below 2^-1021, the accurate
// path decides (Accurate.cpp), exactly for 2y a whole number from 1 to 16.
// A negative x with a whole y gives the power of |x| with the sign of
// (-1)^y.
#include "Elementary.h"
#include "Internal.h"

#include <cmath>
#include <limits>

namespace elementary {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kSmallestNormal = 0x1p-1022;
constexpr double kTwoTo53 = 0x1p53;

// Whether y is a whole number, and if so whether it is odd.
bool isWhole(double y, bool& odd)
{
    const double ay = y < 0 ? -y : y;
    odd = false;
    if (ay >= kTwoTo53)
        return true; // every double from 2^53 on is even
    const double whole = static_cast<double>(static_cast<std::int64_t>(ay));
    if (whole != ay)
        return false;
    odd = (static_cast<std::int64_t>(ay) & 1) != 0;
    return true;
}

// The result of a power too large (grow) or too small for a double, with the
// overflow or underflow a real multiplication raises.
double outOfRange(bool grow, bool negative, double x)
{
    const double ax = (x < 0 ? -x : x) + 2.0; // at least 2: ax 2^1023 overflows
    const double r = grow ? ax * 0x1p1023 : (0x1p-1074 / ax) * 0x1p-60;
    return negative ? -r : r;
}

double powOfZero(double x, double y, bool yOdd, bool yWhole)
{
    const bool keepSign = yWhole && yOdd && (detail::bitsOf(x) >> 63) != 0;
    if (y < 0) {
        const double inf = 1.0 / (x * x); // +inf, division by zero
        return keepSign ? -inf : inf;
    }
    return keepSign ? -0.0 : 0.0;
}

double powOfInfinity(double x, double y, bool yOdd, bool yWhole)
{
    const bool negate = x < 0 && yWhole && yOdd;
    const double r = (y < 0) ? 0.0 : kInfinity;
    return negate ? -r : r;
}

double powToInfinity(double x, double y)
{
    const double ax = x < 0 ? -x : x;
    if (ax == 1.0)
        return 1.0;
    const bool grows = (ax > 1.0) == (y > 0);
    return grows ? kInfinity : 0.0;
}

// x^y for 2y = n a whole number from 1 to 16 and x in [2^-64, 2^64] (the
// engine's exponents), without logarithm or exponential: x^k (k = n/2
// rounded down) as a double-double by squaring and multiplying, times
// sqrt x as a double-double when n is odd.
//   x^2 is an exact product; x^3 = x^2 x, x^4 = (x^2)^2, x^5 .. x^7 =
//   x^4 x^(k-4) and x^8 = (x^4)^2. Each squaring (h + l)^2 ~ h^2 (exact
//   product) + 2hl, each product (h + l) x ~ h x (exact) + l x and each
//   product of two double-doubles (h + l)(h' + l') ~ h h' (exact) + h l' +
//   l h', renormalised (|l| <= 2^-53 |h|), adds a relative error below
//   2^-102 (roundings below 2^-104.4 each and the term l^2 or l l' left
//   out); a squaring doubles the error carried in, so x^k is within
//   3 2^-102 < 2^-100.4. sqrt x = s + (x - s^2)/(2s), s the IEEE square
//   root (correctly rounded), x - s^2 from the exact product s s (x - s s_hi
//   exact: the two are within a factor two), is within 3 2^-105 (the
//   residual's and the quotient's roundings and the second-order term).
//   The last product of two double-doubles adds below 2^-102. In total below
//   2^-99.6, relative; the test uses 2^-90 |v| (the magnitudes stay far
//   from overflow and underflow: every part not zero is above 2^-700).
//   Exact results come out exactly; results halfway between two doubles
//   always fail the test and go to the general path, which decides them.
namespace halves {

using detail::DD;

DD square(DD a)
{
    const DD p = detail::twoProd(a.hi, a.hi);
    return detail::fastTwoSum(p.hi, p.lo + 2.0 * a.hi * a.lo);
}

DD times(DD a, double x)
{
    const DD p = detail::twoProd(a.hi, x);
    return detail::fastTwoSum(p.hi, p.lo + a.lo * x);
}

DD product(DD a, DD b)
{
    const DD p = detail::twoProd(a.hi, b.hi);
    return detail::fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DD squareRoot(double x)
{
    const double s = std::sqrt(x);
    const DD sq = detail::twoProd(s, s);
    const double residual = (x - sq.hi) - sq.lo;
    return detail::fastTwoSum(s, residual / (2.0 * s));
}

// x^k for k from 1 to 8, at most three operations deep.
DD wholePower(double x, int k)
{
    if (k == 1)
        return {x, 0.0};
    const DD x2 = detail::twoProd(x, x);
    if (k == 2)
        return x2;
    if (k == 3)
        return times(x2, x);
    const DD x4 = square(x2);
    if (k == 4)
        return x4;
    if (k == 8)
        return square(x4);
    return product(x4, wholePower(x, k - 4));
}

} // namespace halves

bool powerOfHalves(double ax, double y, double& result)
{
    const double twice = 2.0 * y;
    if (!(twice >= 1.0 && twice <= 16.0 && ax >= 0x1p-64 && ax <= 0x1p64))
        return false;
    const int n = static_cast<int>(twice);
    if (n != twice)
        return false;
    const int k = n >> 1;
    detail::DD v;
    if ((n & 1) == 0)
        v = halves::wholePower(ax, k);
    else if (k == 0)
        v = halves::squareRoot(ax);
    else
        v = halves::product(halves::wholePower(ax, k), halves::squareRoot(ax));
    return detail::roundsSafely(v, 0x1p-90 * v.hi, result);
}

// The first try: the logarithm's and the exponential's first steps, for a
// normal x and |y ln x| below 700 (far from overflow and underflow).
// z = y ln x = zh + zl with zh = y l_hi rounded and zl = (its error by
// Dekker's product) + y l_lo: the exponential starts from zh while zl is
// still being formed. l_lo is not normalised (|l_lo| < 2^-19.2), so for
// |y| <= 16, |zl| < 2^-15, within what the exponential's first step takes;
// a larger |y| renormalises z first. The roundings of y l_lo and of the sum
// are below |y| 2^-71 + 2^-105 |z|; with the logarithm's, the error of z is
// below |y| (err(ln) + 2^-71) + 2^-103 |z|, carried into the power as a
// relative error.
template <bool kRenormalise>
bool quickPower(double ax, double y, double ay, double& result)
{
    const detail::DD l = detail::logQuickStep(ax);
    const double logErr =
        detail::inRowOfOne(ax) ? detail::kLogQuickRelativeError * (l.hi < 0 ? -l.hi : l.hi) : detail::kLogQuickError;
    const detail::DD product = detail::twoProd(y, l.hi);
    const double low = product.lo + y * l.lo;
    const detail::DD z = kRenormalise ? detail::fastTwoSum(product.hi, low) : detail::DD{product.hi, low};
    if (!(z.hi > -700.0 && z.hi < 700.0))
        return false;
    int e;
    const detail::DD v = detail::expQuickStep<true>(z.hi, z.lo, e);
    const double az = z.hi < 0 ? -z.hi : z.hi;
    const double err = detail::kExpQuickError + ay * (logErr + 0x1p-71) + 0x1p-103 * az;
    return detail::roundIfSafe(v, v.hi * err, e, result);
}

bool quickPower(double ax, double y, double ay, double& result)
{
    if (!(ax >= kSmallestNormal && ay <= 0x1p20))
        return false;
    return ay <= 16.0 ? quickPower<false>(ax, y, ay, result) : quickPower<true>(ax, y, ay, result);
}

} // namespace

double pow(double x, double y)
{
    if (y == 0.0 || x == 1.0)
        return 1.0;
    if (x != x || y != y)
        return x + y;
    if (y == kInfinity || y == -kInfinity)
        return powToInfinity(x, y);
    bool yOdd;
    const bool yWhole = isWhole(y, yOdd);
    if (x == 0.0)
        return powOfZero(x, y, yOdd, yWhole);
    if (x == kInfinity || x == -kInfinity)
        return powOfInfinity(x, y, yOdd, yWhole);
    if (x < 0 && !yWhole)
        return (y - y) / (y - y); // NaN, invalid
    const bool negative = x < 0 && yOdd;
    const double ax = x < 0 ? -x : x;
    const double ay = y < 0 ? -y : y;
    double result;
    if (powerOfHalves(ax, y, result) || quickPower(ax, y, ay, result))
        return negative ? -result : result;
    const bool subnormal = ax < kSmallestNormal;
    const detail::LogParts parts = detail::logCore(subnormal ? ax * 0x1p54 : ax, subnormal ? -54 : 0);

    if (ay > 0x1p64) // |ln x| >= 2^-54 for x != 1, so |y ln x| > 2^10
        return outOfRange((parts.log.hi > 0) == (y > 0), negative, x);
    const detail::DD product = detail::twoProd(y, parts.log.hi);
    const detail::DD z = detail::fastTwoSum(product.hi, product.lo + y * parts.log.lo);
    if (z.hi > 710.0)
        return outOfRange(true, negative, x);
    if (z.hi < -746.0)
        return outOfRange(false, negative, x);
    // The error of z, relative to the power, then e^z in two steps.
    const double az = z.hi < 0 ? -z.hi : z.hi;
    const double zErr = ay * parts.err + 0x1p-103 * az;
    int e;
    const detail::DD quick = detail::expQuick(z.hi, z.lo, e);
    if (e > -1021 && detail::roundIfSafe(quick, quick.hi * (detail::kExpQuickError + zErr), e, result))
        return negative ? -result : result;
    const detail::DD v = detail::expCore(z.hi, z.lo, e);
    if (e > -1021 && detail::roundIfSafe(v, v.hi * (detail::kExpCoreError + zErr), e, result))
        return negative ? -result : result;
    if (ay >= 0x1p30) { // no accurate path: the fast result (never in the engine's use)
        result = detail::scaleByPowerOfTwo(v.hi + v.lo, e);
        return negative ? -result : result;
    }
    return detail::powAccurate(ax, y, parts, negative);
}

} // namespace elementary
