/*
 * Builds the calls the differential test gives both engines. CaseGenerator::make draws a unit
 * mode, a pressure, preset flags and the contents of the output places, then fills the inputs by
 * one of four kinds. Inputs that must come from one real state or lie on a search grid are
 * computed by the literal engine itself through literalCall. That path relies on methods() knowing
 * the relation names used here and on placeInputs putting values where the engine reads them.
 * searchGridPoint replays a search's steps to land exactly on a grid point, and nudge moves a
 * value a few units in the last place. hostileSweep builds a fixed list from the hostile and
 * ordinary input tables, with no random draws.
 */
#include "Cases.h"

#include "Differential.h"
#include "HostileInputs.h"
#include "OrdinaryInputs.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace differential {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The engine's constants as it holds them (single-precision values widened).
constexpr double kCpAir = static_cast<double>(0.24f);
constexpr double kCpVapour = static_cast<double>(0.441f);
constexpr double kGasConstAir = static_cast<double>(29.27f);
constexpr double kGasConstVapour = static_cast<double>(47.06f);
constexpr double kMolarMassAir = static_cast<double>(28.966f);
constexpr double kMolarMassWater = static_cast<double>(18.015f);
constexpr double kKJPerKcal = static_cast<double>(4.1868f);
// Millimetres of mercury per hectopascal; pressureUnit uses the reciprocal, so a value drawn in
// mmHg and multiplied by it is in hPa.
constexpr double kMmHgPerHPa = 0.75006168;
// kTolCoarse is the humidity search's starting offset and its step threshold; kTolFine is the
// temperature search's step threshold (see searchGridPoint's callers).
constexpr double kTolCoarse = 2.5e-6;
constexpr double kTolFine = 1e-8;

// Temperatures at or near formula switches and failure edges; edge() picks one at random and then
// nudges it.
const double kTemperatureEdges[] = {
    0.0, 100.0, 373.946, -273.15, 99.974, 99.97, -200.0, -270.0, 90.0, -265.3, 6.89446, 7.81307,
    -597.5 / kCpVapour, // the enthalpy inversion's zero divisor
};

// Absolute humidity edges; the negative ratios make kCpAir + kCpVapour*ah, kGasConstAir +
// kGasConstVapour*ah or ah + kMolarMassWater/kMolarMassAir exactly zero.
const double kHumidityEdges[] = {
    0.0, 10000.0, 1.4015716, 1.59, -kCpAir / kCpVapour, -kGasConstAir / kGasConstVapour,
    -kMolarMassWater / kMolarMassAir, -kTolCoarse, 7.5e-6, 1e-5,
};

bool isTemperature(Property p) { return p == DB || p == WB || p == DP; }
bool isFlat(Shape s) { return s == Shape::Flat1 || s == Shape::Flat2; }
// Only properties with an index below kValueCount have a place in Call::values, so only relations
// over such properties can take inputs derived from a computed state.
bool inStateVector(Property p) { return p < kValueCount; }

int indexOf(std::string_view name)
{
    const int index = methodIndex(name);
    return index;
}

// A relation or state method evaluated by the literal engine in the unit
// mode and at the pressure of `context`.
Outcome literalCall(const Call& context, std::string_view name, double a, double b)
{
    Call f;
    f.method = indexOf(name);
    // A flat function has no unit mode or pressure, so helper values for it come from the default
    // engine in mode 0.
    if (isFlat(methods()[static_cast<std::size_t>(context.method)].shape)) {
        f.mode = 0;
        f.defaultConstructed = true;
    } else {
        f.mode = context.mode;
        f.defaultConstructed = context.defaultConstructed;
        f.pressure = context.pressure;
    }
    placeInputs(f, a, b);
    return runLiteral(f);
}

// A relation's inputs sit in places 0 and 1 and its result lands in place 2.
double forward(const Call& context, std::string_view name, double a, double b = 0.0)
{
    return literalCall(context, name, a, b).values[2];
}

// Scale for an enthalpy drawn in kcal: kJ per kcal in unit mode 1 on a non-flat method, otherwise
// 1. For example, 10 kcal in mode 1 becomes 41.868.
double enthalpyUnit(const Call& call)
{
    const bool si = call.mode == 1 && !isFlat(methods()[static_cast<std::size_t>(call.method)].shape);
    return si ? kKJPerKcal : 1.0;
}

