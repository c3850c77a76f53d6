#include "AirProcesses.h"

#include <algorithm>
#include <cmath>

namespace vapcore::processes {

namespace {

constexpr double kSecondsPerHour = 3600.0;
// A state computed at saturation may show a relative humidity a few units
// of the last place above 100 %.
constexpr double kSaturationSlack = 1e-9;

Outcome refused(int code, int reason) { return Outcome{code, reason}; }

bool positiveFlow(double flow) { return std::isfinite(flow) && flow > 0.0; }

// The dry-air mass flow [kg/h] of a flow given as a volume at a state
// (m = flow / v) or as a mass.
double dryAirFlow(double flow, int flowUnit, const VapcoreState& state)
{
    return flowUnit == VAPCORE_FLOW_M3H ? flow / state.SV : flow;
}

// Q [kW] of a dry-air flow m [kg/h] between two enthalpies [kJ/kg']:
// m (h2 - h1) / 3600.
double heatKW(double dryAirKgh, double h1, double h2) { return dryAirKgh * (h2 - h1) / kSecondsPerHour; }

// The point a share t of the way along the straight line from a to b in
// humidity and enthalpy: a + t (b - a).
double along(double a, double b, double t) { return a + t * (b - a); }

// The point of a coil: ADP + BF (inlet - ADP), in humidity or enthalpy.
double coilPoint(double adp, double inlet, double bypassFactor) { return adp + bypassFactor * (inlet - adp); }

// The saturated state at a dry bulb [degC], or `reason` refused.
Outcome saturatedAt(const Air& air, double db, int reason, VapcoreState& state)
{
    if (!std::isfinite(db) || air.fromPair(VAPCORE_DB, db, VAPCORE_RH, 100.0, state) != VAPCORE_OK)
        return refused(VAPCORE_NO_STATE, reason);
    return {};
}

} // namespace

int Air::fromDryBulbHumidity(double db, double ah, VapcoreState& state) const
{
    return fromPair(VAPCORE_DB, db, VAPCORE_AH, ah, state);
}

int Air::fromHumidityEnthalpy(double ah, double en, VapcoreState& state) const
{
    return fromPair(VAPCORE_AH, ah, VAPCORE_EN, en, state);
}

int Air::fromPair(int given1, double value1, int given2, double value2, VapcoreState& state) const
{
    return vapcore_state(given1, value1, given2, value2, VAPCORE_SI, pressureMmHg_, &state);
}

int Air::dryBulb(double ah, double en, double& db) const
{
    double humidity = ah;
    double enthalpy = vapcore_kcal_from_kj(en);
    return engine_.F_ENAH2DB(enthalpy, humidity, db) == 1 ? VAPCORE_OK : VAPCORE_NO_STATE;
}

int Air::relativeHumidity(double ah, double en, double& rh) const
{
    double humidity = ah;
    double db = 0.0;
    if (dryBulb(ah, en, db) != VAPCORE_OK)
        return VAPCORE_NO_STATE;
    return engine_.F_DBAH2RH(db, humidity, rh) == 1 ? VAPCORE_OK : VAPCORE_NO_STATE;
}

bool beyondSaturation(const VapcoreState& state) { return state.RH > 100.0 * (1.0 + kSaturationSlack); }

namespace {

bool atSaturation(const VapcoreState& state) { return state.RH >= 100.0 * (1.0 - kSaturationSlack); }

} // namespace

Outcome completeState(const Air& air, const VapcoreState& given, int notAState, int fog, VapcoreState& state)
{
    if (!std::isfinite(given.DB) || !std::isfinite(given.AH) || given.AH < 0.0)
        return refused(VAPCORE_BAD_VALUE, notAState);
    if (air.fromDryBulbHumidity(given.DB, given.AH, state) != VAPCORE_OK)
        return refused(VAPCORE_NO_STATE, notAState);
    if (beyondSaturation(state))
        return refused(VAPCORE_REFUSED, fog);
    return {};
}

// Q = m (h2 - h1) / 3600, Qs = m (h(DB2, X1) - h1) / 3600, Ql = Q - Qs,
// SHR = Qs / Q (none where Q is 0), water m (X2 - X1).
Outcome process(const Air& air, const VapcoreState& inlet, const VapcoreState& outlet, double flow, int flowUnit,
                VapcoreProcessFigures& figures)
{
    if (flowUnit != VAPCORE_FLOW_M3H && flowUnit != VAPCORE_FLOW_KGH)
        return refused(VAPCORE_BAD_VALUE, VAPCORE_REASON_FLOW_UNIT);
    if (!positiveFlow(flow))
        return refused(VAPCORE_BAD_VALUE, VAPCORE_REASON_FLOW);
    VapcoreState in{}, out{}, sensibleEnd{};
    Outcome outcome = completeState(air, inlet, VAPCORE_REASON_INLET, VAPCORE_REASON_INLET_FOG, in);
    if (outcome.ok())
        outcome = completeState(air, outlet, VAPCORE_REASON_OUTLET, VAPCORE_REASON_OUTLET_FOG, out);
    if (!outcome.ok())
        return outcome;
    if (air.fromDryBulbHumidity(out.DB, in.AH, sensibleEnd) != VAPCORE_OK)
        return refused(VAPCORE_NO_STATE, VAPCORE_REASON_OUTLET);
    const double m = dryAirFlow(flow, flowUnit, in);
    figures.dryAirKgh = m;
    figures.totalKW = heatKW(m, in.EN, out.EN);
    figures.sensibleKW = heatKW(m, in.EN, sensibleEnd.EN);
    figures.latentKW = figures.totalKW - figures.sensibleKW;
    figures.waterKgh = m * (out.AH - in.AH);
    const bool noTotalHeat = figures.totalKW == 0.0;
    figures.shr = noTotalHeat ? std::nan("") : figures.sensibleKW / figures.totalKW;
    figures.shrReason = noTotalHeat ? VAPCORE_REASON_NO_TOTAL_HEAT : VAPCORE_REASON_NONE;
    return {};
}

// mi = flowi / vi; X = (m1 X1 + m2 X2) / (m1 + m2), h = (m1 h1 + m2 h2) / (m1 + m2).
Outcome mix(const Air& air, const VapcoreState& first, double firstFlowM3h, const VapcoreState& second,
            double secondFlowM3h, VapcoreState& mixed, double& dryAirKgh)
{
    if (!positiveFlow(firstFlowM3h))
        return refused(VAPCORE_BAD_VALUE, VAPCORE_REASON_FLOW);
    if (!positiveFlow(secondFlowM3h))
        return refused(VAPCORE_BAD_VALUE, VAPCORE_REASON_SECOND_FLOW);
    VapcoreState a{}, b{};
    Outcome outcome = completeState(air, first, VAPCORE_REASON_INLET, VAPCORE_REASON_INLET_FOG, a);
    if (outcome.ok())
        outcome = completeState(air, second, VAPCORE_REASON_SECOND_STREAM, VAPCORE_REASON_SECOND_STREAM_FOG, b);
    if (!outcome.ok())
        return outcome;
    const double m1 = firstFlowM3h / a.SV;
    const double m2 = secondFlowM3h / b.SV;
    const double m = m1 + m2;
    const double x = (m1 * a.AH + m2 * b.AH) / m;
    const double h = (m1 * a.EN + m2 * b.EN) / m;
    VapcoreState result{};
    if (air.fromHumidityEnthalpy(x, h, result) != VAPCORE_OK)
        return refused(VAPCORE_NO_STATE, VAPCORE_REASON_MIXED_FOG);
    if (beyondSaturation(result))
        return refused(VAPCORE_REFUSED, VAPCORE_REASON_MIXED_FOG);
    mixed = result;
    dryAirKgh = m;
    return {};
}

// The outlet is the state of DB2 and X1; below the inlet's dew point the
// air would condense, which is a coil.
Outcome heat(const Air& air, const VapcoreState& inlet, double dryBulb, VapcoreState& outlet)
{
    if (!std::isfinite(dryBulb))
        return refused(VAPCORE_BAD_VALUE, VAPCORE_REASON_DRY_BULB);
    VapcoreState in{};
    const Outcome outcome = completeState(air, inlet, VAPCORE_REASON_INLET, VAPCORE_REASON_INLET_FOG, in);
    if (!outcome.ok())
        return outcome;
    if (dryBulb < in.DP)
        return refused(VAPCORE_REFUSED, VAPCORE_REASON_BELOW_DEW_POINT);
    if (air.fromDryBulbHumidity(dryBulb, in.AH, outlet) != VAPCORE_OK)
        return refused(VAPCORE_NO_STATE, VAPCORE_REASON_DRY_BULB);
    return {};
}

// X = X_ADP + BF (X1 - X_ADP), h = h_ADP + BF (h1 - h_ADP).
Outcome coil(const Air& air, const VapcoreState& inlet, double adpDryBulb, double bypassFactor,
             VapcoreState& outlet, VapcoreState& adp)
{
    if (!(bypassFactor >= 0.0 && bypassFactor <= 1.0))
        return refused(VAPCORE_BAD_VALUE, VAPCORE_REASON_BYPASS_FACTOR);
    if (!std::isfinite(adpDryBulb))
        return refused(VAPCORE_BAD_VALUE, VAPCORE_REASON_ADP);
    VapcoreState in{}, saturated{}, out{};
    Outcome outcome = completeState(air, inlet, VAPCORE_REASON_INLET, VAPCORE_REASON_INLET_FOG, in);
    if (outcome.ok())
        outcome = saturatedAt(air, adpDryBulb, VAPCORE_REASON_ADP, saturated);
    if (!outcome.ok())
        return outcome;
    const double x = coilPoint(saturated.AH, in.AH, bypassFactor);
    const double h = coilPoint(saturated.EN, in.EN, bypassFactor);
    if (air.fromHumidityEnthalpy(x, h, out) != VAPCORE_OK)
        return refused(VAPCORE_NO_STATE, VAPCORE_REASON_COIL_OUTLET_FOG);
    if (beyondSaturation(out))
        return refused(VAPCORE_REFUSED, VAPCORE_REASON_COIL_OUTLET_FOG);
    outlet = out;
    adp = saturated;
    return {};
}

namespace {

// The relative humidity [%] a share t along the line from inlet to outlet
// (t = 1 the outlet, t > 1 beyond it); false where there is none.
bool humidityOnLine(const Air& air, const VapcoreState& in, const VapcoreState& out, double t, double& rh)
{
    const double x = along(in.AH, out.AH, t);
    return x >= 0.0 && air.relativeHumidity(x, along(in.EN, out.EN, t), rh) == VAPCORE_OK;
}

// The line is followed in small steps (at most kHumidityStep in humidity
// and kEnthalpyStep in enthalpy each): it may cross saturation and leave it
// again within one inlet-to-outlet length, so the first crossing is
// bracketed by these steps, then found by halving. Past kHighestHumidity or
// outside kEnthalpyRange the line is taken never to meet saturation.
constexpr double kHumidityStep = 1e-4;         // kg/kg'
constexpr double kEnthalpyStep = 0.25;         // kJ/kg'
constexpr double kHighestHumidity = 1.0;       // kg/kg'
constexpr double kLowestEnthalpy = -300.0;     // kJ/kg'
constexpr double kHighestEnthalpy = 4000.0;    // kJ/kg'

double shareStep(const VapcoreState& in, const VapcoreState& out)
{
    const double humidity = std::fabs(out.AH - in.AH);
    const double enthalpy = std::fabs(out.EN - in.EN);
    const double byHumidity = humidity > 0.0 ? kHumidityStep / humidity : INFINITY;
    const double byEnthalpy = enthalpy > 0.0 ? kEnthalpyStep / enthalpy : INFINITY;
    return std::min(byHumidity, byEnthalpy);
}

bool withinReach(const VapcoreState& in, const VapcoreState& out, double t)
{
    const double x = along(in.AH, out.AH, t);
    const double h = along(in.EN, out.EN, t);
    return x <= kHighestHumidity && h >= kLowestEnthalpy && h <= kHighestEnthalpy;
}

// The share t >= 1 at which the line from inlet through outlet first meets
// saturation; NaN where the line leaves the states first.
double shareAtSaturation(const Air& air, const VapcoreState& in, const VapcoreState& out)
{
    const double step = shareStep(in, out);
    double unsaturated = 1.0;
    double saturated = 1.0;
    double rh = 0.0;
    for (long k = 1;; ++k) {
        saturated = 1.0 + static_cast<double>(k) * step;
        if (!withinReach(in, out, saturated) || !humidityOnLine(air, in, out, saturated, rh))
            return std::nan("");
        if (rh >= 100.0)
            break;
        unsaturated = saturated;
    }
    for (int halving = 0; halving < 200; ++halving) {
        const double middle = unsaturated + (saturated - unsaturated) / 2.0;
        if (middle <= unsaturated || middle >= saturated)
            break;
        if (!humidityOnLine(air, in, out, middle, rh))
            return std::nan("");
        (rh >= 100.0 ? saturated : unsaturated) = middle;
    }
    return saturated;
}

} // namespace

// The ADP is where the line from the inlet through the outlet meets
// saturation, at a share t* of the way; the outlet lies at 1 = t* - BF t*,
// so BF = (t* - 1) / t*.
Outcome coilAdp(const Air& air, const VapcoreState& inlet, const VapcoreState& outlet, VapcoreState& adp,
                double& bypassFactor)
{
    VapcoreState in{}, out{}, saturated{};
    Outcome outcome = completeState(air, inlet, VAPCORE_REASON_INLET, VAPCORE_REASON_INLET_FOG, in);
    if (outcome.ok())
        outcome = completeState(air, outlet, VAPCORE_REASON_OUTLET, VAPCORE_REASON_OUTLET_FOG, out);
    if (!outcome.ok())
        return outcome;
    if (in.AH == out.AH && in.EN == out.EN)
        return refused(VAPCORE_REFUSED, VAPCORE_REASON_SAME_STATES);
    if (atSaturation(in))
        return refused(VAPCORE_REFUSED, VAPCORE_REASON_INLET_SATURATED);
    const double share = atSaturation(out) ? 1.0 : shareAtSaturation(air, in, out);
    double meetingDryBulb = 0.0;
    if (std::isnan(share) ||
        air.dryBulb(along(in.AH, out.AH, share), along(in.EN, out.EN, share), meetingDryBulb) != VAPCORE_OK)
        return refused(VAPCORE_REFUSED, VAPCORE_REASON_NO_ADP);
    outcome = saturatedAt(air, meetingDryBulb, VAPCORE_REASON_NO_ADP, saturated);
    if (!outcome.ok())
        return refused(VAPCORE_REFUSED, VAPCORE_REASON_NO_ADP);
    adp = saturated;
    bypassFactor = (share - 1.0) / share;
    return {};
}

namespace {

// Whether a target humidity lies below the inlet's (by more than the last
// places a state given by its relative humidity may carry).
bool belowInlet(const VapcoreState& in, int target, double value)
{
    const double inlet = target == VAPCORE_RH ? in.RH : in.AH;
    return value < inlet * (1.0 - kSaturationSlack);
}

// Adiabatic (spray): the outlet keeps the inlet's wet bulb.
Outcome adiabaticHumidifier(const Air& air, const VapcoreState& in, int target, double value, VapcoreState& out)
{
    if (air.fromPair(target, value, VAPCORE_WB, in.WB, out) != VAPCORE_OK)
        return refused(VAPCORE_NO_STATE, VAPCORE_REASON_TARGET_BEYOND_SATURATION);
    return {};
}

// Steam: h2 = h1 + (X2 - X1) h_steam.
double steamEnthalpy(const VapcoreState& in, double x) { return in.EN + (x - in.AH) * VAPCORE_STEAM_ENTHALPY_KJ_PER_KG; }

int steamOutlet(const Air& air, const VapcoreState& in, double x, VapcoreState& out)
{
    return air.fromHumidityEnthalpy(x, steamEnthalpy(in, x), out);
}

int steamRelativeHumidity(const Air& air, const VapcoreState& in, double x, double& rh)
{
    return air.relativeHumidity(x, steamEnthalpy(in, x), rh);
}

// The steam humidifier's outlet of relative humidity `rh`: its humidity
// lies between the inlet's and the first of X1 + 2^k (Xsat(DB1) - X1) that
// reaches `rh`, and is found by halving that range (the relative humidity
// rises with the steam added, the dry bulb by only about 0.2 K per g/kg).
Outcome steamToRelativeHumidity(const Air& air, const VapcoreState& in, double rh, VapcoreState& out)
{
    VapcoreState saturated{};
    if (air.fromPair(VAPCORE_DB, in.DB, VAPCORE_RH, 100.0, saturated) != VAPCORE_OK)
        return refused(VAPCORE_NO_STATE, VAPCORE_REASON_TARGET);
    double low = in.AH;
    double step = saturated.AH - in.AH;
    double high = in.AH + step;
    double reached = 0.0;
    for (int doubling = 0;; ++doubling) {
        if (doubling > 20 || steamRelativeHumidity(air, in, high, reached) != VAPCORE_OK)
            return refused(VAPCORE_NO_STATE, VAPCORE_REASON_TARGET);
        if (reached >= rh)
            break;
        low = high;
        step *= 2.0;
        high = in.AH + step;
    }
    for (int halving = 0; halving < 200; ++halving) {
        const double middle = low + (high - low) / 2.0;
        if (middle <= low || middle >= high)
            break;
        if (steamRelativeHumidity(air, in, middle, reached) != VAPCORE_OK)
            return refused(VAPCORE_NO_STATE, VAPCORE_REASON_TARGET);
        (reached >= rh ? high : low) = middle;
    }
    if (steamOutlet(air, in, high, out) != VAPCORE_OK)
        return refused(VAPCORE_NO_STATE, VAPCORE_REASON_TARGET);
    return {};
}

Outcome steamHumidifier(const Air& air, const VapcoreState& in, int target, double value, VapcoreState& out)
{
    if (target == VAPCORE_RH)
        return steamToRelativeHumidity(air, in, value, out);
    if (steamOutlet(air, in, value, out) != VAPCORE_OK)
        return refused(VAPCORE_NO_STATE, VAPCORE_REASON_TARGET);
    return {};
}

} // namespace

Outcome humidify(const Air& air, const VapcoreState& inlet, int humidifier, int target, double value,
                 VapcoreState& outlet)
{
    if (humidifier != VAPCORE_ADIABATIC && humidifier != VAPCORE_STEAM)
        return refused(VAPCORE_BAD_VALUE, VAPCORE_REASON_HUMIDIFIER);
    if (target != VAPCORE_RH && target != VAPCORE_AH)
        return refused(VAPCORE_BAD_VALUE, VAPCORE_REASON_TARGET_KIND);
    if (!std::isfinite(value) || (target == VAPCORE_AH && value < 0.0))
        return refused(VAPCORE_BAD_VALUE, VAPCORE_REASON_TARGET);
    if (target == VAPCORE_RH && value > 100.0)
        return refused(VAPCORE_REFUSED, VAPCORE_REASON_TARGET_BEYOND_SATURATION);
    VapcoreState in{}, out{};
    Outcome outcome = completeState(air, inlet, VAPCORE_REASON_INLET, VAPCORE_REASON_INLET_FOG, in);
    if (!outcome.ok())
        return outcome;
    if (belowInlet(in, target, value))
        return refused(VAPCORE_REFUSED, VAPCORE_REASON_TARGET_BELOW_INLET);
    outcome = humidifier == VAPCORE_ADIABATIC ? adiabaticHumidifier(air, in, target, value, out)
                                              : steamHumidifier(air, in, target, value, out);
    if (!outcome.ok())
        return outcome;
    if (beyondSaturation(out))
        return refused(VAPCORE_REFUSED, VAPCORE_REASON_TARGET_BEYOND_SATURATION);
    outlet = out;
    return {};
}

} // namespace vapcore::processes
