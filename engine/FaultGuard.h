// The engine's floating-point fault guard.
//
// A guarded method creates one FaultGuard on entry: it saves the caller's
// floating-point status flags and clears them, and on exit it puts the
// caller's flags back. In between the method asks whether a division by
// zero, an overflow or an invalid operation has happened. A guarded method
// called from another one sees only the faults raised inside it, and the
// calling method never sees them.
//
// Two implementations give the same flags and answers to every caller:
// - the portable one saves, clears and restores the whole status through
//   <cfenv> in every guarded method (also the build with
//   VAPCORE_LITERAL_SEARCH);
// - on x86-64 with the GNU C library, where every double of the engine and
//   of the maths functions lives in the SSE unit, each public method opens
//   its call once (VAPCORE_PUBLIC_CALL): the caller's status is saved there
//   (its fault bits cleared) and restored at the end, and the guards of the methods it
//   calls do not read the status at all. One look at the sticky fault bits
//   at the end tells whether any guard would have seen a fault; only then
//   does the method run again from its entry values with guards that test
//   the status at every question and keep their caller's fault bits aside,
//   exactly as the portable guard does. Inexact and underflow raised inside
//   the engine are never tested and vanish with the caller's status.
//
// GCC does not honour FENV_ACCESS, so a value is pinned to memory (an empty
// asm that takes it as an in-out operand) before the flags are read; that
// keeps the arithmetic producing it from being scheduled after the test.
// Ordered comparisons go through the guard too: a comparison with a NaN is
// an invalid operation whatever instruction the compiler picks for it.
#pragma once

#include "FloatStatus.h"

#include <cfenv>
#include <cmath>

#if defined(__x86_64__) && defined(__GLIBC__) && !defined(VAPCORE_LITERAL_SEARCH)
#define VAPCORE_SSE_FAULT_GUARD 1
#endif

namespace vapcore {

// The ordered comparisons every guard offers. A comparison with a NaN is an
// invalid operation whatever instruction the compiler picks for it, so it
// is recorded here and the guard counts it as a fault.
class OrderedComparisons {
public:
    bool greater(double a, double b) noexcept { return ordered(a, b) && a > b; }
    bool greaterEqual(double a, double b) noexcept { return ordered(a, b) && a >= b; }
    bool less(double a, double b) noexcept { return ordered(a, b) && a < b; }

protected:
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

    bool unordered_ = false;
};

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

// Reading the status waits for every operation in flight, so it is read as
// seldom as the answers allow.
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

// The state of the public call running on this thread: whether one is open,
// and whether its guards test the flags at every question (`exact`) or run
// optimistically, trusting that no fault happens (see runOutermost).
struct CallState {
    bool open = false;
    bool exact = false;
};
// Initial-exec: read at every guard, so it must cost no more than a
// thread-pointer offset. The library's thread-local block stays a few bytes
// (see Verinfo), so a program can still load the library at run time.
inline thread_local CallState call __attribute__((tls_model("initial-exec")));

// Restoring through <cfenv> leaves the caller's flags of both units in both
// units; do the same when the two units hold different flags.
inline void mirrorToX87(unsigned callerCsr) noexcept
{
    if ((callerCsr & kExceptions) == (x87Status() & kExceptions))
        return;
    std::fexcept_t flags;
    std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
    std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
}

// Runs one public method as the outermost call of its thread: saves the
// caller's flags and clears its fault bits, runs the method with every nested guard
// trusting that no fault happens, and looks at the flags once at the end.
// The flags are sticky, so when no fault bit is set then, no guard would
// have seen one and every answer was the one the exact guards give. When a
// fault bit is set, the arguments get their entry values back and the
// method runs again with exact guards. Finally the caller's flags return.
template <class Body, class... Refs>
int runOutermost(Body body, Refs&... refs) noexcept
{
    // Only the fault bits are tested, so the caller's other flags may stay
    // set while the method runs; writing the register is slow.
    const unsigned callerCsr = readCsr();
    if (callerCsr & kFaults)
        writeCsr(callerCsr & ~kExceptions);
    const double entry[] = {refs...};
    call.open = true;
    call.exact = false;
    int result = body();
    unsigned now = readCsr();
    if (now & kFaults) {
        int i = 0;
        ((refs = entry[i++]), ...);
        writeCsr(now & ~kExceptions);
        call.exact = true;
        result = body();
        now = readCsr();
    }
    call.open = false;
    call.exact = false;
    const unsigned restored = (now & ~kExceptions) | (callerCsr & kExceptions);
    if (restored != now)
        writeCsr(restored);
    mirrorToX87(callerCsr);
    return result;
}

} // namespace sse

// Opens the outermost call around a public method: `reinvoke` calls the
// method again with the same arguments, `...` names every reference it takes.
#define VAPCORE_PUBLIC_CALL(reinvoke, ...)                                                   \
    if (!::vapcore::sse::call.open)                                                          \
    return ::vapcore::sse::runOutermost([&]() noexcept { return reinvoke; }, __VA_ARGS__)

class FaultGuard : public OrderedComparisons {
public:
    // Inside a public call a guard keeps its caller's fault bits aside (only
    // when the call runs with exact guards); a guard opened outside any
    // public call saves and restores every flag itself.
    FaultGuard() noexcept : mode_(!sse::call.open ? Own : sse::call.exact ? Exact : Trusting)
    {
        if (mode_ == Trusting)
            return;
        entryCsr_ = sse::readCsr();
        const unsigned clear = (mode_ == Own) ? sse::kExceptions : sse::kFaults;
        if (entryCsr_ & clear)
            sse::writeCsr(entryCsr_ & ~clear);
    }

    ~FaultGuard()
    {
        if (mode_ == Trusting)
            return;
        const unsigned restored = (mode_ == Own) ? sse::kExceptions : sse::kFaults;
        const unsigned now = sse::readCsr();
        const unsigned wanted = (now & ~restored) | (entryCsr_ & restored);
        if (wanted != now)
            sse::writeCsr(wanted);
        if (mode_ == Own)
            sse::mirrorToX87(entryCsr_);
    }
    FaultGuard(const FaultGuard&) = delete;
    FaultGuard& operator=(const FaultGuard&) = delete;

    bool faulted(double& value) noexcept
    {
        pin(value);
        return faulted() || !std::isfinite(value);
    }

    bool faulted() noexcept
    {
        if (unordered_)
            return true;
        return mode_ != Trusting && (sse::readCsr() & sse::kFaults) != 0;
    }

    // Whether a fault has happened that a trusting guard does not report: a
    // long computation asks now and then, to stop early; the call then runs
    // again with exact guards.
    bool faultPending() noexcept { return mode_ == Trusting && (sse::readCsr() & sse::kFaults) != 0; }

private:
    enum Mode { Own, Exact, Trusting };

    Mode mode_;
    unsigned entryCsr_ = 0;
};

#else

class FaultGuard : public OrderedComparisons {
public:
    FaultGuard() noexcept
    {
        saveExceptionFlags(callerFlags_);
        clearExceptionFlags();
    }
    ~FaultGuard() { restoreExceptionFlags(callerFlags_); }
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
        return unordered_ || testExceptionFlags(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID) != 0;
    }

    // Every question above reads the flags: nothing is ever pending.
    bool faultPending() noexcept { return false; }

private:
    ExceptionFlags callerFlags_;
};

#define VAPCORE_PUBLIC_CALL(reinvoke, ...) ((void)0)

#endif

} // namespace vapcore
