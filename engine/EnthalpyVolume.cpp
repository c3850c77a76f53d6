// Specific enthalpy and specific volume of moist air, and their inversions.
#include "EngineInternal.h"

using vapcore::FaultGuard;
using vapcore::kModeSI;
using vapcore::SearchEnd;

int HygrelClass::F_DBAH2EN(double& DB, double& AH, double& EN)
{
    VAPCORE_PUBLIC_CALL(F_DBAH2EN(DB, AH, EN), DB, AH, EN);
    VAPCORE_COUNT(F_DBAH2EN);
    EN = 0.0;
    FaultGuard guard;
    double en = (CpVapour * DB + LatentVap0) * AH + CpAir * DB;
    if (Mode == kModeSI)
        en = en * KJPerKcal;
    if (guard.faulted(en))
        return -1;
    EN = en;
    return 1;
}

int HygrelClass::F_ENDB2AH(double& EN, double& DB, double& AH)
{
    VAPCORE_PUBLIC_CALL(F_ENDB2AH(EN, DB, AH), EN, DB, AH);
    VAPCORE_COUNT(F_ENDB2AH);
    AH = 0.0;
    FaultGuard guard;
    const double en = (Mode == kModeSI) ? EN / KJPerKcal : EN;
    double d = CpVapour * DB + LatentVap0;
    if (guard.faulted(d) || d == 0.0)
        return -1;
    double ah = (en - CpAir * DB) / d;
    if (guard.faulted(ah))
        return -1;
    AH = ah;
    return 1;
}

int HygrelClass::F_ENAH2DB(double& EN, double& AH, double& DB)
{
    VAPCORE_PUBLIC_CALL(F_ENAH2DB(EN, AH, DB), EN, AH, DB);
    VAPCORE_COUNT(F_ENAH2DB);
    DB = 0.0;
    FaultGuard guard;
    const double en = (Mode == kModeSI) ? EN / KJPerKcal : EN;
    double db = (en - LatentVap0 * AH) / (CpVapour * AH + CpAir);
    if (guard.faulted(db))
        return -1;
    DB = db;
    return 1;
}

int HygrelClass::F_DBAH2SV(double& DB, double& AH, double& SV)
{
    VAPCORE_PUBLIC_CALL(F_DBAH2SV(DB, AH, SV), DB, AH, SV);
    VAPCORE_COUNT(F_DBAH2SV);
    SV = 0.0;
    FaultGuard guard;
    double sv = ((AH * GasConstVapour + GasConstAir) / PTotal) * MmHgPerAt / 10000.0 * (T0 + DB);
    if (guard.faulted(sv))
        return -1;
    SV = sv;
    return 1;
}

int HygrelClass::F_SVAH2DB(double& SV, double& AH, double& DB)
{
    VAPCORE_PUBLIC_CALL(F_SVAH2DB(SV, AH, DB), SV, AH, DB);
    VAPCORE_COUNT(F_SVAH2DB);
    DB = 0.0;
    FaultGuard guard;
    double db = (SV * PTotal * 10000.0) / ((AH * GasConstVapour + GasConstAir) * MmHgPerAt) - T0;
    if (guard.faulted(db))
        return -1;
    DB = db;
    return 1;
}

namespace {

constexpr double kEpsilon = 0x1p-52;

// The dry bulb of the volume relation, SV P 10000 / ((x GasConstVapour +
// GasConstAir) MmHgPerAt) - T0, falls as the humidity x rises for a
// positive volume; a handful of roundings of a quotient at most q, then the
// subtraction of T0.
vapcore::MonotoneRelation humidityFromVolumeShape(const HygrelClass& e, double sv, double target)
{
    vapcore::MonotoneRelation shape;
    if (vapcore::hasStandardConstants(e) && !std::isnan(target)) {
        // A scaled volume this small gives a quotient below half a unit in
        // the last place of T0 (the divisor is at least 21000 over the
        // search's trials): every trial's dry bulb is exactly -T0.
        const double scaled = sv * e.PTotal * 10000.0;
        if (std::fabs(scaled) <= 1e-10) {
            const double highest = 1001.0;
            if (-e.T0 >= target) {
                shape.staysFrom = -e.TolCoarse;
                shape.staysTo = highest;
            } else {
                shape.overshootsFrom = -e.TolCoarse;
                shape.overshootsTo = highest;
            }
            return shape;
        }
    }
    if (!vapcore::hasStandardConstants(e) || !(sv > 0.0 && sv < 1e200) || !std::isfinite(target))
        return shape;
    const double lowest = -e.TolCoarse;
    const double q = sv * e.PTotal * 10000.0 / ((lowest * e.GasConstVapour + e.GasConstAir) * e.MmHgPerAt);
    shape.known = true;
    shape.rising = false;
    shape.overshootAbove = false;
    shape.target = target;
    shape.lo = lowest;
    shape.hi = 10.0;
    shape.absoluteError = 2.0 * (8.0 * kEpsilon * q + 2.0 * kEpsilon * (q + e.T0));
    const double guess =
        (sv * e.PTotal * 10000.0 / ((target + e.T0) * e.MmHgPerAt) - e.GasConstAir) / e.GasConstVapour;
    shape.guess0 = std::fmin(std::fmax(guess, lowest), shape.hi);
    shape.guess1 = shape.guess0 + 1e-4;
    shape.halfWidth = 1e-11;
    return shape;
}

} // namespace

int HygrelClass::F_DBSV2AH(double& DB, double& SV, double& AH)
{
    VAPCORE_PUBLIC_CALL(F_DBSV2AH(DB, SV, AH), DB, SV, AH);
    VAPCORE_COUNT(F_DBSV2AH);
    AH = 0.0;
    FaultGuard guard;
    const double target = DB;
    const auto dryBulb = [&](double x, double& db) { return F_SVAH2DB(SV, x, db); };
    const auto overshoots = [&](double db) { return !guard.greaterEqual(db, target); };
    const auto shape = [&] { return humidityFromVolumeShape(*this, SV, target); };
    const auto search = vapcore::steppingSearch(guard, -TolCoarse, 0.01, TolCoarse, dryBulb, overshoots, shape);
    if (search.end == SearchEnd::Fault) {
        AH = search.x;
        return -1;
    }
    if (search.end != SearchEnd::Found)
        return -1;
    AH = search.x;
    return 1;
}
