// The engine's floating-point fault guard.
//
// A guarded method creates one FaultGuard on entry: it keeps the calling
// thread's fault record aside and clears it, and on exit it puts the
// caller's record back. In between the method asks whether a division by
// zero, an overflow or an invalid operation has happened in its checked
// arithmetic (CheckedArithmetic.h) or an ordered comparison has met a NaN.
// A guarded method called from another one sees only the faults raised
// inside it, and the calling method never sees them.
//
// The record is the engine's own: nothing here reads or writes the
// floating-point environment, so the caller's status flags and control
// settings are never saved, cleared or changed, and a platform without
// status flags gives the same answers. A test-only build with
// VAPCORE_HARDWARE_FAULT_ORACLE guards with the processor's status flags
// instead (HardwareFaultGuard.h), as an oracle the record must agree with.
#pragma once

#include "CheckedArithmetic.h"

#include <cmath>

namespace vapcore {

// The ordered comparisons every guard offers. A comparison with a NaN is
// an invalid operation whatever instruction the compiler picks for it, so
// it is recorded here and the guard counts it as a fault.
class OrderedComparisons {
public:
    bool greater(double a, double b) noexcept { return ordered(a, b) && a > b; }
    bool greaterEqual(double a, double b) noexcept { return ordered(a, b) && a >= b; }
    bool less(double a, double b) noexcept { return ordered(a, b) && a < b; }

protected:
#ifdef VAPCORE_HARDWARE_FAULT_ORACLE
    // The flags are read between operations the compiler does not see as
    // touching them: a value is pinned to memory (an empty asm that takes
    // it as an in-out operand) before they are read, so that the
    // arithmetic producing it cannot be scheduled after the test.
    static void pin(double& value) noexcept { asm volatile("" : "+m"(value)); }
#else
    static void pin(double&) noexcept {}
#endif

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

#ifdef VAPCORE_HARDWARE_FAULT_ORACLE
} // namespace vapcore
#include "HardwareFaultGuard.h"
#else

class FaultGuard : public OrderedComparisons {
public:
    FaultGuard() noexcept : callersRecord_(faults::noted) { faults::noted = false; }
    ~FaultGuard() { faults::noted = callersRecord_; }
    FaultGuard(const FaultGuard&) = delete;
    FaultGuard& operator=(const FaultGuard&) = delete;

    // True when a fault has happened so far or `value` is not a finite
    // number (a NaN or an infinity can only come from a fault or from a
    // non-finite input, and neither may pass as a result).
    bool faulted(double value) const noexcept { return faulted() || !std::isfinite(value); }

    bool faulted() const noexcept { return unordered_ || faults::noted; }

private:
    bool callersRecord_;
};

} // namespace vapcore
#endif
