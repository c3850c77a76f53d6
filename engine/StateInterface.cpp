// The complete state of moist air from a named pair of given properties, in
// either unit system and at any total pressure: one engine object per call,
// so that any number of threads may call at once.
#include "GivenValues.h"
#include "HygrelClass.h"
#include "vapcore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

// WebAssembly built without threads has no second thread to give work to:
// there the array call computes every state on the calling thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define VAPCORE_SINGLE_THREAD 1
#else
#include <thread>
#endif

namespace {

using CompleteStateMethod = int (HygrelClass::*)(double&, double&, double&, double&, double&, double&, double&);

constexpr int kPropertyCount = 7;       // DB ... DP
constexpr int kStateVectorLength = 6;   // DB ... WB; DP given stands in for AH

using MethodTable = std::array<std::array<CompleteStateMethod, kStateVectorLength>, kStateVectorLength>;

// The complete-state method of each pair of state-vector places, the smaller
// place first, from the method table; null where the engine has no chain
// (a refused pair such as EN with WB) or the pair is not a pair.
constexpr MethodTable methodTable()
{
    struct Pair {
        int given1;
        int given2;
        CompleteStateMethod method;
    };
    constexpr Pair kPairs[] = {
#define VAPCORE_STATE(method, given1, given2) {VAPCORE_##given1, VAPCORE_##given2, &HygrelClass::method},
#include "VapcoreMethods.def"
    };
    MethodTable table{};
    for (const Pair& pair : kPairs)
        table[std::min(pair.given1, pair.given2)][std::max(pair.given1, pair.given2)] = pair.method;
    return table;
}

constexpr MethodTable kMethods = methodTable();

// The place in the state vector a given property fills: a dew point gives
// the absolute humidity.
int placeOf(int property) { return property == VAPCORE_DP ? VAPCORE_AH : property; }

bool isProperty(int property) { return property >= 0 && property < kPropertyCount; }

CompleteStateMethod methodFor(int given1, int given2)
{
    if (!isProperty(given1) || !isProperty(given2))
        return nullptr;
    const int a = placeOf(given1);
    const int b = placeOf(given2);
    return kMethods[std::min(a, b)][std::max(a, b)];
}


void fillWithNaN(VapcoreState& state)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    state = VapcoreState{nan, nan, nan, nan, nan, nan, nan};
}

// Puts one given value in its place of the engine's state vector, in the
// engine's units; false when a dew point has no humidity.
bool placeGiven(HygrelClass& engine, int property, double value, bool si, double (&vector)[kPropertyCount])
{
    switch (property) {
    case VAPCORE_DP:
        return vapcore::HumidityFromDewPoint(engine, value, vector[VAPCORE_AH]) == 1;
    case VAPCORE_EN:
        vector[VAPCORE_EN] = si ? vapcore::KcalFromKJ(value) : value;
        return true;
    default:
        vector[property] = value;
        return true;
    }
}

// The state of one pair whose kind and pressure have been checked.
int computeState(CompleteStateMethod method, int given1, double value1, int given2, double value2, bool si,
                 double pressureMmHg, VapcoreState& state)
{
    const int check1 = vapcore_check_value(given1, value1);
    if (check1 != VAPCORE_OK)
        return check1;
    const int check2 = vapcore_check_value(given2, value2);
    if (check2 != VAPCORE_OK)
        return check2;
    HygrelClass engine(pressureMmHg);
    double v[kPropertyCount] = {};
    if (!placeGiven(engine, given1, value1, si, v) || !placeGiven(engine, given2, value2, si, v))
        return VAPCORE_NO_STATE;
    if ((engine.*method)(v[VAPCORE_DB], v[VAPCORE_RH], v[VAPCORE_AH], v[VAPCORE_EN], v[VAPCORE_SV], v[VAPCORE_WB],
                         v[VAPCORE_DP]) < 0)
        return VAPCORE_NO_STATE;
    const double en = si ? vapcore::KJFromKcal(v[VAPCORE_EN]) : v[VAPCORE_EN];
    state = VapcoreState{v[VAPCORE_DB], v[VAPCORE_RH], v[VAPCORE_AH], en, v[VAPCORE_SV], v[VAPCORE_WB], v[VAPCORE_DP]};
    return VAPCORE_OK;
}

