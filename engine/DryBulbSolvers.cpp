// Dry-bulb temperature from relative humidity paired with humidity,
// enthalpy, wet bulb or volume, and from volume with enthalpy. Each is one
// stepping search over the candidate dry bulb t from -270 degC.
#include "EngineInternal.h"

#include <cmath>

using vapcore::FaultGuard;
using vapcore::SearchEnd;

namespace {

constexpr double kEpsilon = 0x1p-52;
constexpr double kLowest = -270.0;

// Runs the dry-bulb search whose trial value at t is `trial(t, value)` and
// which overshoots when that value exceeds `target`.
template <class Trial, class Shape>
int solveDryBulb(const HygrelClass& e, double target, double& DB, Trial trial, Shape shape)
{
    DB = 0.0;
    FaultGuard guard;
    const auto overshoots = [&](double value) { return guard.greater(value, target); };
    const auto search = vapcore::steppingSearch(guard, kLowest, 10.0, e.TolFine, trial, overshoots, shape);
    if (search.end != SearchEnd::Found)
        return -1;
    DB = search.x;
    return 1;
}

// The dry bulb at which the property `valueAt(t, ah, slopeInT, slopeInAh)`
// of air at rh percent of saturation reaches `target`, by Newton's method
// on the saturation formula from `start`, below 100 degC; NaN when it does
// not settle on one side of 0 degC. The humidity's slope is ah P / (P - pw)
// times the slope of the logarithm of the saturation pressure pw.
template <class ValueAt>
double saturatedCrossing(const HygrelClass& e, double rh, double target, double start, ValueAt valueAt)
{
    const double ratio = e.MolarMassWater / e.MolarMassAir;
    double t = std::fmin(std::fmax(start, -260.0), 99.0);
    for (int i = 0; i < 30; ++i) {
        const bool ice = t < 0.0;
        double slope = 0.0, curvature = 0.0;
        const double pw = e.MmHgPerHPa * std::exp(vapcore::saturationLogHPa(t, slope, curvature)) * (rh * 0.01);
        const double rest = e.PTotal - pw;
        if (!(rest > 0.0))
            return NAN;
        const double ah = ratio * pw / rest;
        const double ahSlope = ah * e.PTotal / rest * slope;
        double inT = 0.0, inAh = 0.0;
        const double value = valueAt(t, ah, inT, inAh);
        const double step = (value - target) / (inT + inAh * ahSlope);
        t -= step;
        if (!(t > kLowest && t < 100.0))
            return NAN;
        // Past a step below 1e-6 K the error is far below 1e-9 K.
        if (std::fabs(step) < 1e-6)
            return ((t < 0.0) == ice) ? t : NAN;
    }
    return NAN;
}

// Makes a close guess of `shape` from saturatedCrossing, when it settles.
template <class ValueAt>
void closeSaturatedGuess(const HygrelClass& e, double rh, double target, vapcore::MonotoneRelation& shape, ValueAt valueAt)
{
    if (!shape.known || !(rh > 0.0 && rh <= 100.0))
        return;
    const double close = saturatedCrossing(e, rh, target, shape.guess0, valueAt);
    if (!(close >= shape.lo && close <= shape.hi))
        return;
    shape.guess0 = close;
    shape.guess1 = std::fmax(close - 3.0, shape.lo);
    if (shape.guess1 == shape.guess0)
        shape.guess1 = std::fmin(close + 3.0, shape.hi);
    shape.closeGuess = true;
}

// The humidity at rh percent rises with the dry bulb, and with it the
// enthalpy (CpVapour t + LatentVap0) ah + CpAir t and the volume
// ((ah GasConstVapour + GasConstAir) / PTotal) MmHgPerAt / 10000 (T0 + t).
// Their rounding errors grow with the humidity (relative error
// kHumidityRelativeError) times its factor.
vapcore::MonotoneRelation saturatedShape(const HygrelClass& e, double rh, double target, double guess)
{
    auto shape = vapcore::humidityShape(e, rh, kLowest, guess, 12.0);
    shape.target = target;
    shape.errorRh = rh;
    shape.totalPressure = e.PTotal;
    shape.guess1 = std::fmax(shape.guess0 - 3.0, kLowest);
    shape.halfWidth = 1e-8;
    return shape;
}

vapcore::MonotoneRelation enthalpyShape(const HygrelClass& e, double rh, double en)
{
    const double kcal = (e.Mode == vapcore::kModeSI) ? en / e.KJPerKcal : en;
    auto shape = saturatedShape(e, rh, en, std::fmin(kcal / e.CpAir, 100.0));
    const double unit = (e.Mode == vapcore::kModeSI) ? e.KJPerKcal * 1.01 : 1.0;
    const double widest = 270.0;
    const double factor = e.CpVapour * widest + e.LatentVap0;
    shape.relativeError = 0.0;
    shape.absoluteError = 2.0 * 8.0 * kEpsilon * e.CpAir * widest * unit;
    shape.errorPerHumidity = 2.0 * factor * (vapcore::kHumidityRelativeError + 8.0 * kEpsilon) * unit;
    closeSaturatedGuess(e, rh, kcal, shape, [&](double t, double ah, double& inT, double& inAh) {
        inT = e.CpVapour * ah + e.CpAir;
        inAh = e.CpVapour * t + e.LatentVap0;
        return inAh * ah + e.CpAir * t;
    });
    return shape;
}

vapcore::MonotoneRelation volumeShape(const HygrelClass& e, double rh, double sv)
{
    const double c = e.MmHgPerAt / 10000.0 / e.PTotal;
    auto shape = saturatedShape(e, rh, sv, sv / (c * e.GasConstAir) - e.T0);
    const double warmest = e.T0 + 100.0;
    shape.relativeError = 0.0;
    shape.absoluteError = 2.0 * 10.0 * kEpsilon * c * e.GasConstAir * warmest;
    shape.errorPerHumidity =
        2.0 * c * warmest * e.GasConstVapour * (vapcore::kHumidityRelativeError + 12.0 * kEpsilon);
    closeSaturatedGuess(e, rh, sv, shape, [&](double t, double ah, double& inT, double& inAh) {
        inT = c * (ah * e.GasConstVapour + e.GasConstAir);
        inAh = c * e.GasConstVapour * (e.T0 + t);
        return inT * (e.T0 + t);
    });
    return shape;
}

// The volume at enthalpy en as a function of the dry bulb t, with the
// humidity ah(t) = (en - CpAir t) / D(t), D(t) = CpVapour t + LatentVap0:
// its slope is proportional to GasConstAir + GasConstVapour Q(t) / D(t)^2,
// where Q(t) = -CpAir CpVapour t^2 - 2 CpAir LatentVap0 t + en (LatentVap0 -
// CpVapour T0) - CpAir LatentVap0 T0 is concave: on an interval its least
// value lies at an end, and D is least at the lower end.
vapcore::MonotoneRelation volumeAtEnthalpyShape(const HygrelClass& e, double en, double sv)
{
    vapcore::MonotoneRelation shape;
    const double kcal = (e.Mode == vapcore::kModeSI) ? en / e.KJPerKcal : en;
    if (!vapcore::hasStandardConstants(e) || !(std::fabs(kcal) < 1e6) || !std::isfinite(sv))
        return shape;
    const double c = e.MmHgPerAt / 10000.0 / e.PTotal;
    const double guess = std::fmin(std::fmax(sv / (c * e.GasConstAir) - e.T0, kLowest), 1000.0);
    const double hi = guess + 60.0;
    const auto q = [&](double t) {
        return -e.CpAir * e.CpVapour * t * t - 2.0 * e.CpAir * e.LatentVap0 * t +
               kcal * (e.LatentVap0 - e.CpVapour * e.T0) - e.CpAir * e.LatentVap0 * e.T0;
    };
    const double dLow = e.CpVapour * kLowest + e.LatentVap0;
    const double qLeast = std::fmin(std::fmin(q(kLowest), q(hi)), 0.0);
    if (!(e.GasConstAir + e.GasConstVapour * qLeast / (dLow * dLow) * 1.01 > 0.01))
        return shape;
    const double widest = std::fmax(-kLowest, std::fabs(hi));
    const double ahLargest = (std::fabs(kcal) + e.CpAir * widest) / dLow;
    const double ahError = 6.0 * kEpsilon * ahLargest * 1.01;
    const double svLargest = c * (e.GasConstVapour * ahLargest + e.GasConstAir) * (e.T0 + widest);
    shape = vapcore::risingRelation(sv, kLowest, hi);
    shape.reach = 12.0;
    // Newton's method on the volume at enthalpy kcal, ah(t) = (kcal - CpAir
    // t) / D(t): the slope of c (ah GasConstVapour + GasConstAir)(T0 + t) is
    // c (GasConstVapour ah'(T0 + t) + ah GasConstVapour + GasConstAir), with
    // ah' = -(CpAir D + (kcal - CpAir t) CpVapour) / D^2.
    double t = guess;
    for (int i = 0; i < 30 && std::isfinite(t); ++i) {
        const double d = e.CpVapour * t + e.LatentVap0;
        const double ah = (kcal - e.CpAir * t) / d;
        const double ahSlope = -(e.CpAir * d + (kcal - e.CpAir * t) * e.CpVapour) / (d * d);
        const double volume = c * (ah * e.GasConstVapour + e.GasConstAir) * (e.T0 + t);
        const double slope = c * (e.GasConstVapour * ahSlope * (e.T0 + t) + ah * e.GasConstVapour + e.GasConstAir);
        const double step = (volume - sv) / slope;
        t -= step;
        if (std::fabs(step) < 1e-6) {
            shape.closeGuess = t >= kLowest && t <= hi;
            break;
        }
    }
    shape.absoluteError = 2.0 * (c * (e.T0 + widest) * e.GasConstVapour * ahError + 10.0 * kEpsilon * svLargest);
    shape.guess0 = shape.closeGuess ? t : guess;
    shape.guess1 = shape.guess0 - 3.0;
    shape.halfWidth = 1e-9;
    return shape;
}

} // namespace

