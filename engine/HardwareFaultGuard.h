// Test-only: the fault guard over the processor's floating-point status
// flags, the oracle the engine's own fault record is compared with.
// Included by FaultGuard.h in a build with VAPCORE_HARDWARE_FAULT_ORACLE,
// whose arithmetic is then unchecked: the flags alone decide.
//
// Each guard saves the caller's status flags and clears them, tests them at
// every question and puts the caller's flags back on exit, through <cfenv>.
// Where every double of the engine and of the maths functions lives in the
// SSE unit (x86-64), the flags there are exactly those of the engine's
// operations.
#pragma once

#if !(defined(__x86_64__) && defined(__linux__))
#error "the hardware fault oracle is built on x86-64 Linux only"
#endif

#include <cfenv>
#include <cmath>

namespace vapcore {

class FaultGuard : public OrderedComparisons {
public:
    FaultGuard() noexcept
    {
        std::fegetexceptflag(&callerFlags_, FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);
    }
    ~FaultGuard() { std::fesetexceptflag(&callerFlags_, FE_ALL_EXCEPT); }
    FaultGuard(const FaultGuard&) = delete;
    FaultGuard& operator=(const FaultGuard&) = delete;

    bool faulted(double value) noexcept
    {
        pin(value);
        return faulted() || !std::isfinite(value);
    }

    bool faulted() noexcept
    {
        return unordered_ || std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID) != 0;
    }

private:
    std::fexcept_t callerFlags_;
};

} // namespace vapcore