// The checks every state of one call shares: the pair, then the pressure.
int checkCall(CompleteStateMethod method, double pressureMmHg)
{
    if (method == nullptr)
        return VAPCORE_BAD_PAIR;
    if (vapcore_check_pressure(pressureMmHg) != VAPCORE_OK)
        return VAPCORE_BAD_PRESSURE;
    return VAPCORE_OK;
}

struct PairRequest {
    CompleteStateMethod method;
    int given1;
    const double* values1;
    int given2;
    const double* values2;
    bool si;
    double pressureMmHg;
    VapcoreState* states;
    int* results;
    // A pressure per state [mmHg], each checked with its state; null when
    // every state is at pressureMmHg, checked once for the call.
    const double* pressuresMmHg = nullptr;
    int properties = VAPCORE_ALL_PROPERTIES;
};

bool asks(int properties, int property) { return (properties & VAPCORE_PROPERTY_BIT(property)) != 0; }

// A dry bulb given with a relative humidity, an absolute humidity or a dew
// point: once the humidity is known, every other member is one relation of
// the dry bulb and the humidity, none needing another, so the searches for
// members not asked for (wet bulb, dew point) can be left out.
bool derivesFromDryBulbAndHumidity(int given1, int given2)
{
    const int other = given1 == VAPCORE_DB ? given2 : given2 == VAPCORE_DB ? given1 : -1;
    return other == VAPCORE_RH || other == VAPCORE_AH || other == VAPCORE_DP;
}

// The members of such a pair's state by the relations of its complete-state
// method (C_DBRH, or C_DBAH after a dew point gave the humidity), the
// closed forms always, the wet bulb and the dew point only when asked.
int computeFromDryBulbAndHumidity(HygrelClass& engine, bool rhGiven, int properties,
                                  double (&v)[kPropertyCount])
{
    double& db = v[VAPCORE_DB];
    double& ah = v[VAPCORE_AH];
    const bool computed = (!rhGiven || engine.F_DBRH2AH(db, v[VAPCORE_RH], ah) == 1) &&
                          engine.F_DBAH2EN(db, ah, v[VAPCORE_EN]) == 1 &&
                          (rhGiven || engine.F_DBAH2RH(db, ah, v[VAPCORE_RH]) == 1) &&
                          engine.F_DBAH2SV(db, ah, v[VAPCORE_SV]) == 1 &&
                          (!asks(properties, VAPCORE_WB) || engine.F_DBAH2WB(db, ah, v[VAPCORE_WB]) == 1) &&
                          (!asks(properties, VAPCORE_DP) || engine.F_AH2DP(ah, v[VAPCORE_DP]) == 1);
    return computed ? VAPCORE_OK : VAPCORE_NO_STATE;
}

// A successful state keeps the members asked for; the others become NaN.
void keepAsked(int properties, VapcoreState& state)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    double* members[kPropertyCount] = {&state.DB, &state.RH, &state.AH, &state.EN,
                                       &state.SV, &state.WB, &state.DP};
    for (int property = 0; property < kPropertyCount; ++property)
        if (!asks(properties, property))
            *members[property] = nan;
}

// The members asked for of one state whose kind and pressure have been
// checked; the other pairs compute their complete state.
int computeAskedState(const PairRequest& request, double value1, double value2, double pressureMmHg,
                      VapcoreState& state)
{
    const int given1 = request.given1;
    const int given2 = request.given2;
    int code = VAPCORE_OK;
    if (!derivesFromDryBulbAndHumidity(given1, given2)) {
        code = computeState(request.method, given1, value1, given2, value2, request.si, pressureMmHg, state);
    } else if ((code = vapcore_check_value(given1, value1)) == VAPCORE_OK &&
               (code = vapcore_check_value(given2, value2)) == VAPCORE_OK) {
        HygrelClass engine(pressureMmHg);
        double v[kPropertyCount] = {};
        if (!placeGiven(engine, given1, value1, request.si, v) || !placeGiven(engine, given2, value2, request.si, v))
            return VAPCORE_NO_STATE;
        const bool rhGiven = given1 == VAPCORE_RH || given2 == VAPCORE_RH;
        code = computeFromDryBulbAndHumidity(engine, rhGiven, request.properties, v);
        if (code == VAPCORE_OK)
            state = VapcoreState{v[VAPCORE_DB], v[VAPCORE_RH], v[VAPCORE_AH],
                                 request.si ? vapcore::KJFromKcal(v[VAPCORE_EN]) : v[VAPCORE_EN],
                                 v[VAPCORE_SV], v[VAPCORE_WB], v[VAPCORE_DP]};
    }
    if (code == VAPCORE_OK)
        keepAsked(request.properties, state);
    return code;
}