// Scale for a pressure drawn in mmHg: 300 mmHg in mode 1 becomes about 399.97 hPa; flat functions
// and every mode other than 1 keep mmHg.
double pressureUnit(const Call& call)
{
    const bool si = call.mode == 1 && !isFlat(methods()[static_cast<std::size_t>(call.method)].shape);
    return si ? 1.0 / kMmHgPerHPa : 1.0;
}

// A default-constructed engine is taken to be at 760 mmHg.
double totalPressure(const Call& call) { return call.defaultConstructed ? 760.0 : call.pressure; }

} // namespace

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Physical: return "physical";
    case Kind::Hostile: return "hostile";
    case Kind::Grid: return "grid";
    case Kind::Edge: return "edge";
    }
    return "?";
}

double CaseGenerator::uniform(double low, double high)
{
    // The top 53 bits of a draw, times 2^-53, give an exactly representable value in [0, 1), which
    // is then stretched to [low, high).
    const double unit = static_cast<double>(next() >> 11) * 0x1p-53;
    return low + (high - low) * unit;
}

void CaseGenerator::drawContext(Call& call, bool flat)
{
    static const std::int32_t kThirdModes[] = {2, -1, 7, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()};
    static const double kPressures[] = {300.0, 600.0, 760.0, 1100.0};
    static const int kFlags[] = {FE_INEXACT, FE_UNDERFLOW, FE_OVERFLOW, FE_DIVBYZERO, FE_INVALID};
    // Flat functions keep the Call's own mode and pressure; only their preset flags are drawn.
    if (!flat) {
        const double m = uniform(0.0, 1.0);
        // Mode 0 with probability 0.55, mode 1 with 0.35, otherwise one of kThirdModes.
        call.mode = m < 0.55 ? 0 : m < 0.9 ? 1 : kThirdModes[pick(5)];
        const double p = uniform(0.0, 1.0);
        call.defaultConstructed = p < 0.55;
        // The default engine with probability 0.55, a listed pressure with 0.2, and any pressure
        // from 300 to 1100 mmHg with 0.25.
        call.pressure = p < 0.55 ? 760.0 : p < 0.75 ? kPressures[pick(4)] : uniform(300.0, 1100.0);
        // NaN means no pressure is forced; a forced negative value selects the default engine.
        if (!std::isnan(forcedPressure_)) {
            call.defaultConstructed = forcedPressure_ < 0.0;
            call.pressure = forcedPressure_ < 0.0 ? 760.0 : forcedPressure_;
        }
    }
    // Half the calls start with no flags raised; in the rest each flag is raised with probability
    // 0.4, and keepsCallersFlags later checks that they survive.
    call.presetFlags = 0;
    if (chance(0.5)) {
        for (int flag : kFlags) {
            if (chance(0.4))
                call.presetFlags |= flag;
        }
    }
}

void CaseGenerator::drawOutputs(Call& call, int firstOutput)
{
    // Places not used as inputs get 0, 123, a hostile value or a random value, so any difference
    // in what an engine writes there shows up. A state method passes 0 here, so every place is
    // filled before its inputs overwrite their own places.
    for (int i = firstOutput; i < kValueCount; ++i) {
        const double d = uniform(0.0, 1.0);
        call.values[i] = d < 0.4 ? 0.0 : d < 0.7 ? 123.0 : d < 0.85 ? hostile() : uniform(-100.0, 100.0);
    }
}

double CaseGenerator::physical(Property p, const Call& call)
{
    // Values span the physical ranges and somewhat beyond; enthalpy is drawn in kcal and pressures
    // in mmHg, then converted for the call's unit mode.
    switch (p) {
    case DB:
    case WB:
    case DP:
        return chance(0.7) ? uniform(-40.0, 60.0) : uniform(-100.0, 200.0);
    case RH:
        return chance(0.9) ? uniform(0.0, 100.0) : uniform(0.0, 150.0);
    case AH:
        return chance(0.7) ? uniform(0.0, 0.03) : uniform(-0.01, 1.5);
    case EN:
        return uniform(-15.0, 70.0) * enthalpyUnit(call);
    case SV:
        return uniform(0.65, 1.2);
    case PW:
        return (chance(0.9) ? uniform(0.0, 150.0) : uniform(0.0, 1100.0)) * pressureUnit(call);
    case PA:
        return uniform(300.0, 1100.0) * pressureUnit(call);
    default:
        return uniform(-100.0, 100.0);
    }
}

