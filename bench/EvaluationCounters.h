// The evaluation counts every benchmark reports beside its time, per call:
//   relation_calls  every F_ method called, nested calls included
//   wbah2db_calls   closed-form wet-bulb evaluations (the inner trial)
//   pws_evals       saturation pressures (an exponential and a logarithm each)
#pragma once

#include "EvaluationCounter.h"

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

} // namespace bench