// State i of a request whose pair (and single pressure) has been checked.
int computeStateAt(const PairRequest& request, long i, VapcoreState& state)
{
    double pressureMmHg = request.pressureMmHg;
    if (request.pressuresMmHg != nullptr) {
        pressureMmHg = request.pressuresMmHg[i];
        if (vapcore_check_pressure(pressureMmHg) != VAPCORE_OK)
            return VAPCORE_BAD_PRESSURE;
    }
    if (request.properties != VAPCORE_ALL_PROPERTIES)
        return computeAskedState(request, request.values1[i], request.values2[i], pressureMmHg, state);
    return computeState(request.method, request.given1, request.values1[i], request.given2, request.values2[i],
                        request.si, pressureMmHg, state);
}

// States [begin, end) of a checked request; returns how many succeeded.
long computeRange(const PairRequest& request, long begin, long end)
{
    long succeeded = 0;
    for (long i = begin; i < end; ++i) {
        VapcoreState& state = request.states[i];
        const int code = computeStateAt(request, i, state);
        if (code != VAPCORE_OK)
            fillWithNaN(state);
        request.results[i] = code;
        succeeded += code == VAPCORE_OK;
    }
    return succeeded;
}

#if defined(VAPCORE_SINGLE_THREAD)
long computeShared(const PairRequest& request, long count)
{
    return computeRange(request, 0, count);
}
#else
// Below this many states per core a thread costs more than it saves.
constexpr long kStatesPerThreadAtLeast = 16;

long workerCountFor(long count)
{
    const long cores = std::max(1L, static_cast<long>(std::thread::hardware_concurrency()));
    return std::clamp(count / kStatesPerThreadAtLeast, 1L, cores);
}

// Shares the request between the cores in contiguous chunks; the calling
// thread takes the last chunk. A thread that cannot be started leaves its
// chunk to the calling thread.
long computeShared(const PairRequest& request, long count)
{
    const long workers = workerCountFor(count);
    const long chunk = (count + workers - 1) / workers;
    std::vector<long> succeeded(static_cast<std::size_t>(workers), 0);
    // Reserved before the first thread starts: nothing below may throw
    // while a thread runs unjoined.
    std::vector<std::thread> threads;
    std::vector<long> leftOver;
    threads.reserve(static_cast<std::size_t>(workers));
    leftOver.reserve(static_cast<std::size_t>(workers));
    for (long w = 0; w + 1 < workers; ++w) {
        const long begin = w * chunk;
        const long end = std::min(count, begin + chunk);
        try {
            threads.emplace_back([&request, &succeeded, w, begin, end] {
                succeeded[static_cast<std::size_t>(w)] = computeRange(request, begin, end);
            });
        } catch (...) {
            leftOver.push_back(w);
        }
    }
    const long last = workers - 1;
    succeeded[static_cast<std::size_t>(last)] = computeRange(request, last * chunk, count);
    for (long w : leftOver)
        succeeded[static_cast<std::size_t>(w)] = computeRange(request, w * chunk, std::min(count, (w + 1) * chunk));
    for (std::thread& thread : threads)
        thread.join();
    long total = 0;
    for (long s : succeeded)
        total += s;
    return total;
}
#endif

} // namespace

int vapcore_value_range(int property, double* lowest, double* highest)
{
    if (!isProperty(property))
        return VAPCORE_BAD_PAIR;
    const double infinity = std::numeric_limits<double>::infinity();
    const bool percentage = property == VAPCORE_RH;
    if (lowest != nullptr)
        *lowest = percentage ? 0.0 : -infinity;
    if (highest != nullptr)
        *highest = percentage ? 100.0 : infinity;
    return VAPCORE_OK;
}

void vapcore_pressure_range(double* lowestMmHg, double* highestMmHg)
{
    if (lowestMmHg != nullptr)
        *lowestMmHg = VAPCORE_LOWEST_PRESSURE_MMHG;
    if (highestMmHg != nullptr)
        *highestMmHg = VAPCORE_HIGHEST_PRESSURE_MMHG;
}