double CaseGenerator::hostile() { return hostile::kValues[pick(static_cast<int>(hostile::kValueCount))].value; }

double CaseGenerator::nudge(double value)
{
    // k is uniform over -3..3. The value moves |k| units in the last place, toward minus infinity
    // for negative k and toward plus infinity otherwise; k = 0 leaves it unchanged.
    const int k = pick(7) - 3;
    const double toward = k < 0 ? -kInf : kInf;
    for (int i = 0; i < (k < 0 ? -k : k); ++i)
        value = std::nextafter(value, toward);
    return value;
}

double CaseGenerator::edge(Property p, const Call& call)
{
    // Any property without an edge list stays 0 before the nudge.
    double value = 0.0;
    if (isTemperature(p)) {
        value = kTemperatureEdges[pick(static_cast<int>(std::size(kTemperatureEdges)))];
    } else if (p == AH) {
        value = kHumidityEdges[pick(static_cast<int>(std::size(kHumidityEdges)))];
    } else if (p == RH) {
        value = chance(0.5) ? 100.0 : 0.0;
    } else if (p == EN) {
        value = chance(0.5) ? 0.0 : 4.8 * enthalpyUnit(call);
    } else if (p == SV) {
        static const double kVolumes[] = {0.0, 357.0, 0.773799, 1335.84};
        value = kVolumes[pick(4)];
    } else if (p == PW || p == PA) {
        // The engine's total pressure in the mode's unit with probability 0.7, otherwise zero.
        value = chance(0.7) ? totalPressure(call) * pressureUnit(call) : 0.0;
    }
    return nudge(value);
}

// The point of a search's grid at or below `near`, reached by the same
// additions and withdrawals as the search, refined to `levels` step sizes.
double searchGridPoint(double start, double firstStep, double threshold, int levels, double near)
{
    double x = start;
    double h = firstStep;
    // Each level adds h while the next point stays at or below near (at most 200 times), adds and
    // withdraws h once as the search does, then divides the step by ten. Example with start -270,
    // step 10, near 25 and one level: 29 additions reach 20, and 20 + 10 - 10 gives 20.
    for (int level = 0; level < levels && h > threshold; ++level) {
        for (int i = 0; i < 200 && x + h <= near; ++i)
            x = x + h;
        x = x + h;
        x = x - h;
        h = h * 0.1;
    }
    return x;
}

// The temperature searches start at -270 with steps 10 down to 1e-8, the
// humidity searches at -TolCoarse with steps 0.01 down to 1e-5; the depth
// of refinement is drawn.
double CaseGenerator::temperatureGridPoint(double near)
{
    return searchGridPoint(-270.0, 10.0, kTolFine, 1 + pick(10), near);
}

double CaseGenerator::humidityGridPoint(double near)
{
    return searchGridPoint(-kTolCoarse, 0.01, kTolCoarse, 1 + pick(4), near);
}

// Inputs of a state method, or of a relation over the state vector's
// properties, taken from the state at (db, rh) as the literal engine gives it.
// A relation's inputs need only the properties it takes, each from its own
// forward relation; a state method's need the whole chain.
void CaseGenerator::stateInputs(Call& call, const MethodInfo& m, double db, double rh)
{
    if (m.shape == Shape::State) {
        // A state method's two inputs go to their own places in the state vector, read from the
        // full state the literal engine computes at (db, rh).
        const Outcome s = literalCall(call, "C_DBRH", db, rh);
        call.values[m.inputs[0]] = s.values[m.inputs[0]];
        call.values[m.inputs[1]] = s.values[m.inputs[1]];
        return;
    }
    const double ah = forward(call, "F_DBRH2AH", db, rh);
    // A relation's inputs go to places 0 and 1 in input order; any property not listed takes the
    // dew-point relation.
    for (int i = 0; i < m.inputCount; ++i) {
        double& v = call.values[i];
        switch (m.inputs[i]) {
        case DB: v = db; break;
        case RH: v = rh; break;
        case AH: v = ah; break;
        case EN: v = forward(call, "F_DBAH2EN", db, ah); break;
        case SV: v = forward(call, "F_DBAH2SV", db, ah); break;
        case WB: v = forward(call, "F_DBAH2WB", db, ah); break;
        default: v = forward(call, "F_AH2DP", ah); break;
        }
    }
}

