// No call of any method or flat function on the hostile-input sweep may take
// longer than the one time bound of a call (tests/cases/TimeBound.h) on the
// shipped engine.
#include "Cases.h"
#include "Differential.h"
#include "TimeBound.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace differential;

TEST(HostileInputTime, NoCallTakesLongerThanTheBound)
{
    const auto bound = time_bound::milliseconds();
    if (!bound)
        GTEST_SKIP() << "VAPCORE_TIME_BOUND=0: the build's instrumentation (a sanitizer) slows every call";
    const std::vector<Call> sweep = hostileSweep();
    double slowest = 0.0;
    std::size_t slowestAt = 0;
    int over = 0;
    for (std::size_t i = 0; i < sweep.size(); ++i) {
        const double ms = time_bound::timeOf([&] { runFast(sweep[i]); }, *bound);
        if (ms > slowest) {
            slowest = ms;
            slowestAt = i;
        }
        if (ms > *bound && ++over <= 20) {
            const Outcome o = runFast(sweep[i]);
            ADD_FAILURE() << ms << " ms, over the bound of " << *bound << " ms: " << describe(sweep[i], o, o);
        }
    }
    const Outcome o = runFast(sweep[slowestAt]);
    std::printf("%zu calls; slowest %.3f ms: %s\n", sweep.size(), slowest, describe(sweep[slowestAt], o, o).c_str());
}

} // namespace
