// The engine's own exponential, logarithm and power: correctly rounded to
// nearest, the same bits on every platform (plain IEEE double operations and
// integer arithmetic, no long double, no fused multiply-add, no C library
// call; the square root is the IEEE operation, correctly rounded). Special
// values and the IEEE flags invalid, division by zero and overflow follow
// the C functions: exp overflow is a real overflowing
// multiplication, log(0) a division by zero, log(-1) an invalid operation;
// an ordinary argument raises none of the three (inexact and underflow may
// be raised).
//
// exp and log are inline: the first step, which decides almost every
// argument, costs no call; the rest is out of line.
#pragma once

#include "elementary/FastSteps.h"

#include <cmath>

namespace elementary {

// e^x for any double x (a pure number): correctly rounded to nearest,
// subnormal results included; +inf with overflow above 709.782712893384.
inline double exp(double x)
{
    // NaN, infinities, overflow, underflow and results near the subnormal
    // range in one quiet comparison (no invalid flag on a quiet NaN).
    if (!std::islessequal(std::fabs(x), detail::kExpScaledLimit))
        return detail::expOutsideScaledRange(x);
    double result;
    if (detail::expScaledQuickStep(x, result))
        return result;
    return detail::expAfterFirstStep(x);
}

// The natural logarithm of any double x (a pure number), correctly rounded
// to nearest: -inf for +-0 (division by zero), NaN for x < 0 (invalid).
inline double log(double x)
{
    // Zero, subnormal, negative, infinite and NaN arguments in one test.
    constexpr std::uint64_t kSmallestNormalBits = std::uint64_t(1) << 52;
    constexpr std::uint64_t kInfinityBits = std::uint64_t(0x7ff) << 52;
    if (detail::bitsOf(x) - kSmallestNormalBits >= kInfinityBits - kSmallestNormalBits)
        return detail::logOutsideNormal(x);
    double rounded;
    if (detail::roundsSafely(detail::logInlineSum(x), detail::kLogInlineError, rounded))
        return rounded;
    return detail::logAfterFirstStep(x);
}

// x^y (pure numbers). Correctly rounded to nearest, exact cases and exact
// halfway cases included, for every double x when y is 1.5, 3, 3.5, 4, 7.5
// (any y > 0 with 2y a whole number up to 16 has the same guarantee) and,
// to the precision stated in Pow.cpp, for 5.25588 and every other y. Special
// values as the C pow: pow(x, 0) = 1, pow(1, y) = 1, a negative x with a
// y that is not a whole number gives NaN (invalid), pow(0, y < 0) is +-inf
// (division by zero).
double pow(double x, double y);

} // namespace elementary
