// The hints of the wet-bulb search (F_DBAH2WB), and what the hints of the
// searches over a wet bulb share about the wet-bulb relation
// (WetBulbRelation.h). Each hint carries its proof beside it.
#include "EngineInternal.h"
#include "fast/HintSupport.h"
#include "fast/WetBulbRelation.h"

#include <cmath>
#include <limits>

using vapcore::SearchHints;
using vapcore::TrialOutcome;
using vapcore::VouchedRange;

namespace vapcore::fast::wetbulb {

// The latent heat over ice, the largest of the two phases.
double iceLatent(const HygrelClass& e)
{
    return vapcore::bulbHeats(e, false).latent;
}

namespace {

// One Halley step on the relation's numerator N(t) - target at wet bulb t,
// from the saturation pressure pw (mmHg) there and the slope and curvature
// per kelvin of its logarithm; NaN when pw reaches the total pressure. With
// k = c - CpVapour, N' = -c (xs - ah) + (L - k t) xs' + CpVapour xs + CpAir
// and N'' = -2 k xs' + (L - k t) xs''. The saturation humidity xs = r pw /
// (P - pw) has xs' = r P pw' / (P - pw)^2 and xs'' = r P (pw'' (P - pw) +
// 2 pw'^2) / (P - pw)^3, where pw' = pw s and pw'' = pw (s^2 + s'), s the
// slope of the logarithm of the saturation pressure.
double halleyStep(const HygrelClass& e, double ah, double target, double t, double pw, double slope, double curvature)
{
    const double ratio = e.MolarMassWater / e.MolarMassAir;
    const double rest = e.PTotal - pw;
    if (!(rest > 0.0))
        return NAN;
    const double pw1 = pw * slope;
    const double pw2 = pw * (slope * slope + curvature);
    const double xs = ratio * pw / rest;
    const double xs1 = ratio * e.PTotal * pw1 / (rest * rest);
    const double xs2 = ratio * e.PTotal * (pw2 * rest + 2.0 * pw1 * pw1) / (rest * rest * rest);
    const vapcore::BulbHeats heats = vapcore::bulbHeats(e, vapcore::overWater(t));
    const double c = heats.specific;
    const double latent = heats.latent;
    const double k = c - e.CpVapour;
    const double f = (latent - c * t) * (xs - ah) + (e.CpVapour * xs + e.CpAir) * t - target;
    const double f1 = -c * (xs - ah) + (latent - k * t) * xs1 + e.CpVapour * xs + e.CpAir;
    const double f2 = -2.0 * k * xs1 + (latent - k * t) * xs2;
    return 2.0 * f * f1 / (2.0 * f1 * f1 - f * f2);
}

} // namespace

// The wet bulb, below 100 degC, at which the wet-bulb relation at humidity
// ah gives dry bulb db, by Halley's method on the relation's numerator N(t)
// (halleyStep) from `start`, with the saturation formula from
// saturationNearWholeDegree (HintSupport.h) where that reaches; NaN when it
// does not settle on one side of 0 degC.
double wetBulbCrossing(const HygrelClass& e, double ah, double db, double start)
{
    const double target = db * (e.CpVapour * ah + e.CpAir);
    double t = vapcore::smallerOf(vapcore::largerOf(start, -260.0), 99.0);
    vapcore::SaturationAlongSteps saturation;
    for (int i = 0; i < 20; ++i) {
        const bool water = vapcore::overWater(t);
        double slope = 0.0;
        double curvature = 0.0;
        // Within 1e-3 K of 0 degC the crossing may sit on the jump of the
        // relation, where the last bits of the steps decide which side a
        // guess settles on; the wet-bulb searches that the searches over a
        // wet bulb run from dry bulbs next to 0 degC over saturated air prove
        // more from the formula taken afresh there.
        double hPa = (std::fabs(t) >= 1e-3) ? vapcore::saturationNearWholeDegree(t, slope, curvature) : NAN;
        if (!(hPa >= 0.0))
            hPa = saturation.hPa(saturation.logHPa(t, slope, curvature));
        const double pw = e.MmHgPerHPa * hPa;
        const double step = halleyStep(e, ah, target, t, pw, slope, curvature);
        t -= step;
        if (!(t > -270.0 && t < 100.0))
            return NAN;
        // Past a step below 1e-4 K the error is far below 1e-9 K; above 200 K,
        // where the error after a step s stays below about 1e-4 s^3, past a
        // step below 1e-2 K it is below 1e-10 K. (A guess is proved before
        // it is used.)
        const double settled = (t > -73.0) ? 1e-2 : 1e-4;
        if (std::fabs(step) < settled)
            return (vapcore::overWater(t) == water) ? t : NAN;
    }
    return NAN;
}

// The dry bulb of the wet-bulb relation, as a function of the wet bulb x at
// humidity ah, rises on each side of 0 degC as long as c * ah + CpAir stays
// positive (c the specific heat of the water on the bulb); at 0 degC it
// jumps upwards when ah is at least the saturation humidity over ice there.
// The rounding error comes mostly from the saturation humidity xs: the
// numerator (latent - c x) (xs - ah) + (CpVapour xs + CpAir) x carries
// (latent + c |x|) times the error of xs.
// That rounding error of the dry bulb, in two parts: one fixed at humidity
// ah, and one per unit of the saturation humidity at the trial.
WetBulbRounding wetBulbRounding(const HygrelClass& e, double ah)
{
    const double b = e.CpVapour * ah + e.CpAir;
    const double widest = 270.0;
    const double span = iceLatent(e) + e.CWater * widest;
    const double perHumidity = vapcore::kHumidityRelativeErrorNearBoiling * (span + widest * e.CpVapour) +
                               16.0 * kEpsilon * (span + widest * e.CpVapour);
    return {2.0 * 16.0 * kEpsilon * (span * std::fabs(ah) + widest * e.CpAir) / b, 2.0 * perHumidity / b};
}

// The rounding margin of the wet-bulb relation at 0 degC and humidity x
// against dry bulb db (the first trial of a wet-bulb search from 0 degC up
// lies below 10 degC, and the latent heat over ice bounds the terms there).
double marginAtZero(const HygrelClass& e, double x, double db)
{
    const double divisor = e.CpVapour * x + e.CpAir;
    const double latent = iceLatent(e);
    return 1e-8 * latent * (1.0 + std::fabs(x)) / divisor + 1e-8 * (1.0 + std::fabs(db));
}

// Whether the wet-bulb relation over water at 0 degC and humidity x gives a
// dry bulb above db by `times` its rounding margin.
bool waterAtZeroAbove(HygrelClass& e, double x, double db, double times)
{
    double wb = 0.0;
    double ah = x;
    double atZero = 0.0;
    if (!std::isfinite(db) || e.F_WBAH2DB(wb, ah, atZero) < 0 || !std::isfinite(atZero))
        return false;
    return atZero - times * marginAtZero(e, x, db) > db;
}

// Whether the wet-bulb relation over water at 0 degC and humidity x gives a
// dry bulb below db by `times` its rounding margin.
bool waterAtZeroBelow(HygrelClass& e, double x, double db, double times)
{
    double wb = 0.0;
    double ah = x;
    double atZero = 0.0;
    if (!std::isfinite(db) || e.F_WBAH2DB(wb, ah, atZero) < 0 || !std::isfinite(atZero))
        return false;
    return atZero + times * marginAtZero(e, x, db) < db;
}

// An upper bound of the saturation humidity over ice at 0 degC.
double iceHumidityAtZero(const HygrelClass& e)
{
    const double ratio = e.MolarMassWater / e.MolarMassAir;
    return ratio * 4.5841 / (e.PTotal - 4.5841) * (1.0 + 1e-9);
}

// Below that humidity the jump of the wet-bulb relation at 0 degC goes
// downwards, from at most this dry bulb (the ice side at 0 degC and the
// lowest humidity) to at least about 0 (the water side, as the saturation
// humidity over water at 0 degC lies just below iceHumidityAtZero). A dry
// bulb outside that band has its crossing away from the jump: over water
// above it, over ice below it, where the relation rises with t.
double jumpBandTop(const HygrelClass& e)
{
    return iceLatent(e) * (iceHumidityAtZero(e) + e.TolCoarse) /
           (e.CpVapour * -e.TolCoarse + e.CpAir) * (1.0 + 1e-6);
}

// The saturation humidity at wet bulb wb and the specific heat and latent
// heat of its phase, when wb lies between the wet-bulb search's start and
// `top`; false otherwise.
bool wetBulbTerms(const HygrelClass& e, double wb, double top, double& xs, double& c, double& latent)
{
    if (!(wb > kWetBulbSearchStart && wb < top))
        return false;
    double pws = 0.0;
    if (vapcore::saturationPressure(e, wb, 0, pws) < 0 || !(pws < e.PTotal))
        return false;
    xs = e.MolarMassWater / e.MolarMassAir * pws / (e.PTotal - pws);
    const vapcore::BulbHeats heats = vapcore::bulbHeats(e, vapcore::overWater(wb));
    c = heats.specific;
    latent = heats.latent;
    return true;
}

// Bounds of the wet bulb a wet-bulb search finds at dry bulb db and humidity
// x, without running it, where the shapes below show it lies within 1e-5
// of the crossing of the exact relation, away from the band of the jump at
// 0 degC: the crossing guessed by wetBulbCrossing from `near`, bracketed by two
// evaluations of the relation either side on one formula piece, whose
// rounding (see the error terms of wetBulbHintsFor) cannot reverse their order
// with db. The relation rises with the wet bulb on the piece (see
// pieceOutOfReach) with a slope of at least CpAir / (CpVapour x + CpAir).
bool wetBulbFoundBounds(HygrelClass& e, double db, double x, double near, double& low, double& high)
{
    const double slack = 1e-5;
    if (!std::isfinite(db) || !(db > jumpBandTop(e) + 1e-3 || db < -1e-3) || !(x >= -e.TolCoarse && x <= 10.0))
        return false;
    const double t = wetBulbCrossing(e, x, db, near);
    if (!std::isfinite(t))
        return false;
    const double xsCeiling = vapcore::saturationHumidityCeiling(e.PTotal, 100.0, t + 1.0);
    if (!std::isfinite(xsCeiling))
        return false;
    const WetBulbRounding rounding = wetBulbRounding(e, x);
    const double error = (rounding.fixed + rounding.perHumidity * xsCeiling) * (1.0 + 1e-6);
    const double eta = 4.0 * error * (e.CpVapour * x + e.CpAir) / e.CpAir + 1e-12 * (1.0 + std::fabs(t));
    double below = t - eta;
    double above = t + eta;
    if (!(eta < 0.1 * slack) || vapcore::overWater(below) != vapcore::overWater(above) ||
        !(below > kWetBulbSearchStart))
        return false;
    double ah = x;
    double atBelow = 0.0;
    double atAbove = 0.0;
    if (e.F_WBAH2DB(below, ah, atBelow) < 0 || e.F_WBAH2DB(above, ah, atAbove) < 0 ||
        !(atBelow + error < db && atAbove - error > db))
        return false;
    low = below - slack;
    high = above + slack;
    return true;
}

} // namespace vapcore::fast::wetbulb