// Targets that the method's search meets exactly at a grid point. Returns
// false for a method without a search of its own.
bool CaseGenerator::gridTargets(Call& call, const MethodInfo& m)
{
    std::string_view name = m.name;
    // Strips the two-character prefix, as describeMethod does, so the comparison is on the
    // property run alone.
    name.remove_prefix(2);
    double* v = call.values;
    // These three are drawn for every method, whichever branch uses them; t lies on the
    // temperature grid and ah on the humidity grid.
    const double t = temperatureGridPoint(uniform(-60.0, 95.0));
    const double rh = physical(RH, call);
    const double ah = humidityGridPoint(uniform(0.0, chance(0.8) ? 0.03 : 1.0));
    // Each branch sets the inputs so that the search target is a forward relation evaluated at a
    // grid point. For example, AH2DP gets the saturation humidity at t (RH 100), whose dew point
    // the search meets at t.
    if (name == "AH2DP") {
        v[0] = forward(call, "F_DBRH2AH", t, 100.0);
    } else if (name == "DBAH2WB") {
        v[1] = physical(AH, call);
        v[0] = forward(call, "F_WBAH2DB", t, v[1]);
    } else if (name == "DBWB2AH") {
        v[0] = physical(DB, call);
        v[1] = forward(call, "F_DBAH2WB", v[0], ah);
    } else if (name == "SVWB2AH") {
        v[0] = physical(SV, call);
        v[1] = forward(call, "F_DBAH2WB", forward(call, "F_SVAH2DB", v[0], ah), ah);
    } else if (name == "DBSV2AH") {
        v[0] = physical(DB, call);
        v[1] = forward(call, "F_DBAH2SV", v[0], ah);
    } else if (name == "RHAH2DB") {
        v[0] = rh;
        v[1] = forward(call, "F_DBRH2AH", t, rh);
    } else if (name == "RHEN2DB") {
        v[0] = rh;
        v[1] = forward(call, "F_DBAH2EN", t, forward(call, "F_DBRH2AH", t, rh));
    } else if (name == "RHWB2DB") {
        v[0] = rh;
        v[1] = forward(call, "F_DBAH2WB", t, forward(call, "F_DBRH2AH", t, rh));
    } else if (name == "RHSV2DB") {
        v[0] = rh;
        v[1] = forward(call, "F_DBAH2SV", t, forward(call, "F_DBRH2AH", t, rh));
    } else if (name == "SVEN2DB") {
        v[1] = physical(EN, call);
        v[0] = forward(call, "F_DBAH2SV", t, forward(call, "F_ENDB2AH", v[1], t));
    } else {
        return false;
    }
    // Half of the inputs are then moved a few units in the last place off the exact target.
    for (int i = 0; i < m.inputCount; ++i) {
        if (chance(0.5))
            v[i] = nudge(v[i]);
    }
    return true;
}

