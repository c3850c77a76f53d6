// What the engine benchmarks share: the unit E, the timing loop that reports
// each call in nanoseconds and in E, and the evaluation counts of the call in
// both configurations of the engine, side by side, per call:
//   calls_fast, calls_literal      every F_ method called, nested calls included
//   wbah2db_fast, wbah2db_literal  closed-form wet-bulb evaluations (the inner trial)
//   pws_fast, pws_literal          saturation pressures (an exponential and a logarithm each)
// "fast" is the shipped engine's searches, "literal" every trial evaluated.
#pragma once

#include "Differential.h"
#include "Evaluations.h"
#include "HygrelClass.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <cmath>
#include <cstdint>
#include <limits>

namespace bench {

// The processor time of the calling thread, in ns: the figures stay those of
// the work itself on a machine that other programs keep busy.
inline double threadNanoseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// One bare saturation pressure over water, in hPa at tk kelvin: a logarithm,
// an exponential and a few products, with no call, guard or check around it.
inline double bareSaturationPressure(double tk)
{
    const double bracket = ((-6096.9385 / tk + 16.635794) - 0.02711193 * tk) + 1.673952e-5 * tk * tk;
    return std::exp(2.433502 * std::log(tk) + bracket);
}

// E in nanoseconds: the fastest of `runs` timings of 65536 formulas over
// temperatures from 0 to 95 degC. Many short timings rather than a few long
// ones, so that one of them falls where no other program takes the processor.
inline double measureUnitE(int runs)
{
    double temperatures[64];
    for (int i = 0; i < 64; ++i)
        temperatures[i] = 273.15 + 1.5 * i;
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        constexpr int kCount = 1 << 16;
        double sum = 0.0;
        const double start = threadNanoseconds();
        for (int i = 0; i < kCount; ++i) {
            double tk = temperatures[i & 63];
            benchmark::DoNotOptimize(tk);
            sum += bareSaturationPressure(tk);
        }
        benchmark::DoNotOptimize(sum);
        const double ns = (threadNanoseconds() - start) / kCount;
        best = std::fmin(best, ns);
    }
    return best;
}

// E as measured so far. Each call adds a few more timings: on a busy machine
// a whole stretch of timings can come out slow, and the unit settles on the
// formula's own time as the program goes on.
inline double unitE()
{
    static double e = measureUnitE(31);
    e = std::fmin(e, measureUnitE(3));
    return e;
}

// Runs `call` in the benchmark's loop and reports ns and E per call, in
// processor time of this thread.
template <class Call>
void timeCalls(benchmark::State& state, Call call)
{
    const double e = unitE();
    const double start = threadNanoseconds();
    for (auto _ : state)
        call();
    const double ns = (threadNanoseconds() - start) / static_cast<double>(state.iterations());
    state.counters["ns"] = ns;
    state.counters["E"] = ns / e;
}

// The evaluation counts of one call of `method` (the inputs in `values` as
// a differential::Call holds them) in both configurations.
inline void reportEvaluations(benchmark::State& state, const char* method, const double (&values)[7], int mode = 0)
{
    differential::Call call;
    call.method = differential::methodIndex(method);
    call.mode = mode;
    for (int i = 0; i < 7; ++i)
        call.values[i] = values[i];
    takeFastEvaluations();
    differential::runFastCounted(call);
    const Evaluations fast = takeFastEvaluations();
    takeLiteralEvaluations();
    differential::runLiteralCounted(call);
    const Evaluations literal = takeLiteralEvaluations();
    const auto count = [](std::uint64_t n) { return benchmark::Counter(static_cast<double>(n)); };
    state.counters["calls_fast"] = count(fast.relationCalls);
    state.counters["calls_literal"] = count(literal.relationCalls);
    state.counters["wbah2db_fast"] = count(fast.wbah2db);
    state.counters["wbah2db_literal"] = count(literal.wbah2db);
    state.counters["pws_fast"] = count(fast.pws);
    state.counters["pws_literal"] = count(literal.pws);
}

// One relation with one input (the second is ignored) or two.
struct Relation {
    using Unary = int (HygrelClass::*)(double&, double&);
    using Binary = int (HygrelClass::*)(double&, double&, double&);
    const char* name;
    Unary unary = nullptr;
    Binary binary = nullptr;
    Relation(const char* n, Unary method) : name(n), unary(method) {}
    Relation(const char* n, Binary method) : name(n), binary(method) {}
};

#define BENCH_RELATION(m) ::bench::Relation(#m, &HygrelClass::m)

// Times one relation of the shipped engine on fresh copies of its inputs,
// then reports the counts; a relation that fails is reported as an error,
// not timed as a result.
inline void relation(benchmark::State& state, Relation method, double a, double b)
{
    HygrelClass engine;
    double out = 0.0;
    int code = 0;
    timeCalls(state, [&] {
        double first = a;
        double second = b;
        code = method.unary ? (engine.*method.unary)(first, out) : (engine.*method.binary)(first, second, out);
        benchmark::DoNotOptimize(out);
    });
    reportEvaluations(state, method.name, {a, b});
    if (code != 1)
        state.SkipWithError("the relation failed");
}

// The unit itself, timed like every other figure.
inline void unitEBenchmark(benchmark::State& state)
{
    double tk = 293.15;
    timeCalls(state, [&] {
        benchmark::DoNotOptimize(tk);
        double p = bareSaturationPressure(tk);
        benchmark::DoNotOptimize(p);
    });
    state.counters["E_ns"] = unitE();
}

} // namespace bench