namespace {

using namespace vapcore::fast::wetbulb;

// Round a close guess g (degC) of the wet bulb, on one side of 0 degC inside
// the vouched range. The relation's slope is N' / b with b = CpVapour ah +
// CpAir and, from N = (L - c t)(xs - ah) + (CpVapour xs + CpAir) t,
//   N' = CpAir + c ah + (CpVapour - c) xs + xs' (L - (c - CpVapour) t).
// The last two terms together are not negative: xs' / xs >= (ln pw)' (see
// closeDewPoint) is above 0.03 per kelvin below 100 degC, and L - (c -
// CpVapour) t stays above 540 kcal/kg there (c - CpVapour is 0.559 over
// water, from 0 to 100 degC, and 0.059 over ice, below 0), so xs' (L - (c -
// CpVapour) t) >= 16 xs > (c - CpVapour) xs. Hence the slope is at least
// (CpAir + c min(ah, 0)) / b >= (CpAir + CWater min(ah, 0)) / b, positive
// for every ah the hints take (from -0.2). The rounding there: the terms of
// wetBulbRounding, with the saturation humidity's relative error bounded
// near g by saturationHumidityRelativeError instead of its bound for every
// temperature, times the saturation humidity's ceiling in the window
// (`rounding` is wetBulbRounding(e, ah)).
std::optional<vapcore::CloseCrossing> closeWetBulb(const HygrelClass& e, double ah, double g, const VouchedRange& range,
                                                   const WetBulbRounding& rounding)
{
    const double window = 1e-4;
    if (!(g - window >= range.lo && g + window <= range.hi) || vapcore::overWater(g - window) != vapcore::overWater(g + window))
        return std::nullopt;
    const double relative = vapcore::saturationHumidityRelativeError(e.PTotal, g);
    const double xsCeiling = vapcore::saturationHumidityCeiling(e.PTotal, 100.0, g + window);
    const double b = e.CpVapour * ah + e.CpAir;
    if (!std::isfinite(relative) || !std::isfinite(xsCeiling) || !(b > 0.0))
        return std::nullopt;
    const double widest = 270.0;
    const double terms = iceLatent(e) + e.CWater * widest + widest * e.CpVapour;
    const double perHumidity = 2.0 * (relative + 16.0 * kEpsilon) * terms / b;
    const double slope = (e.CpAir + e.CWater * vapcore::smallerOf(ah, 0.0)) / b * (1.0 - 1e-9);
    if (!(slope > 0.0))
        return std::nullopt;
    vapcore::CloseCrossing close;
    close.slope = slope;
    close.window = window;
    close.error.absolute = (rounding.fixed + perHumidity * xsCeiling) * (1.0 + 1e-6);
    return close;
}

SearchHints wetBulbHintsFor(const HygrelClass& e, double ah, double target)
{
    SearchHints hints;
    if (!vapcore::hasStandardConstants(e) || !(ah >= -0.2 && ah <= 10.0) || !std::isfinite(target))
        return hints;
    const double close = wetBulbCrossing(e, ah, target, target);
    const double reach = 12.0;
    // Trials farther above the guess than twice the reach are evaluated in
    // any case: the range need not go much beyond them.
    const double top = vapcore::pressureShareTemperatureAtLeast(e, 100.0, vapcore::kLargestPressureShare,
                                                                (std::isfinite(close) ? close : target) + 2.0 * reach);
    if (!std::isfinite(top))
        return hints;
    const double b = e.CpVapour * ah + e.CpAir;
    const double lowest = -270.0;
    const WetBulbRounding rounding = wetBulbRounding(e, ah);
    VouchedRange& range = vapcore::vouchRising(hints, target, lowest, top);
    range.reach = reach;
    range.error.absolute = rounding.fixed;
    range.growth = vapcore::HumidityErrorGrowth{rounding.perHumidity, 100.0, e.PTotal};
    vapcore::CrossingGuesses& guesses = range.guesses;
    guesses.firstIsClose = std::isfinite(close);
    guesses.first = vapcore::clampedTo(guesses.firstIsClose ? close : target, lowest, top);
    guesses.second = vapcore::largerOf(guesses.first - 3.0, lowest);
    guesses.halfWidth = 1e-8;

    const double ratio = e.MolarMassWater / e.MolarMassAir;
    const double iceAtZeroMmHg = 4.5841; // above the formula's 4.58403
    const double iceHumidityAtZero = ratio * iceAtZeroMmHg / (e.PTotal - iceAtZeroMmHg) * (1.0 + 1e-9);
    if (ah >= iceHumidityAtZero) {
        if (guesses.firstIsClose)
            range.close = closeWetBulb(e, ah, guesses.first, range, rounding);
        return hints;
    }
    const double iceHighest = iceLatent(e) * (iceHumidityAtZero - ah) / b;
    if (iceHighest * (1.0 + 1e-9) + 1e-6 < target) {
        // The crossing lies over water; every trial over ice stays below.
        range.lo = 0.0;
        hints.proved.add(lowest, -std::numeric_limits<double>::denorm_min(), TrialOutcome::Stays);
        guesses.first = vapcore::largerOf(guesses.first, 0.0);
        guesses.second = vapcore::largerOf(guesses.second, 0.0);
        if (guesses.first == guesses.second)
            guesses.first = guesses.second + 1.0;
    } else {
        range.hi = -std::numeric_limits<double>::denorm_min();
        guesses.first = vapcore::smallerOf(guesses.first, -1.0);
        guesses.second = vapcore::smallerOf(guesses.second, -4.0);
    }
    // A close guess on the side of 0 degC left to the search stays.
    if (guesses.firstIsClose && close >= range.lo && close <= range.hi) {
        guesses.first = close;
        if (guesses.second == guesses.first)
            guesses.second = guesses.first - 1.0;
    } else {
        guesses.firstIsClose = false;
    }
    if (guesses.firstIsClose)
        range.close = closeWetBulb(e, ah, guesses.first, range, rounding);
    return hints;
}

} // namespace

SearchHints vapcore::fast::wetBulbSearchHints(const HygrelClass& e, double ah, double db)
{
    return wetBulbHintsFor(e, ah, db);
}
