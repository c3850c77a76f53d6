// Call counters for the benchmarks and the cost tests.
//
// Only a build that defines VAPCORE_COUNT_EVALUATIONS counts; in the
// released library VAPCORE_COUNT expands to nothing and costs nothing.
#pragma once

#include <cstdint>

namespace vapcore::counting {

// Every method of the class, in the order of the method table.
enum Method : int {
#define VAPCORE_RELATION1(method, input, result, flat, ordinal, limits) method,
#define VAPCORE_RELATION2(method, input1, input2, result, flat, ordinal, limits) method,
#define VAPCORE_CLASS_RELATION2(method, input1, input2, result, limits) method,
#define VAPCORE_STATE(method, given1, given2) method,
#define VAPCORE_STATE_REFUSED(method, given1, given2) method,
#include "VapcoreMethods.def"
    MethodCount
};

// Whether a method is a relation (an F_ method) rather than a complete state.
inline constexpr bool kIsRelation[MethodCount] = {
#define VAPCORE_RELATION1(method, input, result, flat, ordinal, limits) true,
#define VAPCORE_RELATION2(method, input1, input2, result, flat, ordinal, limits) true,
#define VAPCORE_CLASS_RELATION2(method, input1, input2, result, limits) true,
#define VAPCORE_STATE(method, given1, given2) false,
#define VAPCORE_STATE_REFUSED(method, given1, given2) false,
#include "VapcoreMethods.def"
};

#ifdef VAPCORE_COUNT_EVALUATIONS
extern std::uint64_t calls[MethodCount];

inline void reset()
{
    for (auto& c : calls)
        c = 0;
}

inline std::uint64_t count(Method m) { return calls[m]; }

// Every F_ method called, nested calls included: the relation evaluations.
inline std::uint64_t relationCalls()
{
    std::uint64_t total = 0;
    for (int m = 0; m < MethodCount; ++m)
        if (kIsRelation[m])
            total += calls[m];
    return total;
}
#endif

} // namespace vapcore::counting

#ifdef VAPCORE_COUNT_EVALUATIONS
#define VAPCORE_COUNT(method) (++::vapcore::counting::calls[::vapcore::counting::method])
#else
#define VAPCORE_COUNT(method) ((void)0)
#endif
