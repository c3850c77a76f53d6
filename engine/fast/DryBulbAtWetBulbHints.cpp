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

// The dry bulb t, between lo and hi, at which the wet-bulb relation at wb
// gives t at the humidity ah(t) of rh percent of saturation, by Halley's
// method from wb + 1 until a step falls below `settled` (its error then
// falls with the cube of the step); NaN when it does not settle there. The
// relation R(x) = K1 / (CpVapour x + CpAir) - K2 in the humidity x has R'' =
// -2 CpVapour R' / (CpVapour x + CpAir); ah' and ah'' as in
// saturatedCrossing. With `perWetBulb`, also about how fast that dry bulb
// moves with the wet bulb. A guess only: what rests on it is checked.
double dryBulbCrossing(const HygrelClass& e, double rh, double wb, double lo, double hi, double top, double settled,
                       double* perWetBulb = nullptr)
{
    const double ratio = e.MolarMassWater / e.MolarMassAir;
    double xsWb = 0.0, c = 0.0, latent = 0.0;
    if (!wetBulbTerms(e, wb, top, xsWb, c, latent))
        return NAN;
    const double k = c - e.CpVapour;
    double t = std::fmin(std::fmax(wb + 1.0, lo), hi);
    for (int i = 0; i < 30 && std::isfinite(t); ++i) {
        double slope = 0.0, curvature = 0.0;
        const double pw = e.MmHgPerHPa * vapcore::expOf(vapcore::saturationLogHPa(t, slope, curvature)) * (rh * 0.01);
        const double rest = e.PTotal - pw;
        if (!(rest > 0.0))
            return NAN;
        const double pw1 = pw * slope;
        const double pw2 = pw * (slope * slope + curvature);
        const double ah = ratio * pw / rest;
        const double ahSlope = ratio * e.PTotal * pw1 / (rest * rest);
        const double ahCurvature = ratio * e.PTotal * (pw2 * rest + 2.0 * pw1 * pw1) / (rest * rest * rest);
        const double b = e.CpVapour * ah + e.CpAir;
        const double r = ((latent - c * wb) * (xsWb - ah) + (e.CpVapour * xsWb + e.CpAir) * wb) / b;
        const double rSlope = -(e.CpVapour * xsWb + e.CpAir) * (latent - k * wb) / (b * b);
        const double rCurvature = -2.0 * e.CpVapour * rSlope / b;
        const double g = r - t;
        const double g1 = rSlope * ahSlope - 1.0;
        const double g2 = rCurvature * ahSlope * ahSlope + rSlope * ahCurvature;
        const double halley = 2.0 * g1 * g1 - g * g2;
        // Far from the crossing Halley's divisor may fail: a Newton step then.
        const double step = (halley > g1 * g1) ? 2.0 * g * g1 / halley : g / g1;
        const double before = t;
        t -= step;
        // A crossing at the formula's switch at 0 degC has the steps going
        // back and forth over it: the next step starts at 0 degC, over water.
        if (vapcore::overWater(t) != vapcore::overWater(before) && std::fabs(t) < 1e-3 && before != 0.0) {
            t = 0.0;
            continue;
        }
        if (std::fabs(step) < settled) {
            if (perWetBulb) {
                // The relation's slope in the wet bulb, with the saturation
                // humidity's slope there taken as at t.
                const double xsSlope = xsWb * slope;
                const double inWetBulb = (-c * (xsWb - ah) + (latent - k * wb) * xsSlope + e.CpVapour * xsWb + e.CpAir) / b;
                *perWetBulb = inWetBulb / (1.0 - rSlope * ahSlope);
            }
            return (t >= lo && t <= hi) ? t : NAN;
        }
    }
    return NAN;
}

