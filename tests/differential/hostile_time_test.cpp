// No call of any method or flat function on the hostile-input sweep may take
// longer than 50 ms of processor time on the shipped engine (the aim is 5 ms; the bound leaves
// room for a loaded machine). A call over the bound is timed twice more and
// its fastest time counts, so a pre-empted call is not taken for a slow one.
#include "Cases.h"
#include "Differential.h"

#include <gtest/gtest.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace differential;

constexpr double kBoundMs = 50.0;

// Processor time of this thread, so that other programs on a busy machine
// do not count against the call.
double threadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double millisecondsOf(const Call& call)
{
    const double start = threadMilliseconds();
    runFast(call);
    return threadMilliseconds() - start;
}

TEST(HostileInputTime, NoCallTakesLongerThan50Milliseconds)
{
    const char* bound = std::getenv("VAPCORE_TIME_BOUND");
    if (bound && std::string(bound) == "0")
        GTEST_SKIP() << "VAPCORE_TIME_BOUND=0: the build's instrumentation (a sanitizer) slows every call";
    const std::vector<Call> sweep = hostileSweep();
    double slowest = 0.0;
    std::size_t slowestAt = 0;
    int over = 0;
    for (std::size_t i = 0; i < sweep.size(); ++i) {
        double ms = millisecondsOf(sweep[i]);
        for (int retry = 0; retry < 2 && ms > kBoundMs; ++retry)
            ms = std::min(ms, millisecondsOf(sweep[i]));
        if (ms > slowest) {
            slowest = ms;
            slowestAt = i;
        }
        if (ms > kBoundMs && ++over <= 20) {
            const Outcome o = runFast(sweep[i]);
            ADD_FAILURE() << ms << " ms: " << describe(sweep[i], o, o);
        }
    }
    const Outcome o = runFast(sweep[slowestAt]);
    std::printf("%zu calls; slowest %.3f ms: %s\n", sweep.size(), slowest,
                describe(sweep[slowestAt], o, o).c_str());
}

} // namespace
