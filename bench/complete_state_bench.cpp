// The targets of the engine's speed: the fifteen complete-state methods and
// the relations F_DBRH2AH, F_AH2DP and F_DBAH2WB at five states (20 degC /
// 50 %, -10 degC / 80 %, 35 degC / 60 %, 5 degC / 30 %, 28 degC / 90 %), each
// given the values C_DBRH computes there. Time per call in ns and in E, and
// the evaluation counts of both configurations (see RelationBench.h).
#include "RelationBench.h"
#include "HygrelClass.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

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
    {"20C_50pct", 20.0, 50.0}, {"m10C_80pct", -10.0, 80.0}, {"35C_60pct", 35.0, 60.0},
    {"5C_30pct", 5.0, 30.0},   {"28C_90pct", 28.0, 90.0},
};

State stateAt(const Point& p)
{
    HygrelClass engine;
    State s{};
    s[DB] = p.db;
    s[RH] = p.rh;
    engine.C_DBRH(s[DB], s[RH], s[AH], s[EN], s[SV], s[WB], s[DP]);
    return s;
}

void completeState(benchmark::State& state, const Method& m, const State& reference)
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
    // C_ENWB refuses every pair by design; any other failure is a fault.
    if (code != 1 && m.method != &HygrelClass::C_ENWB)
        state.SkipWithError("the method failed");
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("E_bare_saturation_pressure", bench::unitEBenchmark);
    for (const Point& p : kPoints) {
        const State s = stateAt(p);
        const std::string at = std::string("/") + p.name;
        benchmark::RegisterBenchmark(("F_DBRH2AH" + at).c_str(), bench::relation, BENCH_RELATION(F_DBRH2AH), s[DB],
                                     s[RH]);
        benchmark::RegisterBenchmark(("F_AH2DP" + at).c_str(), bench::relation, BENCH_RELATION(F_AH2DP), s[AH], 0.0);
        benchmark::RegisterBenchmark(("F_DBAH2WB" + at).c_str(), bench::relation, BENCH_RELATION(F_DBAH2WB), s[DB],
                                     s[AH]);
        for (const Method& m : kMethods)
            benchmark::RegisterBenchmark((m.name + at).c_str(), completeState, m, s);
    }
    return true;
}();

} // namespace
