// The engine's own exp, log and pow beside the C library's: time per call in
// ns over arguments cycling through the ranges the engine passes them
// (exp of -25 .. 10, log of kelvin temperatures, pow of tau in (0, 0.42) and
// of the altitude formula's base), and E for reference. Throughput: the
// calls are independent of one another. Latency (names ending in Latency):
// each argument waits for the result before it (argument + 0 * result), as
// in a formula that feeds one function's result to the next; ChainLatency
// is that chain alone, to subtract.
#include "Elementary.h"
#include "RelationBench.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <random>

namespace {

constexpr std::size_t kCount = 1024;

std::array<double, kCount> draw(double lo, double hi)
{
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> d(lo, hi);
    std::array<double, kCount> a{};
    for (double& v : a)
        v = d(rng);
    return a;
}

template <class F>
void timeOver(benchmark::State& state, const std::array<double, kCount>& args, F f)
{
    std::size_t i = 0;
    double sum = 0.0;
    for (auto _ : state) {
        sum += f(args[i]);
        i = (i + 1) % kCount;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["E_ns"] = bench::unitE();
}

// Each call's argument depends on the result before it: x + 0 * previous
// costs a multiplication and an addition (ChainLatency) and cannot be left
// out by the compiler (0 * inf is NaN).
template <class F>
void latencyOver(benchmark::State& state, const std::array<double, kCount>& args, F f)
{
    std::size_t i = 0;
    double previous = 0.0;
    for (auto _ : state) {
        previous = f(args[i] + 0.0 * previous);
        i = (i + 1) % kCount;
    }
    benchmark::DoNotOptimize(previous);
    state.counters["E_ns"] = bench::unitE();
}

const auto kExpArgs = draw(-25.0, 10.0);
const auto kLogArgs = draw(200.0, 650.0);
const auto kTauArgs = draw(1e-6, 0.42);
const auto kAltitudeBases = draw(1.0 - 2.25577e-5 * 11000.0, 1.0 + 2.25577e-5 * 500.0);

void StdExp(benchmark::State& s) { timeOver(s, kExpArgs, [](double x) { return std::exp(x); }); }
void OwnExp(benchmark::State& s) { timeOver(s, kExpArgs, [](double x) { return elementary::exp(x); }); }
void StdLog(benchmark::State& s) { timeOver(s, kLogArgs, [](double x) { return std::log(x); }); }
void OwnLog(benchmark::State& s) { timeOver(s, kLogArgs, [](double x) { return elementary::log(x); }); }
void StdPow15(benchmark::State& s) { timeOver(s, kTauArgs, [](double x) { return std::pow(x, 1.5); }); }
void OwnPow15(benchmark::State& s) { timeOver(s, kTauArgs, [](double x) { return elementary::pow(x, 1.5); }); }
void StdPow75(benchmark::State& s) { timeOver(s, kTauArgs, [](double x) { return std::pow(x, 7.5); }); }
void OwnPow75(benchmark::State& s) { timeOver(s, kTauArgs, [](double x) { return elementary::pow(x, 7.5); }); }
void StdPowAltitude(benchmark::State& s)
{
    timeOver(s, kAltitudeBases, [](double x) { return std::pow(x, 5.25588); });
}
void OwnPowAltitude(benchmark::State& s)
{
    timeOver(s, kAltitudeBases, [](double x) { return elementary::pow(x, 5.25588); });
}

// The bare saturation-pressure formula of E with either pair of functions,
// over 0 .. 95 degC.
const auto kCelsiusKelvins = draw(273.15, 368.15);
template <class Exp, class Log>
double saturationFormula(double tk, Exp exp, Log log)
{
    const double bracket = ((-6096.9385 / tk + 16.635794) - 0.02711193 * tk) + 1.673952e-5 * tk * tk;
    return exp(2.433502 * log(tk) + bracket);
}
double stdSaturation(double tk)
{
    return saturationFormula(tk, [](double x) { return std::exp(x); }, [](double x) { return std::log(x); });
}
double ownSaturation(double tk)
{
    return saturationFormula(tk, [](double x) { return elementary::exp(x); }, [](double x) { return elementary::log(x); });
}
void StdSaturation(benchmark::State& s) { timeOver(s, kCelsiusKelvins, stdSaturation); }
void OwnSaturation(benchmark::State& s) { timeOver(s, kCelsiusKelvins, ownSaturation); }
void StdSaturationLatency(benchmark::State& s) { latencyOver(s, kCelsiusKelvins, stdSaturation); }
void OwnSaturationLatency(benchmark::State& s) { latencyOver(s, kCelsiusKelvins, ownSaturation); }

void ChainLatency(benchmark::State& s) { latencyOver(s, kExpArgs, [](double x) { return x; }); }
void StdExpLatency(benchmark::State& s) { latencyOver(s, kExpArgs, [](double x) { return std::exp(x); }); }
void OwnExpLatency(benchmark::State& s) { latencyOver(s, kExpArgs, [](double x) { return elementary::exp(x); }); }
void StdLogLatency(benchmark::State& s) { latencyOver(s, kLogArgs, [](double x) { return std::log(x); }); }
void OwnLogLatency(benchmark::State& s) { latencyOver(s, kLogArgs, [](double x) { return elementary::log(x); }); }

} // namespace

BENCHMARK(bench::unitEBenchmark)->Name("E_bare_saturation_pressure");
BENCHMARK(StdExp);
BENCHMARK(OwnExp);
BENCHMARK(StdLog);
BENCHMARK(OwnLog);
BENCHMARK(ChainLatency);
BENCHMARK(StdExpLatency);
BENCHMARK(OwnExpLatency);
BENCHMARK(StdLogLatency);
BENCHMARK(OwnLogLatency);
BENCHMARK(StdSaturation);
BENCHMARK(OwnSaturation);
BENCHMARK(StdSaturationLatency);
BENCHMARK(OwnSaturationLatency);
BENCHMARK(StdPow15);
BENCHMARK(OwnPow15);
BENCHMARK(StdPow75);
BENCHMARK(OwnPow75);
BENCHMARK(StdPowAltitude);
BENCHMARK(OwnPowAltitude);
