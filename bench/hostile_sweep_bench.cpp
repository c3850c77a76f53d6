// The slowest single call of the shipped engine on the hostile-input sweep
// (every method and flat function with non-numbers, infinities, extremes of
// double, subnormals and values below absolute zero in its inputs; see
// hostileSweep()), in ms and in E, with the call that took it. Each call is
// timed once, in processor time of this thread; the sweep runs once.
#include "RelationBench.h"

#include "Cases.h"
#include "Differential.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace differential;

void slowestHostileCall(benchmark::State& state)
{
    const std::vector<Call> sweep = hostileSweep();
    const double e = bench::unitE();
    double slowest = 0.0;
    double total = 0.0;
    std::size_t slowestAt = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < sweep.size(); ++i) {
            const double start = bench::threadNanoseconds();
            runFast(sweep[i]);
            const double ns = bench::threadNanoseconds() - start;
            total += ns;
            if (ns > slowest) {
                slowest = ns;
                slowestAt = i;
            }
        }
    }
    const Outcome o = runFast(sweep[slowestAt]);
    std::string call = describe(sweep[slowestAt], o, o);
    call = call.substr(0, call.find('\n'));
    state.SetLabel(call);
    state.counters["calls"] = static_cast<double>(sweep.size());
    state.counters["slowest_ms"] = slowest / 1e6;
    state.counters["slowest_E"] = slowest / e;
    state.counters["mean_E"] = total / static_cast<double>(sweep.size()) / e;
}

BENCHMARK(slowestHostileCall)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