// The dry-bulb search decided by the search end test (WetBulbRelation.h)
// on either side of its crossing. At a dry bulb t the trial's wet-bulb
// search runs at dry bulb t and the computed humidity ah(t), within a
// relative kHumidityRelativeErrorNearBoiling of the exact one, which rises
// with t. For every t up to ta the humidity is at most X = ah(ta) (1 + 3
// that error), and the relation, falling with the humidity, lies at least as
// high above t as it lies above ta at X: so when the test shows the search
// ending at or below wb at (X, ta), it does so at every t up to ta; the trial
// stays. Likewise from tb up with X = ah(tb) (1 - 3 that error): the search
// ends above wb; the trial overshoots. Every wet-bulb search succeeds up to
// hi (see dryBulbFromWetBulbHints). Only the trials between ta and tb, a few
// 1e-8 K round the crossing, are evaluated. Empty hints when the two sides
// are not both shown.
SearchHints dryBulbBracket(HygrelClass& e, double rh, double wb)
{
    SearchHints hints;
    if (!vapcore::hasStandardConstants(e) || !(rh > 0.0 && rh <= 100.0) || !std::isfinite(wb))
        return hints;
    const double top = vapcore::pressureShareTemperature(e, 100.0, vapcore::kLargestPressureShare);
    if (!std::isfinite(top))
        return hints;
    const double lo = kWetBulbSearchStart;
    const double hi = top - 10.0;
    const double highestHumidity = vapcore::saturationHumidityCeiling(e.PTotal, rh, hi);
    SearchEndTest test{};
    double perWetBulb = 0.0;
    double crossing = dryBulbCrossing(e, rh, wb, lo, hi, top, 1e-4, &perWetBulb);
    // Below 0 degC the wet-bulb search also ends above wb where it passes 0
    // degC, above the dry bulb where the relation over water at 0 degC meets
    // it: the lower of the two is the crossing.
    if (!vapcore::overWater(wb) && std::isfinite(crossing)) {
        const double switchAt = waterSwitchDryBulb(e, rh, -5.0, jumpBandTop(e) + 1e-3);
        if (switchAt < crossing)
            crossing = switchAt;
    }
    if (!std::isfinite(highestHumidity) || !std::isfinite(crossing) || !searchEndTest(e, wb, highestHumidity, test))
        return hints;
    const double error = 3.0 * vapcore::kHumidityRelativeErrorNearBoiling;
    const auto humidityAt = [&](double t, double& ah) {
        double db = t;
        double r = rh;
        return e.F_DBRH2AH(db, r, ah) >= 0 && std::isfinite(ah) && ah >= 0.0;
    };
    // The search ends above wb only where the crossing lies a last step of
    // the wet-bulb search above wb, and the test asks for its margins on
    // either side: in dry bulb, each gap is first tried at what those come to.
    if (!(perWetBulb > 0.1 && perWetBulb < 10.0))
        perWetBulb = 2.0;
    bool haveStays = false;
    bool haveOvershoots = false;
    const double cleared = 2.5 * test.margin;
    double staysGap = ((wb - test.below) + cleared) * perWetBulb * 1.05 + 1e-12 * (1.0 + std::fabs(crossing));
    double overshootsGap = ((test.above - wb) + cleared) * perWetBulb * 1.05 + 1e-12 * (1.0 + std::fabs(crossing));
    for (int widen = 0; widen < 8 && !(haveStays && haveOvershoots); ++widen) {
        const double ta = crossing - staysGap;
        const double tb = crossing + overshootsGap;
        if (!(ta > lo && tb < hi))
            return hints;
        double ah = 0.0;
        if (!haveStays) {
            if (humidityAt(ta, ah) && searchEndsAtOrBelow(e, test, ah * (1.0 + error), ta, 0.0)) {
                haveStays = true;
                hints.proved.add(lo, ta, TrialOutcome::Stays);
            }
            staysGap *= 1.6;
        }
        if (!haveOvershoots) {
            if (humidityAt(tb, ah) && searchEndsAbove(e, test, ah * (1.0 - error), tb, 0.0)) {
                haveOvershoots = true;
                hints.proved.add(tb, hi, TrialOutcome::Overshoots);
            }
            overshootsGap *= 1.6;
        }
    }
    if (!(haveStays && haveOvershoots))
        hints.proved = {};
    return hints;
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
    // at humidity ah(t).
    const double crossing = dryBulbCrossing(e, rh, wb, lo, hi, top, 1e-6);
    const bool close = std::isfinite(crossing);
    const double guess = close ? crossing : std::fmin(std::fmax(wb, lo), hi);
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
    SearchHints bracket = dryBulbBracket(e, rh, wb);
    if (!bracket.proved.empty())
        return bracket;
    return dryBulbFromWetBulbHints(e, rh, wb);
}
