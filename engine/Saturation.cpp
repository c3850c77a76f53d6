// Saturation vapour pressure, vapour pressure and absolute humidity,
// relative humidity, degree of saturation and dew point.
#include "EngineInternal.h"

#include <cmath>

using vapcore::FaultGuard;
using vapcore::kModeSI;
using vapcore::SearchEnd;

namespace {

// Three coefficients are kept one unit in the last place above the nearest
// double of their decimal figure (0.02711193, 1.673952e-5, 1.3198825e-5).
constexpr double kWaterLinear = 0x1.bc33ad2b9cbbfp-6;    // 0.027111930000000003
constexpr double kWaterQuadratic = 0x1.18d7b0e225c69p-16; // 1.6739520000000003e-05
constexpr double kIceQuadratic = 0x1.bae10b1ef74f0p-17;   // 1.3198825000000001e-05

constexpr double kCelsiusToKelvin = 273.15;
constexpr double kCriticalCelsius = 373.946;
constexpr double kCriticalKelvin = 647.096;
constexpr double kCriticalPascal = 22064000.0;

// Logarithm of the saturation pressure over ice, hPa, at tk kelvin, and its
// slope in tk.
double iceLogHPa(double tk)
{
    double lnP = (-6024.5282 / tk + 24.7219) + 0.010613868 * tk;
    lnP = lnP - (kIceQuadratic * tk) * tk;
    lnP = lnP - 0.49382577 * std::log(tk);
    return lnP;
}

double iceLogSlope(double tk)
{
    return 6024.5282 / (tk * tk) + 0.010613868 - 2.0 * kIceQuadratic * tk - 0.49382577 / tk;
}

double iceLogCurvature(double tk)
{
    return -2.0 * 6024.5282 / (tk * tk * tk) - 2.0 * kIceQuadratic + 0.49382577 / (tk * tk);
}

// The same over liquid water below 100 degC.
double waterLogHPa(double tk)
{
    const double bracket = ((-6096.9385 / tk + 16.635794) - kWaterLinear * tk) + kWaterQuadratic * tk * tk;
    return 2.433502 * std::log(tk) + bracket;
}

double waterLogSlope(double tk)
{
    return 6096.9385 / (tk * tk) - kWaterLinear + 2.0 * kWaterQuadratic * tk + 2.433502 / tk;
}

double waterLogCurvature(double tk)
{
    return -2.0 * 6096.9385 / (tk * tk * tk) + 2.0 * kWaterQuadratic - 2.433502 / (tk * tk);
}

double iceSaturationHPa(double tk) { return std::exp(iceLogHPa(tk)); }

double waterSaturationHPa(double tk) { return std::exp(waterLogHPa(tk)); }

// The temperature, degC, below 100 degC, at which the saturation pressure
// formula gives exp(lnHPa) hPa, by Halley's method from `guess`; NaN when
// it does not settle, as where the pressure falls in the gap between the
// formulas over ice and over water at 0 degC.
double saturationTemperature(double lnHPa, double guess)
{
    double tk = guess + kCelsiusToKelvin;
    for (int i = 0; i < 8; ++i) {
        if (!(tk > 0.0 && tk < 100.0 + kCelsiusToKelvin))
            return NAN;
        const bool ice = tk - kCelsiusToKelvin < 0.0;
        const double f = (ice ? iceLogHPa(tk) : waterLogHPa(tk)) - lnHPa;
        const double slope = ice ? iceLogSlope(tk) : waterLogSlope(tk);
        const double curvature = ice ? iceLogCurvature(tk) : waterLogCurvature(tk);
        const double step = 2.0 * f * slope / (2.0 * slope * slope - f * curvature);
        tk -= step;
        // Halley's method triples the digits right at every step: after a
        // step below 1e-4 K the error is far below 1e-9 K.
        if (std::fabs(step) < 1e-4) {
            const double t = tk - kCelsiusToKelvin;
            return (t < 0.0) == ice ? t : NAN;
        }
    }
    return NAN;
}

// Saturation pressure from 100 degC up to the critical point, hPa.
double criticalRangeSaturationHPa(double tk)
{
    const double tau = 1.0 - tk / kCriticalKelvin;
    double s = 1.84408259 * std::pow(tau, 1.5) + (-7.85951783 * tau);
    s = s + -11.7866497 * std::pow(tau, 3.0);
    s = s + 22.6807411 * std::pow(tau, 3.5);
    s = s + -15.9618719 * std::pow(tau, 4.0);
    s = s + 1.80122502 * std::pow(tau, 7.5);
    const double lnP = std::log(kCriticalPascal) + (kCriticalKelvin / tk) * s;
    const double pascal = std::exp(lnP);
    return pascal / 100.0;
}

// Upper bounds, in mmHg, of the saturation pressure over water at 0, 1, ...
// 100 degC (the formula's value raised by one part in a million). Over ice,
// below 0 degC, the pressure stays below the value at 0 degC.
constexpr double kSaturationCeilingMmHg[101] = {
    4.58447782, 4.92851115, 5.29523293, 5.68592002, 6.10190762, 6.54459125,
    7.01542871, 7.5159421, 8.04771991, 8.61241905, 9.21176702, 9.84756402,
    10.5216852, 11.2360827, 11.9927881, 12.7939147, 13.6416594, 14.5383056,
    15.4862251, 16.4878808, 17.5458289, 18.6627211, 19.8413076, 21.0844391,
    22.3950695, 23.7762583, 25.2311729, 26.7630918, 28.3754064, 30.0716238,
    31.8553697, 33.7303906, 35.7005565, 37.7698634, 39.9424362, 42.2225312,
    44.6145383, 47.1229845, 49.7525357, 52.5079996, 55.3943287, 58.4166223,
    61.5801297, 64.8902524, 68.352547, 71.9727278, 75.7566693, 79.7104087,
    83.8401488, 88.1522604, 92.6532849, 97.349937, 102.249107, 107.357863,
    112.683455, 118.233316, 124.015063, 130.036504, 136.305636, 142.830649,
    149.61993, 156.682063, 164.025831, 171.660223, 179.594429, 187.83785,
    196.400093, 205.290979, 214.520544, 224.099037, 234.036927, 244.344905,
    255.033882, 266.114994, 277.599606, 289.499309, 301.825926, 314.591512,
    327.808357, 341.488989, 355.64617, 370.292907, 385.442446, 401.108276,
    417.304135, 434.044004, 451.342115, 469.21295, 487.671244, 506.731982,
    526.410408, 546.722022, 567.682579, 589.308096, 611.614851, 634.619383,
    658.338497, 682.789258, 707.989003, 733.955333, 760.706118};

} // namespace

