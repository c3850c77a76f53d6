// The vouched range of the humidity at a relative humidity as a function of
// the dry bulb, for the dew point (DewPointHints.h) and the dry-bulb solvers
// (DryBulbHints.h), and the bounds of the saturation pressure and humidity
// the other hints rely on.
#include "EngineInternal.h"
#include "SaturationFormulas.h"
#include "fast/HintSupport.h"

#include <cmath>

using vapcore::iceLogHPa;
using vapcore::kCelsiusToKelvin;
using vapcore::kIceQuadratic;
using vapcore::kWaterLinear;
using vapcore::kWaterQuadratic;
using vapcore::waterLogHPa;

namespace {

// Slopes in tk, and curvatures, of the logarithms of the saturation
// pressure over ice and over water (SaturationFormulas.h).
double iceLogSlope(double tk)
{
    return 6024.5282 / (tk * tk) + 0.010613868 - 2.0 * kIceQuadratic * tk - 0.49382577 / tk;
}

double iceLogCurvature(double tk)
{
    return -2.0 * 6024.5282 / (tk * tk * tk) - 2.0 * kIceQuadratic + 0.49382577 / (tk * tk);
}

double waterLogSlope(double tk)
{
    return 6096.9385 / (tk * tk) - kWaterLinear + 2.0 * kWaterQuadratic * tk + 2.433502 / tk;
}

double waterLogCurvature(double tk)
{
    return -2.0 * 6096.9385 / (tk * tk * tk) + 2.0 * kWaterQuadratic - 2.433502 / (tk * tk);
}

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
        const bool ice = !vapcore::overWater(tk - kCelsiusToKelvin);
        const double f = (ice ? iceLogHPa(tk) : waterLogHPa(tk)) - lnHPa;
        const double slope = ice ? iceLogSlope(tk) : waterLogSlope(tk);
        const double curvature = ice ? iceLogCurvature(tk) : waterLogCurvature(tk);
        const double step = 2.0 * f * slope / (2.0 * slope * slope - f * curvature);
        tk -= step;
        // Halley's method triples the digits right at every step: after a
        // step below 1e-4 K the error is far below 1e-9 K.
        if (std::fabs(step) < 1e-4) {
            const double t = tk - kCelsiusToKelvin;
            return !vapcore::overWater(t) == ice ? t : NAN;
        }
    }
    return NAN;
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
    if (!overWater(t)) {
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

VouchedRange* vouchHumidity(SearchHints& hints, const HygrelClass& e, double rh, double lo, double guess,
                            double reach)
{
    const double top = halfPressureTemperature(e, rh);
    if (!hasStandardConstants(e) || !std::isfinite(top) || !std::isfinite(guess) || !(e.PTotal > 0.0) || !std::isfinite(rh))
        return nullptr;
    VouchedRange& range = hints.vouched.emplace();
    range.lo = lo;
    range.hi = top;
    range.reach = reach;
    range.error.relative = kHumidityRelativeError;
    range.error.absolute = 1e-300;
    range.guesses.first = std::fmin(std::fmax(guess, lo), range.hi);
    range.guesses.second = std::fmin(std::fmax(guess - 1.0, lo), range.hi);
    range.guesses.halfWidth = 2e-9 * (1.0 + std::fabs(guess) * 0.01);
    return &range;
}

double humidityCrossingGuess(const HygrelClass& e, double rh, double ah, bool& close)
{
    close = false;
    if (!(ah > 0.0 && ah < 1e6 && rh > 0.0 && rh < 1e6))
        return NAN;
    const double ratio = e.MolarMassWater / e.MolarMassAir;
    const double pwMmHg = e.PTotal * ah / (ratio + ah);
    const double pwsHPa = pwMmHg / e.MmHgPerHPa * 100.0 / rh;
    const double lnHPa = vapcore::logOf(pwsHPa);
    // A rough first guess by a simpler formula, then the engine's own.
    const double g = lnHPa - vapcore::logOf(6.112);
    const double rough = 243.12 * g / (17.62 - g);
    if (!std::isfinite(rough))
        return rough;
    const double exact = saturationTemperature(lnHPa, std::fmin(std::fmax(rough, -260.0), 99.0));
    close = std::isfinite(exact);
    return close ? exact : rough;
}

} // namespace vapcore