int HygrelClass::F_RHAH2DB(double& RH, double& AH, double& DB)
{
    VAPCORE_PUBLIC_CALL(F_RHAH2DB(RH, AH, DB), RH, AH, DB);
    VAPCORE_COUNT(F_RHAH2DB);
    DB = 0.0;
    const double target = AH;
    const auto shape = [&] {
        bool close = false;
        auto r = saturatedShape(*this, RH, target, vapcore::humidityCrossingGuess(*this, RH, target, close));
        r.logScale = true;
        r.closeGuess = close;
        return r;
    };
    return solveDryBulb(*this, target, DB, [&](double t, double& ah) { return F_DBRH2AH(t, RH, ah); }, shape);
}

int HygrelClass::F_RHEN2DB(double& RH, double& EN, double& DB)
{
    VAPCORE_PUBLIC_CALL(F_RHEN2DB(RH, EN, DB), RH, EN, DB);
    VAPCORE_COUNT(F_RHEN2DB);
    DB = 0.0;
    const double target = EN;
    return solveDryBulb(*this, target, DB, [&](double t, double& en) {
        double ah = 0.0;
        if (F_DBRH2AH(t, RH, ah) < 0)
            return -1;
        return F_DBAH2EN(t, ah, en);
    }, [&] { return enthalpyShape(*this, RH, target); });
}