Call CaseGenerator::make(int method, Kind kind)
{
    Call call;
    call.method = method;
    const MethodInfo& m = methods()[static_cast<std::size_t>(method)];
    const bool state = m.shape == Shape::State;
    drawContext(call, isFlat(m.shape));
    drawOutputs(call, state ? 0 : m.inputCount);
    // A relation's inputs occupy places 0 and 1; a state method's sit in the places of the
    // properties it is given, as placeInputs does.
    const int slot[2] = {state ? m.inputs[0] : 0, state ? m.inputs[1] : 1};
    // True only when every input has a place in the state vector, so that all inputs can be
    // derived from one real state.
    bool fromState = true;
    for (int i = 0; i < m.inputCount; ++i)
        fromState = fromState && inStateVector(m.inputs[i]);

    // A grid case for a relation without its own search falls through to the per-input grid
    // snapping below.
    if (kind == Kind::Grid && !state && gridTargets(call, m))
        return call;
    if (kind == Kind::Grid && state) {
        // A state whose dry bulb or humidity lies on a search grid.
        const Outcome s = chance(0.5) ? literalCall(call, "C_DBRH", temperatureGridPoint(uniform(-60.0, 95.0)),
                                                    physical(RH, call))
                                      : literalCall(call, "C_DBAH", physical(DB, call),
                                                    humidityGridPoint(uniform(0.0, 0.05)));
        for (int i = 0; i < 2; ++i)
            call.values[slot[i]] = chance(0.5) ? nudge(s.values[slot[i]]) : s.values[slot[i]];
        return call;
    }

    // Half of the eligible calls take consistent inputs from one (db, rh) state; the others draw
    // each input independently.
    if (fromState && chance(0.5))
        stateInputs(call, m, physical(DB, call), physical(RH, call));
    else
        for (int i = 0; i < m.inputCount; ++i)
            call.values[slot[i]] = physical(m.inputs[i], call);

    switch (kind) {
    case Kind::Physical:
        break;
    // For two inputs, which is 1, 2 or 3 with equal chance: only the first, only the second, or
    // both are replaced.
    case Kind::Hostile: {
        const int which = m.inputCount == 1 ? 1 : 1 + pick(3); // bit 0: first, bit 1: second
        for (int i = 0; i < m.inputCount; ++i) {
            if (which & (1 << i))
                call.values[slot[i]] = hostile();
        }
        break;
    }
    // Temperatures and humidities move to the grid point at or below their drawn value; other
    // inputs keep their physical values.
    case Kind::Grid:
        for (int i = 0; i < m.inputCount; ++i) {
            const Property p = m.inputs[i];
            if (isTemperature(p))
                call.values[slot[i]] = temperatureGridPoint(call.values[slot[i]]);
            else if (p == AH)
                call.values[slot[i]] = humidityGridPoint(call.values[slot[i]]);
        }
        break;
    case Kind::Edge:
        // Each input is replaced by an edge value with probability 0.7.
        for (int i = 0; i < m.inputCount; ++i) {
            if (chance(0.7))
                call.values[slot[i]] = edge(m.inputs[i], call);
        }
        // The vapour pressure a few units in the last place around the total.
        if (m.inputCount == 2 && m.inputs[0] == PA && m.inputs[1] == PW && chance(0.5))
            call.values[1] = nudge(call.values[0]);
        break;
    }
    return call;
}

namespace {

// The method's ordinary inputs: a relation's or flat function's from the
// shared table, a state method's from the shared state.
std::pair<double, double> ordinaryInputs(const MethodInfo& m)
{
    if (m.shape == Shape::State)
        return {ordinary::kState[m.inputs[0]], ordinary::kState[m.inputs[1]]};
    const ordinary::Relation* r = ordinary::find(m.name);
    // A method with no row in the ordinary table gets (0, 0).
    return r ? std::pair{r->a, r->b} : std::pair{0.0, 0.0};
}

} // namespace

std::vector<Call> hostileSweep()
{
    std::vector<Call> calls;
    // A relation or state method in both unit modes; a flat function has none.
    const auto add = [&](int method, double a, double b) {
        Call call;
        call.method = method;
        placeInputs(call, a, b);
        calls.push_back(call);
        // push_back stored a copy, so setting the mode afterwards leaves the mode-0 entry as it
        // was and adds a separate mode-1 entry.
        if (!isFlat(methods()[static_cast<std::size_t>(method)].shape)) {
            call.mode = 1;
            calls.push_back(call);
        }
    };
    // The calls found slow come first, each in both modes.
    for (const hostile::Call& slow : hostile::kFoundSlow)
        add(methodIndex(slow.method), slow.a, slow.b);
    for (int method = 0; method < static_cast<int>(methods().size()); ++method) {
        const MethodInfo& m = methods()[static_cast<std::size_t>(method)];
        const auto [a, b] = ordinaryInputs(m);
        hostile::forEachHostilePair(m.inputCount, a, b,
                                    [&](double x, double y, const char*, const char*) { add(method, x, y); });
        // Two-input methods also get every ordered pair of extremes, including pairs of equal
        // values.
        if (m.inputCount > 1) {
            for (double x : hostile::kExtremes) {
                for (double y : hostile::kExtremes)
                    add(method, x, y);
            }
        }
    }
    return calls;
}

} // namespace differential
