// The calls the differential test and the fuzzer give both engines.
//
//   Physical  inputs over the physical ranges, often from one real state
//   Hostile   one or both inputs replaced by values of the hostile-input
//             table (tests/cases/HostileInputs.h)
//   Grid      targets that a search meets exactly on its grid (a forward
//             relation evaluated at a grid point), and their neighbours a
//             few units in the last place away
//   Edge      inputs a few units in the last place around a formula switch
//             or a failure edge (0 and 100 degC, the critical point, the
//             boiling point at the total pressure, zero divisors, the
//             humidity clamps, the vapour pressure reaching the total)
//
// Every call also draws its unit mode (1, 0 or a third value), the engine's
// total pressure (the default engine, or 300 to 1100 mmHg), the caller's
// floating-point flags before the call and what the output variables hold.
#pragma once

#include "Differential.h"

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace differential {

enum class Kind { Physical, Hostile, Grid, Edge };
inline constexpr Kind kKinds[] = {Kind::Physical, Kind::Hostile, Kind::Grid, Kind::Edge};
const char* kindName(Kind kind);

// The hostile-input sweep: the calls found slow, and every method and flat
// function with each hostile value (tests/cases/HostileInputs.h) in each
// input place with the other input ordinary (tests/cases/OrdinaryInputs.h),
// in both places at once, and with both inputs drawn from the extremes, on
// the default engine in unit modes 0 and 1.
std::vector<Call> hostileSweep();

class CaseGenerator {
public:
    explicit CaseGenerator(std::uint64_t seed) : random_(seed) {}

    Call make(int method, Kind kind);
    // From now on every engine is built at this total pressure, in mmHg
    // (a negative value: the default constructor).
    void forcePressure(double mmHg) { forcedPressure_ = mmHg; }

    // The draws, also for the fuzzer, which feeds its own bytes through them.
    double uniform(double low, double high);
    std::uint64_t next() { return random_(); }

private:
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    int pick(int count) { return static_cast<int>(next() % static_cast<std::uint64_t>(count)); }

    void drawContext(Call& call, bool flat);
    void drawOutputs(Call& call, int firstOutput);
    double physical(Property p, const Call& call);
    double hostile();
    double edge(Property p, const Call& call);
    double nudge(double value);
    double temperatureGridPoint(double near);
    double humidityGridPoint(double near);
    bool gridTargets(Call& call, const MethodInfo& m);
    void stateInputs(Call& call, const MethodInfo& m, double db, double rh);

    std::mt19937_64 random_;
    double forcedPressure_ = std::numeric_limits<double>::quiet_NaN();
};

} // namespace differential
