// The engine's arithmetic, checked as it happens.
//
// A method computes on Real: a double whose every operation is the plain
// IEEE double operation, in the order written, and which also notes in the
// calling thread's fault record whether that operation was a fault: a
// division by zero, an overflow or an invalid operation, with the meaning
// the processor's status flags give them. The engine never reads or writes
// the floating-point environment itself.
//
// One rule serves + - * / and the elementary functions alike:
// - a NaN result from operands none of which is a NaN is an invalid
//   operation (0 / 0, inf - inf, 0 * inf, the logarithm of a negative
//   number);
// - an infinite result from operands that are all finite is an overflow or
//   a division by zero (the logarithm of 0 included);
// - a signalling NaN among the operands is an invalid operation.
// Every one of them gives a result that is not finite, so an operation
// tests only that and leaves the rest to a slow path that hardly ever runs.
//
// Ordered comparisons are not operations of Real: a comparison with a NaN
// is an invalid operation too, so a method compares through its guard
// (FaultGuard.h). A test-only build with VAPCORE_HARDWARE_FAULT_ORACLE
// computes on plain doubles and lets its guard read the processor's flags.
#pragma once

#include "ElementaryFunctions.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vapcore {

namespace faults {

// Whether a fault has been noted on this thread since the innermost guard
// cleared the record (see FaultGuard). Initial-exec: the library's
// thread-local block stays a few bytes, so a program can still load the
// library at run time, and a guard reaches it at a fixed offset.
#if defined(__ELF__)
inline constinit thread_local bool noted __attribute__((tls_model("initial-exec"))) = false;
#else
inline constinit thread_local bool noted = false;
#endif

inline bool isSignallingNaN(double x)
{
    constexpr std::uint64_t kExponent = 0x7ff0000000000000u;
    constexpr std::uint64_t kQuietBit = 0x0008000000000000u;
    constexpr std::uint64_t kFraction = 0x000fffffffffffffu;
    std::uint64_t bits; // std::bit_cast, which not every platform's C++ library has yet
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & kExponent) == kExponent && (bits & kFraction) != 0 && (bits & kQuietBit) == 0;
}

// The slow path: `result`, not finite, came from operands `a` and `b` (a
// function of one argument passes 0 as `b`). Kept out of line, so that the
// common path of every operation stays one test.
[[gnu::cold, gnu::noinline]] inline void noteIfFault(double result, double a, double b)
{
    const bool fault = std::isnan(result)
                           ? !(std::isnan(a) || std::isnan(b)) || isSignallingNaN(a) || isSignallingNaN(b)
                           : std::isfinite(a) && std::isfinite(b);
    if (fault)
        noted = true;
}

} // namespace faults

class Real {
public:
    constexpr Real(double value = 0.0) noexcept : value_(value) {}
    constexpr operator double() const noexcept { return value_; }

private:
    double value_;
};

// The result of one operation on `a` and `b`, its fault noted.
inline Real checked(double result, [[maybe_unused]] double a, [[maybe_unused]] double b = 0.0) noexcept
{
#ifndef VAPCORE_HARDWARE_FAULT_ORACLE
    if (!std::isfinite(result)) [[unlikely]]
        faults::noteIfFault(result, a, b);
#endif
    return Real(result);
}

#define VAPCORE_CHECKED_OPERATOR(op)                                                                       \
    inline Real operator op(Real a, Real b) noexcept { return checked(double(a) op double(b), a, b); }     \
    inline Real operator op(Real a, double b) noexcept { return checked(double(a) op b, a, b); }           \
    inline Real operator op(double a, Real b) noexcept { return checked(a op double(b), a, b); }
VAPCORE_CHECKED_OPERATOR(+)
VAPCORE_CHECKED_OPERATOR(-)
VAPCORE_CHECKED_OPERATOR(*)
VAPCORE_CHECKED_OPERATOR(/)
#undef VAPCORE_CHECKED_OPERATOR

// A change of sign is exact and never a fault.
inline Real operator-(Real a) noexcept { return Real(-double(a)); }

// Ordered comparisons of Real go through a guard, which counts a NaN as a
// fault. Equality tests stay allowed: the engine makes them only on values
// its guard has found finite.
#define VAPCORE_NO_ORDERED_COMPARISON(op)             \
    bool operator op(Real, Real) = delete;            \
    bool operator op(Real, double) = delete;          \
    bool operator op(double, Real) = delete;
VAPCORE_NO_ORDERED_COMPARISON(<)
VAPCORE_NO_ORDERED_COMPARISON(<=)
VAPCORE_NO_ORDERED_COMPARISON(>)
VAPCORE_NO_ORDERED_COMPARISON(>=)
#undef VAPCORE_NO_ORDERED_COMPARISON

namespace faults {

// The second evaluation, out of line so that the first keeps none of its
// intermediate results for it.
template <class Expression, class... Arguments>
[[gnu::cold, gnu::noinline]] Real evaluateChecked(Expression expression, Arguments... arguments) noexcept
{
    return expression(Real(arguments)...);
}

} // namespace faults

// One expression checked once. `expression` is a generic callable written
// once for any number type; it is evaluated on plain doubles, and only when
// that result is not finite, again on Real, operation by operation, which
// notes exactly the faults the checked operations would have noted (the
// second evaluation does the same operations in the same order, so it gives
// the same bits). The arguments are taken as doubles.
//
// Why one test of the result suffices: every fault gives its operation a
// result that is not finite (see above), so a fault-free evaluation is one
// whose every intermediate result is finite; and an expression whose every
// intermediate result reaches the result only as an operand of + - *, as
// the dividend (never the divisor) of /, or as the argument of logOf or of
// powOf to a positive exponent cannot turn an infinity or a NaN back into a
// finite number: inf + x, inf * x, inf / x, log(inf), pow(inf, y) and every
// operation on a NaN give an infinity or a NaN. So when the result is
// finite, no operation of the expression faulted. Only expressions of that
// form may be passed here: a divisor, an exponential's argument or a
// comparison that is an intermediate result could make an infinity vanish
// (x / inf = 0, exp(-inf) = 0) and hide its fault; the arguments themselves
// may stand anywhere.
template <class Expression, class... Arguments>
inline Real checkedExpression(Expression expression, Arguments... arguments) noexcept
{
    const double result = expression(static_cast<double>(arguments)...);
#ifndef VAPCORE_HARDWARE_FAULT_ORACLE
    if (!std::isfinite(result)) [[unlikely]]
        return faults::evaluateChecked(expression, static_cast<double>(arguments)...);
#endif
    return Real(result);
}

// The elementary functions on Real, checked by the same rule.
inline Real expOf(Real x) noexcept { return checked(expOf(double(x)), x); }
inline Real logOf(Real x) noexcept { return checked(logOf(double(x)), x); }
inline Real powOf(Real x, double y) noexcept { return checked(powOf(double(x), y), x, y); }

} // namespace vapcore