int HygrelClass::F_RHWB2DB(double& RH, double& WB, double& DB)
{
    VAPCORE_PUBLIC_CALL(F_RHWB2DB(RH, WB, DB), RH, WB, DB);
    VAPCORE_COUNT(F_RHWB2DB);
    DB = 0.0;
    const double target = WB;
    return solveDryBulb(*this, target, DB, [&](double t, double& wb) {
        double ah = 0.0;
        if (F_DBRH2AH(t, RH, ah) < 0)
            return -1;
        return F_DBAH2WB(t, ah, wb);
    }, [&] { return vapcore::dryBulbFromWetBulbShape(*this, RH, target); });
}

int HygrelClass::F_RHSV2DB(double& RH, double& SV, double& DB)
{
    VAPCORE_PUBLIC_CALL(F_RHSV2DB(RH, SV, DB), RH, SV, DB);
    VAPCORE_COUNT(F_RHSV2DB);
    DB = 0.0;
    const double target = SV;
    return solveDryBulb(*this, target, DB, [&](double t, double& sv) {
        double ah = 0.0;
        if (F_DBRH2AH(t, RH, ah) < 0)
            return -1;
        return F_DBAH2SV(t, ah, sv);
    }, [&] { return volumeShape(*this, RH, target); });
}

int HygrelClass::F_SVEN2DB(double& SV, double& EN, double& DB)
{
    VAPCORE_PUBLIC_CALL(F_SVEN2DB(SV, EN, DB), SV, EN, DB);
    VAPCORE_COUNT(F_SVEN2DB);
    DB = 0.0;
    const double target = SV;
    return solveDryBulb(*this, target, DB, [&](double t, double& sv) {
        double ah = 0.0;
        if (F_ENDB2AH(EN, t, ah) < 0)
            return -1;
        return F_DBAH2SV(t, ah, sv);
    }, [&] { return volumeAtEnthalpyShape(*this, EN, target); });
}
