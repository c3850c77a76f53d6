// The air processes' C functions: pointers and the total pressure checked
// here, the processes themselves in AirProcesses.cpp. A failure leaves every
// result NaN and names its reason.
#include "AirProcesses.h"

#include <limits>

namespace {

using vapcore::processes::Air;
using vapcore::processes::Outcome;

// Quiet NaN written into every result of a failed call, so a caller never reads a half-written
// answer.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Indexed by reason code, so the order must match the VAPCORE_REASON_ enum exactly; entry 0, for
// VAPCORE_REASON_NONE, is the empty text.
constexpr const char* kReasonTexts[VAPCORE_REASON_COUNT] = {
    "",
    "state or result: missing (a null pointer)",
    "total pressure: outside 300 to 1100 mmHg",
    "inlet: no such state",
    "outlet: no such state",
    "second stream: no such state",
    "inlet: beyond saturation",
    "outlet: beyond saturation",
    "second stream: beyond saturation",
    "flow: not a number above 0",
    "second flow: not a number above 0",
    "flow unit: neither m3/h nor kg/h",
    "sensible heat ratio: none, the total heat is 0",
    "dry bulb: not a number, or no state at the inlet's humidity",
    "dry bulb: below the inlet's dew point (cooling below it is a coil)",
    "mixed air: beyond saturation",
    "apparatus dew point: no saturated state at that dry bulb",
    "bypass factor: outside 0 to 1",
    "coil outlet: beyond saturation",
    "outlet: the same as the inlet, no coil line",
    "inlet: saturated, no coil line",
    "coil line: does not meet saturation beyond the outlet",
    "humidifier: neither adiabatic nor steam",
    "target: neither a relative nor an absolute humidity",
    "target: not a number, or no state",
    "target: below the inlet's humidity (a humidifier adds water)",
    "target: beyond saturation",
};

// A null pointer is skipped, so optional results such as adp or dryAirKgh can be filled without a
// separate test.
void fillWithNaN(VapcoreState* state)
{
    if (state != nullptr)
        *state = VapcoreState{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
}

void fillWithNaN(double* value)
{
    if (value != nullptr)
        *value = kNaN;
}

// shrReason is an int and cannot hold NaN, so it is set to VAPCORE_REASON_NONE; the failure's
// reason travels through *reason instead.
void fillWithNaN(VapcoreProcessFigures* figures)
{
    if (figures != nullptr)
        *figures = VapcoreProcessFigures{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, VAPCORE_REASON_NONE};
}

// The code of an outcome, its reason handed to the caller.
int reported(const Outcome& outcome, int* reason)
{
    // The reason pointer is optional, but the code is returned either way.
    if (reason != nullptr)
        *reason = outcome.reason;
    return outcome.code;
}

// The checks every call shares: its pointers, then the pressure.
Outcome checkCall(bool pointersGiven, double pressureMmHg)
{
    // Pointers are checked before pressure, so a call with both a null pointer and a bad pressure
    // reports VAPCORE_REASON_NULL_POINTER.
    if (!pointersGiven)
        return Outcome{VAPCORE_BAD_VALUE, VAPCORE_REASON_NULL_POINTER};
    if (vapcore_check_pressure(pressureMmHg) != VAPCORE_OK)
        return Outcome{VAPCORE_BAD_PRESSURE, VAPCORE_REASON_PRESSURE};
    // A default Outcome is VAPCORE_OK with VAPCORE_REASON_NONE.
    return {};
}

// One kW is 3600 kJ per hour; dividing by kJ per kcal gives kcal/h. For example, 1 kW gives 3600 /
// 4.1868, about 859.8 kcal/h.
constexpr double kSecondsPerHour = 3600.0;
constexpr double kKJPerKcal = 4.1868;

// Comfort zone bounds; vapcore_in_comfort_zone counts both edges as inside.
constexpr double kComfortLowestDryBulb = 20.0;
constexpr double kComfortHighestDryBulb = 26.0;
constexpr double kComfortLowestRH = 30.0;
constexpr double kComfortHighestRH = 60.0;

void store(double* place, double value)
{
    if (place != nullptr)
        *place = value;
}

} // namespace

extern "C" {

// Converting 2 kW gives 7200 / 4.1868, about 1719.7 kcal/h; vapcore_kw_from_kcalh reverses this
// exactly.
double vapcore_kcalh_from_kw(double kW) { return kW * kSecondsPerHour / kKJPerKcal; }

double vapcore_kw_from_kcalh(double kcalh) { return kcalh * kKJPerKcal / kSecondsPerHour; }

void vapcore_comfort_zone(double* lowestDryBulb, double* highestDryBulb, double* lowestRH, double* highestRH)
{
    store(lowestDryBulb, kComfortLowestDryBulb);
    store(highestDryBulb, kComfortHighestDryBulb);
    store(lowestRH, kComfortLowestRH);
    store(highestRH, kComfortHighestRH);
}

int vapcore_in_comfort_zone(const VapcoreState* state)
{
    // Any comparison with NaN is false, so a NaN DB or RH yields 0, as does a null state.
    return state != nullptr && state->DB >= kComfortLowestDryBulb && state->DB <= kComfortHighestDryBulb &&
           state->RH >= kComfortLowestRH && state->RH <= kComfortHighestRH;
}

long vapcore_processes(const VapcoreState* inlets, const VapcoreState* outlets, const double* flows, long count,
                       int flowUnit, double pressureMmHg, VapcoreProcessFigures* figures, int* results,
                       int* reasons)
{
    // Only reasons may be null; any other missing array or a non-positive count returns 0 before
    // any element is written.
    if (count <= 0 || !inlets || !outlets || !flows || !figures || !results)
        return 0;
    long succeeded = 0;
    for (long i = 0; i < count; ++i) {
        // A fresh local reason for each element lets vapcore_process always write one, even when
        // the caller passed no reasons array.
        int reason = VAPCORE_REASON_NONE;
        results[i] = vapcore_process(&inlets[i], &outlets[i], flows[i], flowUnit, pressureMmHg, &figures[i], &reason);
        if (reasons != nullptr)
            reasons[i] = reason;
        // The comparison adds 1 or 0, so the return value counts only the elements that gave
        // VAPCORE_OK.
        succeeded += results[i] == VAPCORE_OK;
    }
    return succeeded;
}

const char* vapcore_process_reason(int reason)
{
    // The range check keeps a stray code from indexing outside kReasonTexts.
    if (reason < 0 || reason >= VAPCORE_REASON_COUNT)
        return "unknown reason";
    return kReasonTexts[reason];
}

int vapcore_process(const VapcoreState* inlet, const VapcoreState* outlet, double flow, int flowUnit,
                    double pressureMmHg, VapcoreProcessFigures* figures, int* reason)
{
    // The figures are built in a local and copied out only on success, so *figures is either
    // complete or all NaN.
    VapcoreProcessFigures result{};
    // The reason pointer is not part of this check because it is optional.
    Outcome outcome = checkCall(inlet && outlet && figures, pressureMmHg);
    if (outcome.ok())
        outcome = vapcore::processes::process(Air(pressureMmHg), *inlet, *outlet, flow, flowUnit, result);
    if (outcome.ok())
        *figures = result;
    else
        fillWithNaN(figures);
    return reported(outcome, reason);
}

int vapcore_mix(const VapcoreState* first, double firstFlowM3h, const VapcoreState* second, double secondFlowM3h,
                double pressureMmHg, VapcoreState* mixed, double* dryAirKgh, int* reason)
{
    VapcoreState state{};
    double flow = 0.0;
    // dryAirKgh is optional, so it is left out of the required pointers.
    Outcome outcome = checkCall(first && second && mixed, pressureMmHg);
    if (outcome.ok())
        outcome = vapcore::processes::mix(Air(pressureMmHg), *first, firstFlowM3h, *second, secondFlowM3h, state,
                                          flow);
    if (outcome.ok()) {
        *mixed = state;
        if (dryAirKgh != nullptr)
            *dryAirKgh = flow;
    } else {
        fillWithNaN(mixed);
        // The optional flow gets NaN too; fillWithNaN skips it when null.
        fillWithNaN(dryAirKgh);
    }
    return reported(outcome, reason);
}

int vapcore_heat(const VapcoreState* inlet, double dryBulb, double pressureMmHg, VapcoreState* outlet, int* reason)
{
    VapcoreState state{};
    Outcome outcome = checkCall(inlet && outlet, pressureMmHg);
    if (outcome.ok())
        outcome = vapcore::processes::heat(Air(pressureMmHg), *inlet, dryBulb, state);
    if (outcome.ok())
        *outlet = state;
    else
        fillWithNaN(outlet);
    return reported(outcome, reason);
}

int vapcore_coil(const VapcoreState* inlet, double adpDryBulb, double bypassFactor, double pressureMmHg,
                 VapcoreState* outlet, VapcoreState* adp, int* reason)
{
    VapcoreState out{}, saturated{};
    // Here only outlet is required; the saturated state is returned only when adp is given.
    Outcome outcome = checkCall(inlet && outlet, pressureMmHg);
    if (outcome.ok())
        outcome = vapcore::processes::coil(Air(pressureMmHg), *inlet, adpDryBulb, bypassFactor, out, saturated);
    if (outcome.ok()) {
        *outlet = out;
        if (adp != nullptr)
            *adp = saturated;
    } else {
        fillWithNaN(outlet);
        fillWithNaN(adp);
    }
    return reported(outcome, reason);
}

int vapcore_coil_adp(const VapcoreState* inlet, const VapcoreState* outlet, double pressureMmHg, VapcoreState* adp,
                     double* bypassFactor, int* reason)
{
    VapcoreState saturated{};
    double factor = 0.0;
    // Unlike vapcore_coil, both results are required here, because the bypass factor and apparatus
    // dew point are the whole answer.
    Outcome outcome = checkCall(inlet && outlet && adp && bypassFactor, pressureMmHg);
    if (outcome.ok())
        outcome = vapcore::processes::coilAdp(Air(pressureMmHg), *inlet, *outlet, saturated, factor);
    if (outcome.ok()) {
        *adp = saturated;
        *bypassFactor = factor;
    } else {
        fillWithNaN(adp);
        fillWithNaN(bypassFactor);
    }
    return reported(outcome, reason);
}

int vapcore_humidify(const VapcoreState* inlet, int humidifier, int target, double value, double pressureMmHg,
                     VapcoreState* outlet, int* reason)
{
    VapcoreState state{};
    // Checks on the humidifier kind, the target kind and the value are left to
    // processes::humidify.
    Outcome outcome = checkCall(inlet && outlet, pressureMmHg);
    if (outcome.ok())
        outcome = vapcore::processes::humidify(Air(pressureMmHg), *inlet, humidifier, target, value, state);
    if (outcome.ok())
        *outlet = state;
    else
        fillWithNaN(outlet);
    return reported(outcome, reason);
}

} // extern "C"
