// Saturation vapour pressure, vapour pressure and absolute humidity,
// relative humidity, degree of saturation and dew point.
#include "EngineInternal.h"
#include "CheckedFormulas.h"
#include "fast/DewPointHints.h"

#include <cmath>

using vapcore::FaultGuard;
using vapcore::kCelsiusToKelvin;
using vapcore::kModeSI;
using vapcore::Real;
using vapcore::SearchEnd;

namespace {

constexpr double kCriticalCelsius = 373.946;
constexpr double kCriticalKelvin = 647.096;
constexpr double kCriticalPascal = 22064000.0;

// The logarithms are checked once each (checkedExpression): tk is their
// only divisor and the argument of their logarithm, and every intermediate
// result reaches the logarithm of the pressure through + - * alone. The
// exponential is checked on its own, since exp(-inf) is finite.
Real iceSaturationHPa(Real tk)
{
    // Used for every dry bulb below 0 degC, including the fault case that overWater counts as ice.
    return expOf(vapcore::checkedExpression([](auto t) { return vapcore::iceLogHPa(t); }, tk));
}

Real waterSaturationHPa(Real tk)
{
    return expOf(vapcore::checkedExpression([](auto t) { return vapcore::waterLogHPa(t); }, tk));
}

// Saturation pressure from 100 degC up to the critical point, hPa.
Real criticalRangeSaturationHPa(Real tk)
{
    // tau falls to zero at the critical point and stays positive below it, which the fractional
    // powers need; at 100 degC, tk = 373.15 gives tau ≈ 0.4233.
    const Real tau = 1.0 - tk / kCriticalKelvin;
    Real s = 1.84408259 * powOf(tau, 1.5) + (-7.85951783 * tau);
    s = s + -11.7866497 * powOf(tau, 3.0);
    s = s + 22.6807411 * powOf(tau, 3.5);
    s = s + -15.9618719 * powOf(tau, 4.0);
    s = s + 1.80122502 * powOf(tau, 7.5);
    // The series gives the logarithm of the pressure relative to the critical pressure, scaled by
    // Tc/T; the result is in pascal, hence the division by 100 for hPa.
    const Real lnP = vapcore::logOf(kCriticalPascal) + (kCriticalKelvin / tk) * s;
    const Real pascal = expOf(lnP);
    return pascal / 100.0;
}

} // namespace

namespace vapcore {

// The dry-air partial pressure pa - pw must be above zero; otherwise, or on a fault, it returns
// false and leaves ah as it was.
bool humidityFromPressures(const HygrelClass& e, double pa, double pw, double& ah, FaultGuard& guard)
{
    const Real d = Real(pa) - pw;
    if (!guard.greater(d, 0.0))
        return false;
    ah = checkedExpression([](auto... x) { return formulas::humidityOfPressures(x...); }, e.MolarMassWater,
                           e.MolarMassAir, pw, d);
    return true;
}

} // namespace vapcore

// pws is zeroed first so that every refusal leaves 0. The branches are ice below 0 degC, water in
// [0, 100), and the critical-range series in [100, 373.946).
int vapcore::guardedSaturationPressure(const HygrelClass& e, double db, std::int32_t mode, double& pws)
{
    pws = 0.0;
    FaultGuard guard;
    const Real tk = Real(db) + kCelsiusToKelvin;
    if (!guard.greater(tk, 0.0))
        return -1;
    Real hPa;
    if (!vapcore::overWater(db, guard)) {
        hPa = iceSaturationHPa(tk);
    } else if (guard.less(db, 100.0)) {
        hPa = waterSaturationHPa(tk);
    } else {
        // A fault raised by the comparisons above also ends here, before the series runs.
        if (guard.greaterEqual(db, kCriticalCelsius) || guard.faulted())
            return -1;
        hPa = criticalRangeSaturationHPa(tk);
    }
    // Outside SI mode the hPa result is converted to mmHg.
    const Real result = (mode == kModeSI) ? hPa : e.MmHgPerHPa * hPa;
    if (guard.faulted(result))
        return -1;
    pws = result;
    return 1;
}

// Delegates in the object's own unit mode.
int HygrelClass::F_DB2PWS(double& DB, double& PWS)
{
    return vapcore::saturationPressure(*this, DB, Mode, PWS);
}

int HygrelClass::F_PAPW2AH(double& PA, double& PW, double& AH)
{
    VAPCORE_COUNT(F_PAPW2AH);
    AH = 0.0;
    FaultGuard guard;
    Real pa = PA;
    Real pw = PW;
    // Both pressures are scaled alike, so in SI mode the hPa inputs reach the formula in mmHg.
    if (Mode == kModeSI) {
        pa = pa * MmHgPerHPa;
        pw = pw * MmHgPerHPa;
    }
    double ah = 0.0;
    if (!vapcore::humidityFromPressures(*this, pa, pw, ah, guard) || guard.faulted(ah))
        return -1;
    AH = ah;
    return 1;
}

