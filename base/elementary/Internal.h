// Shared pieces of exp, log and pow: double-double arithmetic, exact scaling
// by powers of two, the fast cores and the accurate paths.
#pragma once

#include "FastSteps.h"
#include "Fixed.h"

#include <cstdint>
#include <cstring>

namespace elementary::detail {

// a + b = s + e exactly (any a, b without overflow).
inline DD twoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    const double e = (a - (s - bb)) + (b - bb);
    return {s, e};
}

// a * b = p + e exactly (Veltkamp splitting and Dekker's product) for
// |a|, |b| below 2^995 whose product is above 2^-969.
inline DD twoProd(double a, double b)
{
    constexpr double kSplit = 134217729.0; // 2^27 + 1
    const double ca = kSplit * a;
    const double ah = ca - (ca - a);
    const double al = a - ah;
    const double cb = kSplit * b;
    const double bh = cb - (cb - b);
    const double bl = b - bh;
    const double p = a * b;
    const double e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    return {p, e};
}

// m * 2^k with at most one rounding, the last multiplication's: exact when
// the result is a double, +-inf with the overflow flag when it is too large.
// For |m| in [2^-60, 2^60] and k from -1200 to 1200.
inline double scaleByPowerOfTwo(double m, int k)
{
    if (k > 900) {
        m *= powerOfTwo(900);
        k -= 900;
    } else if (k < -900) {
        m *= powerOfTwo(-900);
        k += 900;
    }
    return m * powerOfTwo(k);
}

// Rounds the double-double v * 2^e to nearest when the error bound `err`
// (absolute, on v) cannot move it across a rounding boundary; false when it
// may. v * 2^e must be a normal number. v need not be normalised, but the
// test's own roundings of v.lo -+ err (below 2^-53 (|v.lo| + err)) must stay
// within the slack between err and the true error bound: every caller has
// |v.lo| <= 2^-10 |v.hi| and err at least twice the true bound.
inline bool roundIfSafe(DD v, double err, int e, double& result)
{
    double rounded;
    if (!roundsSafely(v, err, rounded))
        return false;
    result = scaleByPowerOfTwo(rounded, e);
    return true;
}

// exp(xh + xl) = v * 2^e with 0.99 < v < 2.01, for |xh| <= 750: in plain
// double (expQuickStep out of line, |xl| <= 2^-15), |v - exp(xh + xl) 2^-e|
// < kExpQuickError, and in double-double (|xl| <= 2^-40), below
// kExpCoreError (Exp.cpp).
DD expQuick(double xh, double xl, int& e);
inline constexpr double kExpCoreError = 0x1p-80;
DD expCore(double xh, double xl, int& e);

// The logarithm of a positive normal double x * 2^extraExponent.
struct LogParts {
    DD log;          // ln x, normalised
    double err;      // bound on |log.hi + log.lo - ln x|
    double mantissa; // x = mantissa * 2^exponent, mantissa in [0.7075, 1.4151)
    int exponent;
    bool nearOne; // exponent 0 and mantissa within 2^-10 of 1: err is relative
};
LogParts logCore(double x, int extraExponent);
// ln x for a positive normal x in plain double: error below `err` (Log.cpp).
DD logQuick(double x, double& err);

// The accurate paths: fixed-point evaluation far beyond any rounding
// boundary a double can come near (see Accurate.cpp).
double expAccurate(double x);
double logAccurate(const LogParts& parts);
double powAccurate(double ax, double y, const LogParts& parts, bool negative);

// How many accurate results could not be told from a halfway point at the
// accurate path's precision (never seen; the tests require zero).
std::uint64_t unresolvedCount();

} // namespace elementary::detail