namespace vapcore {

double saturationPressureCeilingMmHg(double t)
{
    if (!(t <= 100.0))
        return NAN;
    if (t <= 0.0)
        return kSaturationCeilingMmHg[0];
    return kSaturationCeilingMmHg[static_cast<int>(std::ceil(t))];
}

double halfPressureTemperature(const HygrelClass& e, double rh)
{
    return pressureShareTemperature(e, rh, 0.5);
}

double pressureShareTemperature(const HygrelClass& e, double rh, double share)
{
    const double limit = share * e.PTotal;
    if (!(rh > 0.0) || !std::isfinite(limit))
        return NAN;
    for (int t = 99; t >= 0; --t) {
        if (kSaturationCeilingMmHg[t] * rh * 0.01 <= limit)
            return t;
    }
    // Below 0 degC only a coarse bound is kept: the pressure at -30 degC is
    // a tenth of that at 0 degC.
    if (kSaturationCeilingMmHg[0] * rh * 0.01 <= 10.0 * limit)
        return -30.0;
    return NAN;
}

double saturationLogHPa(double t, double& slope, double& curvature)
{
    const double tk = t + kCelsiusToKelvin;
    if (t < 0.0) {
        slope = iceLogSlope(tk);
        curvature = iceLogCurvature(tk);
        return iceLogHPa(tk);
    }
    slope = waterLogSlope(tk);
    curvature = waterLogCurvature(tk);
    return waterLogHPa(tk);
}

bool hasStandardConstants(const HygrelClass& e)
{
    const HygrelClass standard(e.PTotal);
    return e.MmHgPerAt == standard.MmHgPerAt && e.T0 == standard.T0 && e.MolarMassAir == standard.MolarMassAir &&
           e.MolarMassWater == standard.MolarMassWater && e.GasConstAir == standard.GasConstAir &&
           e.GasConstVapour == standard.GasConstVapour && e.CpAir == standard.CpAir &&
           e.CpVapour == standard.CpVapour && e.CWater == standard.CWater && e.CIce == standard.CIce &&
           e.LatentVap0 == standard.LatentVap0 && e.LatentFusion == standard.LatentFusion &&
           e.KJPerKcal == standard.KJPerKcal && e.MmHgPerHPa == standard.MmHgPerHPa &&
           e.TolFine == standard.TolFine && e.TolCoarse == standard.TolCoarse && e.PTotal >= 1.0 &&
           e.PTotal <= 1e6;
}

double saturationHumidityCeiling(double pa, double rh, double t)
{
    const double pw = saturationPressureCeilingMmHg(t) * (rh * 0.01);
    if (!(pw >= 0.0) || !(pw <= kLargestPressureShare * pa))
        return NAN;
    const double ratio = 18.0149993896484375 / 28.965999603271484375;
    return ratio * pw / (pa - pw) * (1.0 + 1e-9);
}

MonotoneRelation humidityShape(const HygrelClass& e, double rh, double lo, double guess, double reach)
{
    MonotoneRelation shape;
    const double top = halfPressureTemperature(e, rh);
    if (!hasStandardConstants(e) || !std::isfinite(top) || !std::isfinite(guess) || !(e.PTotal > 0.0) || !std::isfinite(rh))
        return shape;
    shape.known = true;
    shape.rising = true;
    shape.lo = lo;
    shape.hi = top;
    shape.reach = reach;
    shape.relativeError = vapcore::kHumidityRelativeError;
    shape.absoluteError = 1e-300;
    shape.guess0 = std::fmin(std::fmax(guess, lo), shape.hi);
    shape.guess1 = std::fmin(std::fmax(guess - 1.0, lo), shape.hi);
    shape.halfWidth = 2e-9 * (1.0 + std::fabs(guess) * 0.01);
    return shape;
}

double humidityCrossingGuess(const HygrelClass& e, double rh, double ah, bool& close)
{
    close = false;
    if (!(ah > 0.0 && ah < 1e6 && rh > 0.0 && rh < 1e6))
        return NAN;
    const double ratio = e.MolarMassWater / e.MolarMassAir;
    const double pwMmHg = e.PTotal * ah / (ratio + ah);
    const double pwsHPa = pwMmHg / e.MmHgPerHPa * 100.0 / rh;
    const double lnHPa = std::log(pwsHPa);
    // A rough first guess by a simpler formula, then the engine's own.
    const double g = lnHPa - std::log(6.112);
    const double rough = 243.12 * g / (17.62 - g);
    if (!std::isfinite(rough))
        return rough;
    const double exact = saturationTemperature(lnHPa, std::fmin(std::fmax(rough, -260.0), 99.0));
    close = std::isfinite(exact);
    return close ? exact : rough;
}

bool humidityFromPressures(const HygrelClass& e, double pa, double pw, double& ah, FaultGuard& guard)
{
    const double d = pa - pw;
    if (!guard.greater(d, 0.0))
        return false;
    ah = (e.MolarMassWater / e.MolarMassAir) * pw / d;
    return true;
}

} // namespace vapcore

