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
    shape.absoluteError = 2.0 * (c * (e.T0 + widest) * e.GasConstVapour * ahError + 10.0 * kEpsilon * svLargest);
    shape.guess0 = guess;
    shape.guess1 = guess - 3.0;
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
