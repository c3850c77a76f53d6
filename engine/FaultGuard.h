// The engine's floating-point fault guard.
//
// A guarded method creates one FaultGuard on entry: it saves the caller's
// floating-point status flags and clears them, and on exit it puts the
// caller's flags back. In between the method asks whether a division by
// zero, an overflow or an invalid operation has happened. A guarded method
// called from another one sees only the faults raised inside it, and the
// calling method never sees them.
//
// Two implementations give the same flags to every caller:
// - the portable one saves, clears and restores the whole status through
//   <cfenv> in every guarded method;
// - on x86-64 with the GNU C library, where every double of the engine and
//   of the maths functions lives in the SSE unit, only the outermost guard
//   of a thread saves and restores the caller's status. A nested guard keeps
//   the fault bits of its caller aside and puts them back, which is all a
//   nested method can observe: inexact and underflow raised inside the engine
//   are never tested and vanish when the outermost guard restores the
//   caller's flags. The registers are written only when a bit has to change.
//
// GCC does not honour FENV_ACCESS, so a value is pinned to memory (an empty
// asm that takes it as an in-out operand) before the flags are read; that
// keeps the arithmetic producing it from being scheduled after the test.
// Ordered comparisons go through the guard too: a comparison with a NaN is
// an invalid operation whatever instruction the compiler picks for it.
#pragma once

#include <cfenv>
#include <cmath>

#if defined(__x86_64__) && defined(__GLIBC__) && !defined(VAPCORE_LITERAL_SEARCH)
#define VAPCORE_SSE_FAULT_GUARD 1
#endif

namespace vapcore {

#ifdef VAPCORE_SSE_FAULT_GUARD

namespace sse {

// MXCSR status bits: invalid, denormal operand, division by zero, overflow,
// underflow, inexact. The denormal bit is not a <cfenv> exception and is
// never saved, cleared or restored.
inline constexpr unsigned kInvalid = 0x01;
inline constexpr unsigned kDivByZero = 0x04;
inline constexpr unsigned kOverflow = 0x08;
inline constexpr unsigned kFaults = kInvalid | kDivByZero | kOverflow;
inline constexpr unsigned kExceptions = 0x3d;

inline unsigned readCsr() noexcept
{
    unsigned csr;
    asm volatile("stmxcsr %0" : "=m"(csr) : : "memory");
    return csr;
}

inline void writeCsr(unsigned csr) noexcept { asm volatile("ldmxcsr %0" : : "m"(csr) : "memory"); }

inline unsigned x87Status() noexcept
{
    unsigned short status;
    asm volatile("fnstsw %0" : "=m"(status) : : "memory");
    return status;
}

// Guards open on this thread.
inline thread_local int openGuards __attribute__((tls_model("initial-exec"))) = 0;

} // namespace sse

class FaultGuard {
public:
    FaultGuard() noexcept : outermost_(sse::openGuards++ == 0), entryCsr_(sse::readCsr())
    {
        const unsigned clear = outermost_ ? sse::kExceptions : sse::kFaults;
        if (entryCsr_ & clear)
            sse::writeCsr(entryCsr_ & ~clear);
    }

    ~FaultGuard()
    {
        --sse::openGuards;
        const unsigned restored = outermost_ ? sse::kExceptions : sse::kFaults;
        const unsigned now = sse::readCsr();
        const unsigned wanted = (now & ~restored) | (entryCsr_ & restored);
        if (wanted != now)
            sse::writeCsr(wanted);
        if (outermost_)
            mirrorToX87();
    }
    FaultGuard(const FaultGuard&) = delete;
    FaultGuard& operator=(const FaultGuard&) = delete;

    bool faulted(double& value) noexcept
    {
        pin(value);
        return faulted() || !std::isfinite(value);
    }

    bool faulted() noexcept { return unordered_ || (sse::readCsr() & sse::kFaults) != 0; }

    bool greater(double a, double b) noexcept { return ordered(a, b) && a > b; }
    bool greaterEqual(double a, double b) noexcept { return ordered(a, b) && a >= b; }
    bool less(double a, double b) noexcept { return ordered(a, b) && a < b; }

private:
    static void pin(double& value) noexcept { asm volatile("" : "+m"(value)); }

    bool ordered(double a, double b) noexcept
    {
        pin(a);
        pin(b);
        if (std::isunordered(a, b)) {
            unordered_ = true;
            return false;
        }
        return true;
    }

    // Restoring through <cfenv> leaves the caller's flags of both units in
    // both units; do the same when the two units hold different flags.
    void mirrorToX87() const noexcept
    {
        if ((entryCsr_ & sse::kExceptions) == (sse::x87Status() & sse::kExceptions))
            return;
        std::fexcept_t flags;
        std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
        std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
    }

    bool outermost_;
    unsigned entryCsr_;
    bool unordered_ = false;
};

#else

class FaultGuard {
public:
    FaultGuard() noexcept
    {
        std::fegetexceptflag(&callerFlags_, FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);
    }
    ~FaultGuard() { std::fesetexceptflag(&callerFlags_, FE_ALL_EXCEPT); }
    FaultGuard(const FaultGuard&) = delete;
    FaultGuard& operator=(const FaultGuard&) = delete;

    // True when a fault has happened so far or `value` is not a finite
    // number (a NaN or an infinity can only come from a fault or from a
    // non-finite input, and neither may pass as a result).
    bool faulted(double& value) noexcept
    {
        pin(value);
        return faulted() || !std::isfinite(value);
    }

    bool faulted() noexcept
    {
        return unordered_ || std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID) != 0;
    }

    bool greater(double a, double b) noexcept { return ordered(a, b) && a > b; }
    bool greaterEqual(double a, double b) noexcept { return ordered(a, b) && a >= b; }
    bool less(double a, double b) noexcept { return ordered(a, b) && a < b; }

private:
    static void pin(double& value) noexcept { asm volatile("" : "+m"(value)); }

    bool ordered(double a, double b) noexcept
    {
        pin(a);
        pin(b);
        if (std::isunordered(a, b)) {
            unordered_ = true;
            return false;
        }
        return true;
    }

    std::fexcept_t callerFlags_;
    bool unordered_ = false;
};

#endif

} // namespace vapcore
