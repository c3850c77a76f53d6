// The hints of the dry-bulb solvers over a relative humidity paired with a
// humidity, an enthalpy or a volume, and over a volume paired with an
// enthalpy (F_RHAH2DB, F_RHEN2DB, F_RHSV2DB, F_SVEN2DB). The solver over a
// relative humidity and a wet bulb has its hints in DryBulbAtWetBulbHints.cpp.
// Included by the solvers' own file, so that these cheap hints are inlined
// into their searches.
#pragma once

#include "EngineInternal.h"
#include "fast/DewPointHints.h"
#include "fast/HintSupport.h"

#include <cmath>

namespace vapcore::fast::drybulb {

inline constexpr double kEpsilon = 0x1p-52;
inline constexpr double kLowest = -270.0;

// The dry bulb at which the property `valueAt(t, ah, slopeInT, slopeInAh,
// slopeInBoth)` of air at rh percent of saturation reaches `target`, by
// Halley's method on the saturation formula from `start`, below 100 degC;
// NaN when it does not settle on one side of 0 degC. The property's slopes
// in t and in ah are the last three (its second slopes in t alone and in ah
// alone are 0: it is linear in each). The humidity ah = r pw / (P - pw) has
// ah' = r P pw' / (P - pw)^2 and ah'' = r P (pw'' (P - pw) + 2 pw'^2) / (P -
// pw)^3, with pw' = pw s and pw'' = pw (s^2 + s'), s the slope of the
// logarithm of the saturation pressure pw. A guess only: the walk proves
// what rests on it.
template <class ValueAt>
double saturatedCrossing(const HygrelClass& e, double rh, double target, double start, ValueAt valueAt)
{
    const double ratio = e.MolarMassWater / e.MolarMassAir;
    double t = std::fmin(std::fmax(start, -260.0), 99.0);
    int phaseChanges = 0;
    for (int i = 0; i < 30; ++i) {
        const bool ice = !overWater(t);
        double slope = 0.0, curvature = 0.0;
        const double pw = e.MmHgPerHPa * vapcore::expOf(saturationLogHPa(t, slope, curvature)) * (rh * 0.01);
        const double rest = e.PTotal - pw;
        if (!(rest > 0.0))
            return NAN;
        const double pw1 = pw * slope;
        const double pw2 = pw * (slope * slope + curvature);
        const double ah = ratio * pw / rest;
        const double ahSlope = ratio * e.PTotal * pw1 / (rest * rest);
        const double ahCurvature = ratio * e.PTotal * (pw2 * rest + 2.0 * pw1 * pw1) / (rest * rest * rest);
        double inT = 0.0, inAh = 0.0, inBoth = 0.0;
        const double f = valueAt(t, ah, inT, inAh, inBoth) - target;
        const double f1 = inT + inAh * ahSlope;
        const double f2 = 2.0 * inBoth * ahSlope + inAh * ahCurvature;
        const double halley = 2.0 * f1 * f1 - f * f2;
        // Far from the crossing Halley's divisor may fail: a Newton step then.
        const double step = (halley > f1 * f1) ? 2.0 * f * f1 / halley : f / f1;
        t -= step;
        // A crossing at the jump of the formula at 0 degC has the steps
        // going back and forth over it.
        if (!(t > kLowest && t < 100.0) || (!overWater(t) != ice && ++phaseChanges > 2))
            return NAN;
        // Halley's method leaves an error of about C s^3 after a step s, C
        // of the order of the square of the logarithmic slope of the
        // humidity (below 0.1 per K, so C below 1e-2 per K^2): past a step
        // below 3e-3 K the error is below 1e-9 K or so. A guess only: one
        // that is less close costs trials, never a result.
        if (std::fabs(step) < 3e-3)
            return (!overWater(t) == ice) ? t : NAN;
    }
    return NAN;
}

// Makes a close first guess of `range` from saturatedCrossing, when it
// settles; true when it did.
template <class ValueAt>
bool closeSaturatedGuess(const HygrelClass& e, double rh, double target, VouchedRange* range, ValueAt valueAt)
{
    if (!range || !(rh > 0.0 && rh <= 100.0))
        return false;
    CrossingGuesses& guesses = range->guesses;
    const double close = saturatedCrossing(e, rh, target, guesses.first, valueAt);
    if (!(close >= range->lo && close <= range->hi))
        return false;
    guesses.first = close;
    guesses.second = std::fmax(close - 3.0, range->lo);
    if (guesses.second == guesses.first)
        guesses.second = std::fmin(close + 3.0, range->hi);
    guesses.firstIsClose = true;
    return true;
}

// What the close crossings of the enthalpy and the volume at rh percent
// share, round a close guess g: the window, the local relative rounding
// bound of the humidity (saturationHumidityRelativeError, rh percent of
// saturation at most 100 % keeps the divisor P - pw of that bound) and an
// upper bound of the exact humidity over the window. The window stays on
// one side of 0 degC and the saturation formula rises across it
// (saturationLogSlopeAtLeast), so the humidity r pw / (P - pw) rises there
// too. False when any of them is not known.
struct SaturatedWindow {
    double window = 1e-4;
    double humidityError = 0.0;
    double humidityCeiling = 0.0;
};

inline bool saturatedWindow(const HygrelClass& e, double rh, double g, SaturatedWindow& w)
{
    if (!(rh > 0.0 && rh <= 100.0) || !(saturationLogSlopeAtLeast(g, w.window) > 0.0))
        return false;
    w.humidityError = saturationHumidityRelativeError(e.PTotal, g);
    w.humidityCeiling = saturationHumidityCeiling(e.PTotal, rh, g + w.window);
    return std::isfinite(w.humidityError) && w.humidityCeiling >= 0.0 && std::isfinite(w.humidityCeiling);
}

// Round a close guess g of the dry bulb at rh percent and enthalpy en: the
// exact enthalpy (CpVapour x + LatentVap0) ah(x) + CpAir x has the slope
// CpVapour ah + CpAir + (CpVapour x + LatentVap0) ah', at least CpAir, as
// ah >= 0, ah' >= 0 and CpVapour x + LatentVap0 > 0 above -270 degC (times
// KJPerKcal in SI, where the enthalpy is multiplied by it). Its rounding,
// with X = |g| + window, B = CpVapour X + LatentVap0 >= |CpVapour x +
// LatentVap0| and A the humidity ceiling: the humidity's relative error d
// carried by the factor B, at most B A d, the two roundings of B and that
// of the product, 3 u B A, those of CpAir x and the sum, at most 2 u (B A +
// CpAir X), and in SI the product by KJPerKcal, u of the whole; (B A (d +
// 4 u) + 4 u (B A + CpAir X)) unit, one part in a hundred more, covers it.
inline std::optional<CloseCrossing> closeEnthalpy(const HygrelClass& e, double rh, double g)
{
    SaturatedWindow w;
    if (!saturatedWindow(e, rh, g, w))
        return std::nullopt;
    constexpr double u = 0x1p-53;
    const double unit = (e.Mode == kModeSI) ? e.KJPerKcal : 1.0;
    const double x = std::fabs(g) + w.window;
    const double latent = (e.CpVapour * x + e.LatentVap0) * w.humidityCeiling;
    const double error = (latent * (w.humidityError + 4.0 * u) + 4.0 * u * (latent + e.CpAir * x)) * unit * 1.01;
    return CloseCrossing{e.CpAir * unit * (1.0 - 1e-9), w.window, {0.0, error}};
}

// Round a close guess g of the dry bulb at rh percent and volume sv: the
// exact volume c (ah(x) GasConstVapour + GasConstAir)(T0 + x), c =
// MmHgPerAt / 10000 / PTotal, has the slope c (GasConstVapour ah' (T0 + x)
// + GasConstVapour ah + GasConstAir), at least c GasConstAir (ah, ah' >= 0,
// T0 + x > 0). Its rounding, relative to it: the humidity's relative error d
// enters through GasConstVapour ah <= ah GasConstVapour + GasConstAir, so
// by at most d; the computed volume takes seven roundings more (the product
// and the sum of the first factor, the division by PTotal, the product by
// MmHgPerAt, the division by 10000, T0 + x and the last product): (d + 10 u)
// one part in a hundred more covers them. The factor 1 - 1e-9 of the slope
// covers the rounding of c.
inline std::optional<CloseCrossing> closeVolume(const HygrelClass& e, double rh, double g)
{
    SaturatedWindow w;
    if (!saturatedWindow(e, rh, g, w))
        return std::nullopt;
    constexpr double u = 0x1p-53;
    const double c = e.MmHgPerAt / 10000.0 / e.PTotal;
    return CloseCrossing{c * e.GasConstAir * (1.0 - 1e-9), w.window, {(w.humidityError + 10.0 * u) * 1.01, 0.0}};
}

// The humidity at rh percent rises with the dry bulb, and with it the
// enthalpy (CpVapour t + LatentVap0) ah + CpAir t and the volume
// ((ah GasConstVapour + GasConstAir) / PTotal) MmHgPerAt / 10000 (T0 + t).
// Their rounding errors grow with the humidity (relative error
// kHumidityRelativeError) times its factor.
inline VouchedRange* vouchSaturated(SearchHints& hints, const HygrelClass& e, double rh, double target, double guess)
{
    VouchedRange* range = vouchHumidity(hints, e, rh, kLowest, guess, 12.0);
    if (!range)
        return range;
    range->target = target;
    range->growth = HumidityErrorGrowth{0.0, rh, e.PTotal};
    range->guesses.second = std::fmax(range->guesses.first - 3.0, kLowest);
    // Less than the last step of 1e-8: a crossing on a trial leaves no
    // other trial between the two proof points.
    range->guesses.halfWidth = 0.6e-8;
    return range;
}

inline SearchHints enthalpyHints(const HygrelClass& e, double rh, double en)
{
    SearchHints hints;
    const double kcal = (e.Mode == kModeSI) ? en / e.KJPerKcal : en;
    VouchedRange* range = vouchSaturated(hints, e, rh, en, std::fmin(kcal / e.CpAir, 100.0));
    if (!range)
        return hints;
    const double unit = (e.Mode == kModeSI) ? e.KJPerKcal * 1.01 : 1.0;
    const double widest = 270.0;
    const double factor = e.CpVapour * widest + e.LatentVap0;
    range->error.relative = 0.0;
    range->error.absolute = 2.0 * 8.0 * kEpsilon * e.CpAir * widest * unit;
    range->growth->perHumidity = 2.0 * factor * (kHumidityRelativeError + 8.0 * kEpsilon) * unit;
    const bool close =
        closeSaturatedGuess(e, rh, kcal, range, [&](double t, double ah, double& inT, double& inAh, double& inBoth) {
            inT = e.CpVapour * ah + e.CpAir;
            inAh = e.CpVapour * t + e.LatentVap0;
            inBoth = e.CpVapour;
            return inAh * ah + e.CpAir * t;
        });
    if (close)
        range->close = closeEnthalpy(e, rh, range->guesses.first);
    return hints;
}

inline SearchHints volumeHints(const HygrelClass& e, double rh, double sv)
{
    SearchHints hints;
    const double c = e.MmHgPerAt / 10000.0 / e.PTotal;
    VouchedRange* range = vouchSaturated(hints, e, rh, sv, sv / (c * e.GasConstAir) - e.T0);
    if (!range)
        return hints;
    const double warmest = e.T0 + 100.0;
    range->error.relative = 0.0;
    range->error.absolute = 2.0 * 10.0 * kEpsilon * c * e.GasConstAir * warmest;
    range->growth->perHumidity =
        2.0 * c * warmest * e.GasConstVapour * (kHumidityRelativeError + 12.0 * kEpsilon);
    const bool close =
        closeSaturatedGuess(e, rh, sv, range, [&](double t, double ah, double& inT, double& inAh, double& inBoth) {
            inT = c * (ah * e.GasConstVapour + e.GasConstAir);
            inAh = c * e.GasConstVapour * (e.T0 + t);
            inBoth = c * e.GasConstVapour;
            return inT * (e.T0 + t);
        });
    if (close)
        range->close = closeVolume(e, rh, range->guesses.first);
    return hints;
}

// Round a close guess g of the dry bulb at volume sv and enthalpy kcal
// (volumeAtEnthalpyHints, whose notation this keeps): over the window the
// slope c (GasConstAir + GasConstVapour Q / D^2) is at least that with the
// least Q, at an end of the window (Q is concave), or 0 when Q stays
// positive, and the least D, at its lower end (D > 0 rises there); Q's own
// rounding, below 1e-9 of the sum of its terms' magnitudes, is taken off
// first. The rounding: the humidity (kcal - CpAir x) / D errs by at most 6 u
// (|kcal| + CpAir X) / D, X = |g| + window (the unit's division, the two
// roundings of D, the product, the difference and the quotient), which the
// volume carries by c GasConstVapour (T0 + X); its own ten roundings at most
// 10 u of its largest value. Twice that, as over the whole range. Empty when
// D or the slope is not positive.
inline std::optional<CloseCrossing> closeVolumeAtEnthalpy(const HygrelClass& e, double kcal, double g)
{
    constexpr double u = 0x1p-53;
    const double window = 1e-4;
    const double c = e.MmHgPerAt / 10000.0 / e.PTotal;
    const double low = g - window;
    const double high = g + window;
    const double dLow = e.CpVapour * low + e.LatentVap0;
    const double x = std::fabs(g) + window;
    const auto q = [&](double t) {
        return -e.CpAir * e.CpVapour * t * t - 2.0 * e.CpAir * e.LatentVap0 * t +
               kcal * (e.LatentVap0 - e.CpVapour * e.T0) - e.CpAir * e.LatentVap0 * e.T0;
    };
    const double qTerms = e.CpAir * e.CpVapour * x * x + 2.0 * e.CpAir * e.LatentVap0 * x +
                          std::fabs(kcal) * (e.LatentVap0 + e.CpVapour * e.T0) + e.CpAir * e.LatentVap0 * e.T0;
    const double qLeast = std::fmin(std::fmin(q(low), q(high)), 0.0) - 1e-9 * qTerms;
    if (!(dLow > 0.0) || !std::isfinite(qLeast))
        return std::nullopt;
    const double slope = c * (e.GasConstAir + e.GasConstVapour * qLeast / (dLow * dLow) * (1.0 + 1e-9)) * (1.0 - 1e-9);
    const double ahLargest = (std::fabs(kcal) + e.CpAir * x) / dLow;
    const double svLargest = c * (e.GasConstVapour * ahLargest + e.GasConstAir) * (e.T0 + x);
    const double error =
        2.0 * (c * (e.T0 + x) * e.GasConstVapour * 6.0 * u * ahLargest + 10.0 * u * svLargest) * 1.01;
    if (!(slope > 0.0) || !std::isfinite(error))
        return std::nullopt;
    return CloseCrossing{slope, window, {0.0, error}};
}

// The volume at enthalpy en as a function of the dry bulb t, with the
// humidity ah(t) = (en - CpAir t) / D(t), D(t) = CpVapour t + LatentVap0:
// its slope is proportional to GasConstAir + GasConstVapour Q(t) / D(t)^2,
// where Q(t) = -CpAir CpVapour t^2 - 2 CpAir LatentVap0 t + en (LatentVap0 -
// CpVapour T0) - CpAir LatentVap0 T0 is concave: on an interval its least
// value lies at an end, and D is least at the lower end.
inline SearchHints volumeAtEnthalpyHints(const HygrelClass& e, double en, double sv)
{
    SearchHints hints;
    const double kcal = (e.Mode == kModeSI) ? en / e.KJPerKcal : en;
    if (!hasStandardConstants(e) || !(std::fabs(kcal) < 1e6) || !std::isfinite(sv))
        return hints;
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
        return hints;
    const double widest = std::fmax(-kLowest, std::fabs(hi));
    const double ahLargest = (std::fabs(kcal) + e.CpAir * widest) / dLow;
    const double ahError = 6.0 * kEpsilon * ahLargest * 1.01;
    const double svLargest = c * (e.GasConstVapour * ahLargest + e.GasConstAir) * (e.T0 + widest);
    VouchedRange& range = vouchRising(hints, sv, kLowest, hi);
    range.reach = 12.0;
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
            range.guesses.firstIsClose = t >= kLowest && t <= hi;
            break;
        }
    }
    range.error.absolute = 2.0 * (c * (e.T0 + widest) * e.GasConstVapour * ahError + 10.0 * kEpsilon * svLargest);
    range.guesses.first = range.guesses.firstIsClose ? t : guess;
    if (range.guesses.firstIsClose)
        range.close = closeVolumeAtEnthalpy(e, kcal, t);
    range.guesses.second = range.guesses.first - 3.0;
    range.guesses.halfWidth = 1e-9;
    return hints;
}

} // namespace vapcore::fast::drybulb

