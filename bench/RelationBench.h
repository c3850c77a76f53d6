// What the engine benchmarks share: the timing loop of one relation, and the
// evaluation counts every benchmark reports beside its time, per call:
//   relation_calls  every F_ method called, nested calls included
//   wbah2db_calls   closed-form wet-bulb evaluations (the inner trial)
//   pws_evals       saturation pressures (an exponential and a logarithm each)
#pragma once

#include "EvaluationCounter.h"
#include "HygrelClass.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

inline benchmark::Counter perCall(std::uint64_t total)
{
    return benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
}

// Reports the counts gathered since vapcore::counting::reset().
inline void reportEvaluations(benchmark::State& state)
{
    namespace counting = vapcore::counting;
    state.counters["relation_calls"] = perCall(counting::relationCalls());
    state.counters["wbah2db_calls"] = perCall(counting::count(counting::F_WBAH2DB));
    state.counters["pws_evals"] = perCall(counting::count(counting::F_DB2PWS));
}

// One relation with one input (the second is ignored) or two.
struct Relation {
    using Unary = int (HygrelClass::*)(double&, double&);
    using Binary = int (HygrelClass::*)(double&, double&, double&);
    Unary unary = nullptr;
    Binary binary = nullptr;
    Relation(Unary method) : unary(method) {}
    Relation(Binary method) : binary(method) {}
};

// Times one relation on fresh copies of its inputs, then reports the counts;
// a relation that fails is reported as an error, not timed as a result.
inline void relation(benchmark::State& state, Relation method, double a, double b)
{
    HygrelClass engine;
    double out = 0.0;
    int code = 0;
    vapcore::counting::reset();
    for (auto _ : state) {
        double first = a;
        double second = b;
        code = method.unary ? (engine.*method.unary)(first, out) : (engine.*method.binary)(first, second, out);
        benchmark::DoNotOptimize(out);
    }
    reportEvaluations(state);
    if (code != 1)
        state.SkipWithError("the relation failed");
}

} // namespace bench
