// The floating-point exception flags: save, clear, test, restore.
//
// Elsewhere these are the <cfenv> functions. On Windows they are done in the
// SSE control and status register and the x87 status word directly, for two
// faults of the MinGW-w64 C runtime: its fesetexceptflag (and fesetenv) does
// not put the SSE flags back and clears the SSE exception masks, so the next
// invalid operation traps; and its feclearexcept and fetestexcept ask the
// processor for SSE support (cpuid) on every call, which in a virtual
// machine costs tens of microseconds each, a hundred times the relation the
// guard watches.
#pragma once

#include <cfenv>

namespace vapcore {

#if defined(_WIN32) && (defined(__i386__) || defined(__x86_64__))

struct ExceptionFlags {
    unsigned sse;        // flag bits 0-5 of MXCSR
    unsigned short x87;  // flag bits 0-5 of the x87 status word
};

inline constexpr unsigned kFlagBits = 0x3F;

inline void saveExceptionFlags(ExceptionFlags& flags) noexcept
{
    unsigned mxcsr = 0;
    unsigned short status = 0;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    asm volatile("fnstsw %0" : "=m"(status));
    flags.sse = mxcsr & kFlagBits;
    flags.x87 = static_cast<unsigned short>(status & kFlagBits);
}

inline void clearExceptionFlags() noexcept
{
    unsigned mxcsr = 0;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    mxcsr &= ~kFlagBits;
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
    asm volatile("fnclex");
}

// The flags among `excepts` (FE_ bits, which are the register bits) that are
// set in either unit.
inline int testExceptionFlags(int excepts) noexcept
{
    unsigned mxcsr = 0;
    unsigned short status = 0;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    asm volatile("fnstsw %0" : "=m"(status));
    return static_cast<int>((mxcsr | status) & kFlagBits) & excepts;
}

inline void restoreExceptionFlags(const ExceptionFlags& flags) noexcept
{
    unsigned mxcsr = 0;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    mxcsr = (mxcsr & ~kFlagBits) | flags.sse;
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));

    // The x87 environment is 28 bytes; its second 32-bit word holds the
    // status word. fnstenv masks the x87 exceptions as it stores, and fldenv
    // loads the stored control word back.
    unsigned environment[7];
    asm volatile("fnstenv %0" : "=m"(environment));
    environment[1] = (environment[1] & ~kFlagBits) | flags.x87;
    asm volatile("fldenv %0" : : "m"(environment));
}

#else

using ExceptionFlags = std::fexcept_t;

inline void saveExceptionFlags(ExceptionFlags& flags) noexcept
{
    std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
}

inline void clearExceptionFlags() noexcept
{
    std::feclearexcept(FE_ALL_EXCEPT);
}

inline int testExceptionFlags(int excepts) noexcept
{
    return std::fetestexcept(excepts);
}

inline void restoreExceptionFlags(const ExceptionFlags& flags) noexcept
{
    std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
}

#endif

} // namespace vapcore
