// How long one call of the shipped engine may take: the one bound every test
// of call time uses, and how it is measured.
//
// The environment variable VAPCORE_TIME_BOUND switches it: unset, the bound
// below; "0", no bound (a sanitizer's instrumentation slows every call);
// another positive number, that many milliseconds.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>

namespace time_bound {

// Milliseconds of the calling thread's processor time. The aim is 5 ms; the
// bound leaves room for a loaded machine.
inline constexpr double kMilliseconds = 50.0;

// The bound in force, in milliseconds; none when switched off.
inline std::optional<double> milliseconds()
{
    const char* text = std::getenv("VAPCORE_TIME_BOUND");
    if (text == nullptr || *text == '\0')
        return kMilliseconds;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (*end != '\0' || !(value >= 0.0))
        return kMilliseconds;
    if (value == 0.0)
        return std::nullopt;
    return value;
}

// Processor time of this thread, in milliseconds, so that other programs on a
// busy machine do not count against a call.
inline double threadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The time `call` takes, in milliseconds. A call over `bound` is timed twice
// more and its fastest time counts, so a call slowed once by the machine
// (caches, frequency) is not taken for a slow one.
template <class Call>
double timeOf(Call call, double bound)
{
    double fastest = 0.0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const double start = threadMilliseconds();
        call();
        const double ms = threadMilliseconds() - start;
        fastest = attempt == 0 ? ms : (ms < fastest ? ms : fastest);
        if (fastest <= bound)
            break;
    }
    return fastest;
}

} // namespace time_bound