namespace vapcore::fast {

inline SearchHints dryBulbAtHumiditySearchHints(const HygrelClass& e, double rh, double ah)
{
    SearchHints hints;
    bool close = false;
    if (VouchedRange* range = drybulb::vouchSaturated(hints, e, rh, ah, humidityCrossingGuess(e, rh, ah, close))) {
        range->logScale = true;
        range->guesses.firstIsClose = close;
        // The dew point's close crossing holds at any rh percent up to 100:
        // the same formula, with the factor rh * 0.01 its bound counts.
        if (close && rh > 0.0 && rh <= 100.0 && ah > 1e-250)
            range->close = closeDewPoint(e, range->guesses.first);
    }
    return hints;
}

inline SearchHints dryBulbAtEnthalpySearchHints(const HygrelClass& e, double rh, double en)
{
    return drybulb::enthalpyHints(e, rh, en);
}

inline SearchHints dryBulbAtVolumeSearchHints(const HygrelClass& e, double rh, double sv)
{
    return drybulb::volumeHints(e, rh, sv);
}

inline SearchHints dryBulbAtVolumeAndEnthalpySearchHints(const HygrelClass& e, double en, double sv)
{
    return drybulb::volumeAtEnthalpyHints(e, en, sv);
}

inline auto dryBulbAtHumidityHints(const HygrelClass& e, double rh, double ah)
{
    return deferredHints([&e, rh, ah] { return dryBulbAtHumiditySearchHints(e, rh, ah); });
}

inline auto dryBulbAtEnthalpyHints(const HygrelClass& e, double rh, double en)
{
    return deferredHints([&e, rh, en] { return dryBulbAtEnthalpySearchHints(e, rh, en); });
}

inline auto dryBulbAtVolumeHints(const HygrelClass& e, double rh, double sv)
{
    return deferredHints([&e, rh, sv] { return dryBulbAtVolumeSearchHints(e, rh, sv); });
}

inline auto dryBulbAtVolumeAndEnthalpyHints(const HygrelClass& e, double en, double sv)
{
    return deferredHints([&e, en, sv] { return dryBulbAtVolumeAndEnthalpySearchHints(e, en, sv); });
}

} // namespace vapcore::fast
