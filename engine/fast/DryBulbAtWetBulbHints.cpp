// The hints of the dry-bulb solver over a relative humidity and a wet bulb
// (F_RHWB2DB): every trial of it is a wet-bulb search.
#include "EngineInternal.h"
#include "fast/HintSupport.h"
#include "fast/WetBulbRelation.h"

#include <cmath>

using vapcore::SearchHints;
using vapcore::TrialOutcome;
using vapcore::VouchedRange;

namespace {

using namespace vapcore::fast::wetbulb;

// The dry bulb in the band of the jump at 0 degC at which the wet-bulb
// relation over water at 0 degC, at the humidity of rh percent of
// saturation there, gives that dry bulb, by Newton's method; NaN when it
// does not settle between lo and hi. The relation there falls with the
// humidity, which rises with the dry bulb, so the difference falls.
double waterSwitchDryBulb(const HygrelClass& e, double rh, double lo, double hi)
{
    double xs0 = 0.0, c = 0.0, latent = 0.0;
    if (!wetBulbTerms(e, 0.0, 1.0, xs0, c, latent))
        return NAN;
    const double ratio = e.MolarMassWater / e.MolarMassAir;
    double t = 0.5 * (lo + hi);
    for (int i = 0; i < 30; ++i) {
        double slope = 0.0, curvature = 0.0;
        const double pw = e.MmHgPerHPa * vapcore::expOf(vapcore::saturationLogHPa(t, slope, curvature)) * (rh * 0.01);
        const double rest = e.PTotal - pw;
        if (!(rest > 0.0))
            return NAN;
        const double ah = ratio * pw / rest;
        const double ahSlope = ah * e.PTotal / rest * slope;
        const double b = e.CpVapour * ah + e.CpAir;
        const double apart = latent * (xs0 - ah) / b - t;
        const double apartSlope = -(e.CpVapour * xs0 + e.CpAir) * latent / (b * b) * ahSlope - 1.0;
        const double step = apart / apartSlope;
        t -= step;
        if (!(t >= lo && t <= hi))
            return NAN;
        if (std::fabs(step) < 1e-9)
            return t;
    }
    return NAN;
}

// Whether, at the humidities of rh percent of saturation at these dry
// bulbs, the wet-bulb relation over water at 0 degC lies above the lower
// one and below the higher one, each by four times its rounding margin.
bool waterSwitchProved(HygrelClass& e, double rh, double lower, double higher)
{
    double r = rh;
    double t = lower;
    double ahLower = 0.0;
    double ahHigher = 0.0;
    if (e.F_DBRH2AH(t, r, ahLower) < 0 || !waterAtZeroAbove(e, ahLower, lower, 4.0))
        return false;
    t = higher;
    return e.F_DBRH2AH(t, r, ahHigher) >= 0 && waterAtZeroBelow(e, ahHigher, higher, 4.0);
}

// The wet bulb found at relative humidity rh (above 0, at most 100) as a
// function of the dry bulb t of a dry-bulb search: the crossing T(t) of the
// wet-bulb relation's dry bulb R at humidity ah(t) with t rises with t, as
// dT/dt = (1 - dR/dx ah'(t)) / dR/dT, with R falling with the humidity x
// (see humidityAtFixedDryBulbHints), rising with T on each formula piece, and ah
// rising with t. With rh at most 100 the crossing lies at or below t, so
// the wet-bulb search's trials stay below t + 10, where the saturation
// pressure stays under 0.9 of the total: every wet-bulb search succeeds.
// Over dry bulbs away from the jump at 0 degC (see jumpBandTop) the
// crossing lies on one piece, where R has a slope in T of at least CpAir /
// (CpVapour ah + CpAir) (see pieceOutOfReach). The search ends at most its
// last step, 1e-8, below the crossing of the computed relation, which lies
// within its rounding error (see wetBulbHintsFor) of the exact one: so the
// wet bulb found lies within that error over the slope, plus the step, of
// T(t). Over a wet bulb of 0 degC or more, the dry bulbs below the band
// stay: their wet bulb found lies below 0 degC. In the band itself, the
// wet-bulb search ends over ice below the dry bulb where the relation over
// water at 0 degC meets it, over water above it (see splitAtWaterSwitch,
// with the dry bulb and the humidity rising together): the wet bulb found
// rises on either side, and only the dry bulbs next to that one are left
// to exact evaluation.
SearchHints dryBulbFromWetBulbHints(HygrelClass& e, double rh, double wb)
{
    SearchHints hints;
    if (!vapcore::hasStandardConstants(e) || !(rh > 0.0 && rh <= 100.0) || !std::isfinite(wb))
        return hints;
    const double top = vapcore::pressureShareTemperature(e, 100.0, vapcore::kLargestPressureShare);
    if (!std::isfinite(top))
        return hints;
    const double bandTop = jumpBandTop(e) + 1e-3;
    const double bandBottom = -1e-3;
    double lo = kWetBulbSearchStart;
    double hi = top - 10.0;
    // Split where the trial at 0 degC switches, or else leave the band out.
    double below = 2.0 * bandBottom;
    double above = bandTop;
    const double switchAt = waterSwitchDryBulb(e, rh, bandBottom, bandTop);
    if (std::isfinite(switchAt)) {
        // The relation's rounding margin at 0 degC, about 3e-5 K, over the
        // difference's slope of at least 1 per kelvin, four times over.
        const double gap = 1e-3;
        if (waterSwitchProved(e, rh, switchAt - gap, switchAt + gap)) {
            below = switchAt - gap;
            above = switchAt + gap;
        }
    }
    if (vapcore::overWater(wb)) {
        lo = above;
        hints.proved.add(kWetBulbSearchStart, below, TrialOutcome::Stays);
    } else {
        hi = std::fmin(hi, std::fmax(below, bandBottom));
    }
    if (!(lo < hi))
        return hints;
    // The crossing: where the wet-bulb relation at wb gives the dry bulb t
    // at humidity ah(t), by Newton's method from wb.
    const double ratio = e.MolarMassWater / e.MolarMassAir;
    double xsWb = 0.0, c = 0.0, latent = 0.0;
    double guess = std::fmin(std::fmax(wb, lo), hi);
    bool close = false;
    if (wetBulbTerms(e, wb, top, xsWb, c, latent)) {
        const double k = c - e.CpVapour;
        double t = std::fmin(std::fmax(wb + 1.0, lo), hi);
        for (int i = 0; i < 30 && std::isfinite(t); ++i) {
            double slope = 0.0, curvature = 0.0;
            const double pw = e.MmHgPerHPa * vapcore::expOf(vapcore::saturationLogHPa(t, slope, curvature)) * (rh * 0.01);
            const double rest = e.PTotal - pw;
            if (!(rest > 0.0))
                break;
            const double ah = ratio * pw / rest;
            const double ahSlope = ah * e.PTotal / rest * slope;
            const double b = e.CpVapour * ah + e.CpAir;
            const double r = ((latent - c * wb) * (xsWb - ah) + (e.CpVapour * xsWb + e.CpAir) * wb) / b;
            const double rSlope = -(e.CpVapour * xsWb + e.CpAir) * (latent - k * wb) / (b * b);
            const double step = (r - t) / (rSlope * ahSlope - 1.0);
            t -= step;
            if (std::fabs(step) < 1e-6) {
                close = t >= lo && t <= hi;
                if (close)
                    guess = t;
                break;
            }
        }
    }
    const double reach = 12.0;
    const double xsCeiling = vapcore::saturationHumidityCeiling(e.PTotal, 100.0, std::fmin(hi, guess + reach));
    if (!std::isfinite(xsCeiling))
        return hints;
    const WetBulbRounding rounding = wetBulbRounding(e, xsCeiling);
    const double dryBulbError = rounding.fixed + rounding.perHumidity * xsCeiling;
    VouchedRange& range = vapcore::vouchRising(hints, wb, lo, hi);
    range.reach = reach;
    range.error.absolute = (1.01e-8 + dryBulbError * (e.CpVapour * xsCeiling + e.CpAir) / e.CpAir) * (1.0 + 1e-6);
    range.guesses.first = guess;
    range.guesses.second = std::fmax(guess - 1.0, lo);
    if (range.guesses.second == range.guesses.first)
        range.guesses.second = std::fmin(guess + 1.0, hi);
    range.guesses.halfWidth = 1.5e-7;
    range.guesses.firstIsClose = close;
    return hints;
}

} // namespace

SearchHints vapcore::fast::dryBulbAtWetBulbSearchHints(HygrelClass& e, double rh, double wb)
{
    return dryBulbFromWetBulbHints(e, rh, wb);
}
