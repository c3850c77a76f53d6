// The targets of the engine's speed: the fifteen complete-state methods and
// the relations F_DBRH2AH, F_AH2DP and F_DBAH2WB at eight states, given as
// dry bulb and relative humidity (20 degC / 50 %, -10 / 80, 35 / 60, 5 / 30,
// 28 / 90, 40 / 20, 0 / 100, 15 / 70), each method given the values C_DBRH
// computes there. Time per call in ns and in E, and the evaluation counts of
// both configurations (see RelationBench.h), per state; then, per method, one
// row `<method>/eight_states` with the mean and the worst of the eight.
#include "RelationBench.h"
#include "HygrelClass.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

enum Property { DB, RH, AH, EN, SV, WB, DP, PropertyCount };
using State = std::array<double, PropertyCount>;
using StateMethod = int (HygrelClass::*)(double&, double&, double&, double&, double&, double&, double&);

struct Method {
    const char* name;
    StateMethod method;
    Property first;
    Property second;
};

// Every complete-state method of the method table, refused pairs included.
const Method kMethods[] = {
#define VAPCORE_STATE(method, given1, given2) {#method, &HygrelClass::method, given1, given2},
#define VAPCORE_STATE_REFUSED(method, given1, given2) {#method, &HygrelClass::method, given1, given2},
#include "VapcoreMethods.def"
};

struct Point {
    const char* name;
    double db;
    double rh;
};

const Point kPoints[] = {
    {"20C_50pct", 20.0, 50.0}, {"m10C_80pct", -10.0, 80.0}, {"35C_60pct", 35.0, 60.0}, {"5C_30pct", 5.0, 30.0},
    {"28C_90pct", 28.0, 90.0}, {"40C_20pct", 40.0, 20.0},   {"0C_100pct", 0.0, 100.0}, {"15C_70pct", 15.0, 70.0},
};
constexpr int kPointCount = static_cast<int>(sizeof kPoints / sizeof kPoints[0]);

State stateAt(const Point& p)
{
    HygrelClass engine;
    State s{};
    s[DB] = p.db;
    s[RH] = p.rh;
    engine.C_DBRH(s[DB], s[RH], s[AH], s[EN], s[SV], s[WB], s[DP]);
    return s;
}

// What one method's benchmark at one state measured, for the summary row.
struct Measured {
    bool done = false;
    double e = 0.0;
    double callsFast = 0.0;
    double callsLiteral = 0.0;
};

// The figures of one method over the states timed so far in this program.
struct MethodFigures {
    std::array<Measured, kPointCount> at;
};

MethodFigures& figuresOf(const std::string& method)
{
    static std::vector<std::pair<std::string, MethodFigures>> all;
    for (auto& [name, figures] : all)
        if (name == method)
            return figures;
    all.emplace_back(method, MethodFigures{});
    return all.back().second;
}

void record(benchmark::State& state, const std::string& method, int point)
{
    Measured& m = figuresOf(method).at[point];
    m.done = true;
    m.e = state.counters["E"];
    m.callsFast = state.counters["calls_fast"];
    m.callsLiteral = state.counters["calls_literal"];
}

void completeState(benchmark::State& state, const Method& m, const State& reference, int point)
{
    HygrelClass engine;
    int code = 0;
    bench::timeCalls(state, [&] {
        State s = reference;
        code = (engine.*m.method)(s[DB], s[RH], s[AH], s[EN], s[SV], s[WB], s[DP]);
        benchmark::DoNotOptimize(s);
    });
    double given[7] = {};
    given[m.first] = reference[m.first];
    given[m.second] = reference[m.second];
    bench::reportEvaluations(state, m.name, given);
    record(state, m.name, point);
    // C_ENWB refuses every pair by design; any other failure is a fault.
    if (code != 1 && m.method != &HygrelClass::C_ENWB)
        state.SkipWithError("the method failed");
}

void relationAt(benchmark::State& state, bench::Relation r, double a, double b, int point)
{
    bench::relation(state, r, a, b);
    record(state, r.name, point);
}

// The mean and the worst of the states this program timed for `method`
// (all eight unless a filter left some out), named by the worst state.
void eightStates(benchmark::State& state, const std::string& method)
{
    for (auto _ : state) {
    }
    const MethodFigures& figures = figuresOf(method);
    int count = 0;
    int worstAt = -1;
    double sumE = 0.0, sumFast = 0.0, sumLiteral = 0.0;
    double worstE = 0.0, worstFast = 0.0, worstLiteral = 0.0;
    for (int p = 0; p < kPointCount; ++p) {
        const Measured& m = figures.at[p];
        if (!m.done)
            continue;
        ++count;
        sumE += m.e;
        sumFast += m.callsFast;
        sumLiteral += m.callsLiteral;
        if (worstAt < 0 || m.e > worstE) {
            worstE = m.e;
            worstAt = p;
        }
        worstFast = std::fmax(worstFast, m.callsFast);
        worstLiteral = std::fmax(worstLiteral, m.callsLiteral);
    }
    if (count == 0) {
        state.SkipWithError("no state of this method was timed");
        return;
    }
    state.SetLabel(std::to_string(count) + " states, worst " + kPoints[worstAt].name);
    state.counters["states"] = count;
    state.counters["E"] = sumE / count;
    state.counters["E_worst"] = worstE;
    state.counters["calls_fast"] = sumFast / count;
    state.counters["calls_fast_worst"] = worstFast;
    state.counters["calls_literal"] = sumLiteral / count;
    state.counters["calls_literal_worst"] = worstLiteral;
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("E_bare_saturation_pressure", bench::unitEBenchmark);
    for (int p = 0; p < kPointCount; ++p) {
        const State s = stateAt(kPoints[p]);
        const std::string at = std::string("/") + kPoints[p].name;
        benchmark::RegisterBenchmark(("F_DBRH2AH" + at).c_str(), relationAt, BENCH_RELATION(F_DBRH2AH), s[DB],
                                     s[RH], p);
        benchmark::RegisterBenchmark(("F_AH2DP" + at).c_str(), relationAt, BENCH_RELATION(F_AH2DP), s[AH], 0.0, p);
        benchmark::RegisterBenchmark(("F_DBAH2WB" + at).c_str(), relationAt, BENCH_RELATION(F_DBAH2WB), s[DB],
                                     s[AH], p);
        for (const Method& m : kMethods)
            benchmark::RegisterBenchmark((m.name + at).c_str(), completeState, m, s, p);
    }
    std::vector<std::string> names = {"F_DBRH2AH", "F_AH2DP", "F_DBAH2WB"};
    for (const Method& m : kMethods)
        names.push_back(m.name);
    for (const std::string& name : names)
        benchmark::RegisterBenchmark((name + "/eight_states").c_str(), eightStates, name)->Iterations(1);
    return true;
}();

} // namespace