int vapcore::saturationPressure(const HygrelClass& e, double db, std::int32_t mode, double& pws)
{
    VAPCORE_PUBLIC_CALL(saturationPressure(e, db, mode, pws), pws);
    VAPCORE_COUNT(F_DB2PWS);
    pws = 0.0;
    FaultGuard guard;
    const double tk = db + kCelsiusToKelvin;
    if (!guard.greater(tk, 0.0))
        return -1;
    double hPa;
    if (guard.less(db, 0.0)) {
        hPa = iceSaturationHPa(tk);
    } else if (guard.less(db, 100.0)) {
        hPa = waterSaturationHPa(tk);
    } else {
        if (guard.greaterEqual(db, kCriticalCelsius) || guard.faulted())
            return -1;
        hPa = criticalRangeSaturationHPa(tk);
    }
    double result = (mode == kModeSI) ? hPa : e.MmHgPerHPa * hPa;
    if (guard.faulted(result))
        return -1;
    pws = result;
    return 1;
}

int HygrelClass::F_DB2PWS(double& DB, double& PWS)
{
    return vapcore::saturationPressure(*this, DB, Mode, PWS);
}

int HygrelClass::F_PAPW2AH(double& PA, double& PW, double& AH)
{
    VAPCORE_PUBLIC_CALL(F_PAPW2AH(PA, PW, AH), PA, PW, AH);
    VAPCORE_COUNT(F_PAPW2AH);
    AH = 0.0;
    FaultGuard guard;
    double pa = PA;
    double pw = PW;
    if (Mode == kModeSI) {
        pa = PA * MmHgPerHPa;
        pw = PW * MmHgPerHPa;
    }
    double ah = 0.0;
    if (!vapcore::humidityFromPressures(*this, pa, pw, ah, guard) || guard.faulted(ah))
        return -1;
    AH = ah;
    return 1;
}

