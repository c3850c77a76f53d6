// Specific enthalpy and specific volume of moist air, and their inversions.
#include "EngineInternal.h"
#include "fast/EnthalpyVolumeHints.h"

using vapcore::FaultGuard;
using vapcore::kModeSI;
using vapcore::Real;
using vapcore::SearchEnd;

int HygrelClass::F_DBAH2EN(double& DB, double& AH, double& EN)
{
    VAPCORE_COUNT(F_DBAH2EN);
    // Written first, so a failing call leaves EN at 0.
    EN = 0.0;
    FaultGuard guard;
    const Real db = DB;
    // Enthalpy in kcal/kg; SI mode scales it to kJ/kg.
    Real en = (CpVapour * db + LatentVap0) * AH + CpAir * db;
    if (Mode == kModeSI)
        en = en * KJPerKcal;
    // The guard sees a fault noted by any operation above, not only by the last one.
    if (guard.faulted(en))
        return -1;
    EN = en;
    return 1;
}

int HygrelClass::F_ENDB2AH(double& EN, double& DB, double& AH)
{
    VAPCORE_COUNT(F_ENDB2AH);
    AH = 0.0;
    FaultGuard guard;
    const Real en = (Mode == kModeSI) ? Real(EN) / KJPerKcal : Real(EN);
    const Real db = DB;
    const Real d = CpVapour * db + LatentVap0;
    // A zero divisor is refused before the division, since that quotient would otherwise be
    // infinite or NaN.
    if (guard.faulted(d) || d == 0.0)
        return -1;
    const Real ah = (en - CpAir * db) / d;
    if (guard.faulted(ah))
        return -1;
    AH = ah;
    return 1;
}

int HygrelClass::F_ENAH2DB(double& EN, double& AH, double& DB)
{
    VAPCORE_COUNT(F_ENAH2DB);
    DB = 0.0;
    FaultGuard guard;
    const Real en = (Mode == kModeSI) ? Real(EN) / KJPerKcal : Real(EN);
    const Real ah = AH;
    // Solves the enthalpy relation of F_DBAH2EN for db at fixed humidity.
    const Real db = (en - LatentVap0 * ah) / (CpVapour * ah + CpAir);
    if (guard.faulted(db))
        return -1;
    DB = db;
    return 1;
}

int HygrelClass::F_DBAH2SV(double& DB, double& AH, double& SV)
{
    VAPCORE_COUNT(F_DBAH2SV);
    SV = 0.0;
    FaultGuard guard;
    const Real ah = AH;
    const Real sv = ((ah * GasConstVapour + GasConstAir) / PTotal) * MmHgPerAt / 10000.0 * (T0 + Real(DB));
    if (guard.faulted(sv))
        return -1;
    SV = sv;
    return 1;
}

int HygrelClass::F_SVAH2DB(double& SV, double& AH, double& DB)
{
    VAPCORE_COUNT(F_SVAH2DB);
    DB = 0.0;
    FaultGuard guard;
    const Real ah = AH;
    // Inverts F_DBAH2SV for db at fixed humidity.
    const Real db = (Real(SV) * PTotal * 10000.0) / ((ah * GasConstVapour + GasConstAir) * MmHgPerAt) - T0;
    if (guard.faulted(db))
        return -1;
    DB = db;
    return 1;
}

int HygrelClass::F_DBSV2AH(double& DB, double& SV, double& AH)
{
    VAPCORE_COUNT(F_DBSV2AH);
    AH = 0.0;
    FaultGuard guard;
    const double target = DB;
    const auto dryBulb = [&](double x, double& db) { return F_SVAH2DB(SV, x, db); };
    // Steps humidity up from -TolCoarse by 0.01 until the volume's dry bulb falls below DB, which
    // holds when a larger ah raises the divisor (GasConstVapour positive).
    const auto overshoots = [&](double db) { return !guard.greaterEqual(db, target); };
    const auto search = vapcore::steppingSearch(guard, -TolCoarse, 0.01, TolCoarse, dryBulb, overshoots,
                                                vapcore::fast::humidityAtVolumeHints(*this, SV, target));
    // On a fault AH still receives the humidity where the search stopped; other failures leave it
    // at 0.
    if (search.end == SearchEnd::Fault) {
        AH = search.x;
        return -1;
    }
    if (search.end != SearchEnd::Found)
        return -1;
    AH = search.x;
    return 1;
}