int HygrelClass::F_PW2AH(double& PW, double& AH)
{
    VAPCORE_COUNT(F_PW2AH);
    AH = 0.0;
    FaultGuard guard;
    const Real pw = (Mode == kModeSI) ? Real(PW) * MmHgPerHPa : Real(PW);
    double ah = 0.0;
    // PTotal is taken without conversion, unlike PW.
    if (!vapcore::humidityFromPressures(*this, PTotal, pw, ah, guard) || guard.faulted(ah))
        return -1;
    AH = ah;
    return 1;
}

int HygrelClass::F_PAAH2PW(double& PA, double& AH, double& PW)
{
    VAPCORE_COUNT(F_PAAH2PW);
    FaultGuard guard;
    const Real pa = (Mode == kModeSI) ? Real(PA) * MmHgPerHPa : Real(PA);
    const Real ah = AH;
    // Solves ah = MolarMassWater*pw / (MolarMassAir*(pa - pw)) for pw; this expression is the
    // divisor.
    const Real d = ah * MolarMassAir + MolarMassWater;
    if (guard.faulted(d)) {
        PW = 0.0;
        return -1;
    }
    if (d == 0.0)
        return -1;
    Real pw = ah * MolarMassAir * pa / d;
    if (Mode == kModeSI)
        pw = pw / MmHgPerHPa;
    if (guard.faulted(pw)) {
        PW = 0.0;
        return -1;
    }
    PW = pw;
    return 1;
}

int HygrelClass::F_DBRH2AH(double& DB, double& RH, double& AH)
{
    VAPCORE_COUNT(F_DBRH2AH);
    AH = 0.0;
    FaultGuard guard;
    double pws = 0.0;
    // pws comes in the object's mode, and F_PW2AH converts the derived pw by that same mode, so
    // the units stay consistent.
    if (F_DB2PWS(DB, pws) < 0)
        return -1;
    double pw = vapcore::checkedExpression([](auto... x) { return vapcore::formulas::vapourPressureAtHumidity(x...); },
                                           pws, RH);
    double ah = 0.0;
    if (F_PW2AH(pw, ah) < 0 || guard.faulted(ah))
        return -1;
    AH = ah;
    return 1;
}

int HygrelClass::F_DBAH2RH(double& DB, double& AH, double& RH)
{
    VAPCORE_COUNT(F_DBAH2RH);
    RH = 0.0;
    FaultGuard guard;
    double pws = 0.0;
    // Uses mode 0 rather than the object's Mode. k and pws are then checked so that neither
    // divisor is zero.
    if (vapcore::saturationPressure(*this, DB, 0, pws) < 0)
        return -1;
    const Real k = Real(MolarMassWater) / MolarMassAir + AH;
    if (guard.faulted(k) || k == 0.0 || pws == 0.0)
        return -1;
    const Real rh = vapcore::checkedExpression([](auto... x) { return vapcore::formulas::relativeHumidity(x...); },
                                               PTotal, AH, pws, k);
    if (guard.faulted(rh))
        return -1;
    RH = rh;
    return 1;
}

int HygrelClass::F_DBAH2RV(double& DB, double& AH, double& RV)
{
    VAPCORE_COUNT(F_DBAH2RV);
    RV = 0.0;
    FaultGuard guard;
    double db = DB;
    double saturated = 100.0;
    double ahs = 0.0;
    // ahs is the absolute humidity at saturation (RH 100) at this dry bulb.
    if (F_DBRH2AH(db, saturated, ahs) < 0)
        return -1;
    // The degree of saturation as a percentage; for example, AH 5 against ahs 20 gives 25.
    const Real rv = Real(AH) / ahs * 100.0;
    if (guard.faulted(rv))
        return -1;
    RV = rv;
    return 1;
}

int HygrelClass::F_AH2DP(double& AH, double& DP)
{
    VAPCORE_COUNT(F_AH2DP);
    DP = 0.0;
    FaultGuard guard;
    const double ah = AH;
    // Humidities above 10000 report 99.99999 as a success without searching.
    if (guard.greater(ah, 10000.0)) {
        DP = 99.99999;
        return 1;
    }
    if (guard.faulted())
        return -1;
    double saturated = 100.0;
    const auto saturationHumidity = [&](double x, double& ahs) { return F_DBRH2AH(x, saturated, ahs); };
    const auto overshoots = [&](double ahs) { return guard.greater(ahs, ah); };
    // Steps up from -270 by 10 (first trial -260), refining tenfold down to TolFine. The search
    // ends at the highest trial whose saturation humidity does not exceed ah.
    const auto search = vapcore::steppingSearch(guard, -270.0, 10.0, TolFine, saturationHumidity, overshoots,
                                                vapcore::fast::dewPointHints(*this, ah));
    if (search.end != SearchEnd::Found)
        return -1;
    // Results below -200 are reported as -T0.
    DP = (search.x < -200.0) ? -T0 : search.x;
    return 1;
}