int HygrelClass::F_PW2AH(double& PW, double& AH)
{
    VAPCORE_PUBLIC_CALL(F_PW2AH(PW, AH), PW, AH);
    VAPCORE_COUNT(F_PW2AH);
    AH = 0.0;
    FaultGuard guard;
    const double pw = (Mode == kModeSI) ? PW * MmHgPerHPa : PW;
    double ah = 0.0;
    if (!vapcore::humidityFromPressures(*this, PTotal, pw, ah, guard) || guard.faulted(ah))
        return -1;
    AH = ah;
    return 1;
}

int HygrelClass::F_PAAH2PW(double& PA, double& AH, double& PW)
{
    VAPCORE_PUBLIC_CALL(F_PAAH2PW(PA, AH, PW), PA, AH, PW);
    VAPCORE_COUNT(F_PAAH2PW);
    FaultGuard guard;
    const double pa = (Mode == kModeSI) ? PA * MmHgPerHPa : PA;
    double d = AH * MolarMassAir + MolarMassWater;
    if (guard.faulted(d)) {
        PW = 0.0;
        return -1;
    }
    if (d == 0.0)
        return -1;
    double pw = AH * MolarMassAir * pa / d;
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
    VAPCORE_PUBLIC_CALL(F_DBRH2AH(DB, RH, AH), DB, RH, AH);
    VAPCORE_COUNT(F_DBRH2AH);
    AH = 0.0;
    FaultGuard guard;
    double pws = 0.0;
    if (F_DB2PWS(DB, pws) < 0)
        return -1;
    double pw = pws * RH * 0.01;
    double ah = 0.0;
    if (F_PW2AH(pw, ah) < 0 || guard.faulted(ah))
        return -1;
    AH = ah;
    return 1;
}

int HygrelClass::F_DBAH2RH(double& DB, double& AH, double& RH)
{
    VAPCORE_PUBLIC_CALL(F_DBAH2RH(DB, AH, RH), DB, AH, RH);
    VAPCORE_COUNT(F_DBAH2RH);
    RH = 0.0;
    FaultGuard guard;
    double pws = 0.0;
    if (vapcore::saturationPressure(*this, DB, 0, pws) < 0)
        return -1;
    double k = MolarMassWater / MolarMassAir + AH;
    if (guard.faulted(k) || k == 0.0 || pws == 0.0)
        return -1;
    double rh = PTotal * AH * 100.0 / pws / k;
    if (guard.faulted(rh))
        return -1;
    RH = rh;
    return 1;
}

int HygrelClass::F_DBAH2RV(double& DB, double& AH, double& RV)
{
    VAPCORE_PUBLIC_CALL(F_DBAH2RV(DB, AH, RV), DB, AH, RV);
    VAPCORE_COUNT(F_DBAH2RV);
    RV = 0.0;
    FaultGuard guard;
    double db = DB;
    double saturated = 100.0;
    double ahs = 0.0;
    if (F_DBRH2AH(db, saturated, ahs) < 0)
        return -1;
    double rv = AH / ahs * 100.0;
    if (guard.faulted(rv))
        return -1;
    RV = rv;
    return 1;
}

int HygrelClass::F_AH2DP(double& AH, double& DP)
{
    VAPCORE_PUBLIC_CALL(F_AH2DP(AH, DP), AH, DP);
    VAPCORE_COUNT(F_AH2DP);
    DP = 0.0;
    FaultGuard guard;
    const double ah = AH;
    if (guard.greater(ah, 10000.0)) {
        DP = 99.99999;
        return 1;
    }
    if (guard.faulted())
        return -1;
    double saturated = 100.0;
    const auto saturationHumidity = [&](double x, double& ahs) { return F_DBRH2AH(x, saturated, ahs); };
    const auto overshoots = [&](double ahs) { return guard.greater(ahs, ah); };
    const auto shape = [&] {
        bool close = false;
        const double guess = vapcore::humidityCrossingGuess(*this, saturated, ah, close);
        auto s = vapcore::humidityShape(*this, saturated, -270.0, guess, 12.0);
        s.target = ah;
        s.logScale = true;
        s.closeGuess = close;
        return s;
    };
    const auto search =
        vapcore::steppingSearch(guard, -270.0, 10.0, TolFine, saturationHumidity, overshoots, shape);
    if (search.end != SearchEnd::Found)
        return -1;
    DP = (search.x < -200.0) ? -T0 : search.x;
    return 1;
}