int vapcore_check_value(int property, double value)
{
    double lowest = 0.0, highest = 0.0;
    if (vapcore_value_range(property, &lowest, &highest) != VAPCORE_OK)
        return VAPCORE_BAD_PAIR;
    if (!std::isfinite(value))
        return VAPCORE_BAD_VALUE;
    if (!(value >= lowest && value <= highest))
        return VAPCORE_OUT_OF_RANGE;
    return VAPCORE_OK;
}

int vapcore_check_pressure(double pressureMmHg)
{
    double lowest = 0.0, highest = 0.0;
    vapcore_pressure_range(&lowest, &highest);
    const bool accepted = pressureMmHg >= lowest && pressureMmHg <= highest;
    return accepted ? VAPCORE_OK : VAPCORE_BAD_PRESSURE;
}

extern "C" {

int vapcore_state(int given1, double value1, int given2, double value2, int units, double pressureMmHg,
                  VapcoreState* state)
{
    if (state == nullptr)
        return VAPCORE_BAD_VALUE;
    const CompleteStateMethod method = methodFor(given1, given2);
    int code = checkCall(method, pressureMmHg);
    if (code == VAPCORE_OK)
        code = computeState(method, given1, value1, given2, value2, units == VAPCORE_SI, pressureMmHg, *state);
    if (code != VAPCORE_OK)
        fillWithNaN(*state);
    return code;
}

long vapcore_states(int given1, const double* values1, int given2, const double* values2, long count, int units,
                    double pressureMmHg, VapcoreState* states, int* results)
{
    if (count <= 0 || values1 == nullptr || values2 == nullptr || states == nullptr || results == nullptr)
        return 0;
    const CompleteStateMethod method = methodFor(given1, given2);
    const int shared = checkCall(method, pressureMmHg);
    if (shared != VAPCORE_OK) {
        for (long i = 0; i < count; ++i) {
            fillWithNaN(states[i]);
            results[i] = shared;
        }
        return 0;
    }
    const PairRequest request{method, given1, values1, given2, values2, units == VAPCORE_SI, pressureMmHg,
                              states, results};
    try {
        return computeShared(request, count);
    } catch (...) {
        // Only the bookkeeping can throw (out of memory): compute here.
        return computeRange(request, 0, count);
    }
}

double vapcore_mmhg_from_kpa(double kPa) { return kPa / 101.325 * VAPCORE_STANDARD_PRESSURE_MMHG; }

long vapcore_states_at(int given1, const double* values1, int given2, const double* values2,
                       const double* pressuresMmHg, long count, int units, int properties, VapcoreState* states,
                       int* results)
{
    if (count <= 0 || values1 == nullptr || values2 == nullptr || pressuresMmHg == nullptr || states == nullptr ||
        results == nullptr)
        return 0;
    const CompleteStateMethod method = methodFor(given1, given2);
    const bool knownProperties = properties > 0 && (properties & ~VAPCORE_ALL_PROPERTIES) == 0;
    const int shared = method == nullptr ? VAPCORE_BAD_PAIR : knownProperties ? VAPCORE_OK : VAPCORE_BAD_VALUE;
    if (shared != VAPCORE_OK) {
        for (long i = 0; i < count; ++i) {
            fillWithNaN(states[i]);
            results[i] = shared;
        }
        return 0;
    }
    PairRequest request{method, given1, values1, given2, values2, units == VAPCORE_SI, VAPCORE_STANDARD_PRESSURE_MMHG,
                        states, results};
    request.pressuresMmHg = pressuresMmHg;
    request.properties = properties;
    try {
        return computeShared(request, count);
    } catch (...) {
        // Only the bookkeeping can throw (out of memory): compute here.
        return computeRange(request, 0, count);
    }
}

void vapcore_mmhg_from_kpa_array(const double* kPa, long count, double* mmHg)
{
    if (kPa == nullptr || mmHg == nullptr)
        return;
    for (long i = 0; i < count; ++i)
        mmHg[i] = vapcore_mmhg_from_kpa(kPa[i]);
}

double vapcore_kcal_from_kj(double kJ) { return vapcore::KcalFromKJ(kJ); }

double vapcore_kj_from_kcal(double kcal) { return vapcore::KJFromKcal(kcal); }

} // extern "C"
