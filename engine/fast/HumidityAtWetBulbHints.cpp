// The hints of the humidity searches over a wet bulb, at a dry bulb
// (F_DBWB2AH) and at a volume (F_SVWB2AH): every trial of them is a
// wet-bulb search. Each hint carries its proof beside it.
#include "EngineInternal.h"
#include "fast/HintSupport.h"
#include "fast/WetBulbRelation.h"

#include <cmath>
#include <limits>

using vapcore::FaultGuard;
using vapcore::SearchEnd;
using vapcore::SearchHints;
using vapcore::TrialOutcome;
using vapcore::VouchedRange;

// Where a wet-bulb search ends against a wet bulb wb, without running it.
//
// The search (F_DBAH2WB at dry bulb db and humidity x) walks from -270 degC
// by 10 K, refining tenfold while the step exceeds TolFine; its last step h
// is 1.0000000000000005e-8 (lastWetBulbStep). It ends on x' = (y - h), y its
// last trial, which overshot: the relation R(y, x) > db. The exact relation
// rises with the wet bulb on each piece, over ice below 0 degC and over
// water from 0 degC up (see pieceOutOfReach), and falls with the humidity at
// every wet bulb (see humidityAtFixedDryBulbHints); the computed one lies
// within `margin` of it (the bound of wetBulbRounding, with the saturation
// humidity at the highest trial the test relies on, 10 K above max(wb, 0),
// and the humidity's part at the highest humidity over the least divisor).
//
// Ends above wb. Let every trial up to `above` = wb + h + 1e-12 (1 + |wb|)
// stay, the exact relation lying below db - margin there: over ice when
// `above` lies below 0 degC; when it lies at or above 0 degC, over water
// from 0 up to `above` and at -10 degC, the highest of the first trials
// below 0 (-260, ..., -10, all whole numbers, formed exactly), which then
// all stay, so that the trial at 0 degC is reached and stays, and from then
// on every trial value and every withdrawal (x + h) - h, with x >= 0, is at
// least 0: no trial below 0 degC follows. So an overshooting trial y lies
// above `above` (on the same piece the relation there exceeds db - margin;
// on the other, water, y >= 0 > above), and the end (y - h), rounded, is at
// least (above - h), rounded, which is checked to exceed wb. When the search
// succeeds (the caller shows that), its wet bulb exceeds wb. For wb below 0
// degC it ends above wb also when it passes 0 degC: when the relation at
// -10 degC and over water at 0 degC lies below db - margin, the trial at 0
// degC is reached and stays, and the end is at least 0 degC, as above.
//
// Ends at or below wb. Let every trial from `below` = wb - 1e-10 (1 + |wb|)
// up overshoot, the exact relation lying above db + margin there: from
// `below` up on its piece and, when `below` lies below 0 degC, from 0 degC up
// over water too. Every accepted trial lies below `below`; the first trials
// stop at the first whole ten at or above `below`, below max(wb, 0) + 10,
// where the saturation pressure stays under 0.9 of the total: every trial
// succeeds. Each of the ten withdrawals (x + h) - h moves x by at most two
// roundings of numbers below 300 (1.4e-13), so the end stays below `below`
// + 1.4e-12, below wb.
//
// A caller checks these at one humidity and dry bulb with the computed
// relation, by twice the margin: the exact relation then clears db by one
// margin there, and by more at every humidity and dry bulb where the
// difference R - db is further from 0 (lower humidities and dry bulbs for
// "at or below", higher for "above"), so the computed one still clears it.

namespace vapcore::fast::wetbulb {

namespace {

// The wet-bulb search's last step: 10 K refined tenfold while it stays
// above TolFine.
double lastWetBulbStep(const HygrelClass& e)
{
    double h = 10.0;
    while (h * 0.1 > e.TolFine)
        h = h * 0.1;
    return h;
}

// The relation as the engine computes it; false when it fails or is not
// a finite number.
bool relationAt(HygrelClass& e, double wb, double x, double& db)
{
    double t = wb;
    double ah = x;
    return e.F_WBAH2DB(t, ah, db) >= 0 && std::isfinite(db);
}

// The coolest of the first trials below 0 degC that a search passes before
// its trial at 0 degC.
constexpr double kHighestFirstTrialBelowZero = -10.0;

} // namespace

bool searchEndTest(const HygrelClass& e, double wb, double highestHumidity, SearchEndTest& test)
{
    const double lowest = -e.TolCoarse;
    if (!vapcore::hasStandardConstants(e) || !std::isfinite(wb) || !(wb > kWetBulbSearchStart + 20.0) ||
        !(highestHumidity >= lowest && highestHumidity <= 10.0))
        return false;
    const double h = lastWetBulbStep(e);
    test.wb = wb;
    test.above = wb + h + 1e-12 * (1.0 + std::fabs(wb));
    test.below = wb - 1e-10 * (1.0 + std::fabs(wb));
    if (!(test.above - h > wb) || !(test.below < wb))
        return false;
    const double xsCeiling = vapcore::saturationHumidityCeiling(e.PTotal, 100.0, std::fmax(wb, 0.0) + 10.0);
    if (!std::isfinite(xsCeiling))
        return false;
    // The rounding of wetBulbRounding (proved in WetBulbHints.cpp): its fixed
    // part grows with the humidity, at the least divisor; its part per unit
    // of the saturation humidity comes from that humidity's relative error,
    // which is kHumidityRelativeError while the saturation pressure stays at
    // most half the total (the humidity at most the molar-mass ratio).
    const double largest = std::fmax(highestHumidity, -lowest);
    const double leastDivisor = e.CpVapour * lowest + e.CpAir;
    const double widestDivisor = (e.CpVapour * largest + e.CpAir) / leastDivisor;
    const double ratio = e.MolarMassWater / e.MolarMassAir;
    const double humidityError = (xsCeiling <= ratio * (1.0 - 1e-9)) ? vapcore::kHumidityRelativeError
                                                                     : vapcore::kHumidityRelativeErrorNearBoiling;
    const double widest = 270.0;
    const double terms = iceLatent(e) + e.CWater * widest + widest * e.CpVapour;
    const double perHumidity = 2.0 * (humidityError + 16.0 * kEpsilon) * terms / leastDivisor;
    test.margin = wetBulbRounding(e, largest).fixed * widestDivisor + perHumidity * xsCeiling;
    return std::isfinite(test.margin) && test.margin > 0.0;
}

bool searchEndsAtOrBelow(HygrelClass& e, const SearchEndTest& test, double x, double db, double slack)
{
    const double clear = 2.0 * test.margin + slack;
    double r = 0.0;
    if (!std::isfinite(db) || !relationAt(e, test.below, x, r) || !(r - clear > db))
        return false;
    if (vapcore::overWater(test.below))
        return true;
    return relationAt(e, 0.0, x, r) && r - clear > db;
}

bool searchEndsAbove(HygrelClass& e, const SearchEndTest& test, double x, double db, double slack)
{
    const double clear = 2.0 * test.margin + slack;
    double r = 0.0;
    if (!std::isfinite(db))
        return false;
    const bool staysUpToAbove = relationAt(e, test.above, x, r) && r + clear < db;
    if (staysUpToAbove && !vapcore::overWater(test.above))
        return true;
    // From 0 degC up, or below it over water: the search passes 0 degC and
    // ends there or above, above every wet bulb below 0 degC.
    const bool passesZero = relationAt(e, kHighestFirstTrialBelowZero, x, r) && r + clear < db;
    if (!passesZero)
        return false;
    if (vapcore::overWater(test.above))
        return staysUpToAbove;
    return relationAt(e, 0.0, x, r) && r + clear < db;
}

double humidityAtWetBulb(const HygrelClass& e, double wb, double db, double top)
{
    double xs = 0.0, c = 0.0, latent = 0.0;
    if (!wetBulbTerms(e, wb, top, xs, c, latent))
        return NAN;
    const double divisor = db * e.CpVapour + (latent - c * wb);
    if (!(divisor > 0.0))
        return NAN;
    return ((latent - c * wb) * xs + (e.CpVapour * xs + e.CpAir) * wb - db * e.CpAir) / divisor;
}

} // namespace vapcore::fast::wetbulb

namespace {

using namespace vapcore::fast::wetbulb;

// Below any dry bulb the wet-bulb relation gives at the first trials of a
// wet-bulb search (t from -270 to -260 degC, over ice, where the saturation
// humidity xs is below 1e-100), every such search ends at its start: each
// first trial of a step size overshoots. There, for a humidity x from
// -TolCoarse up, the numerator (677.2 + 0.5 |t|)(xs - x) + (CpVapour xs +
// CpAir) t is at least -812.2 x - 64.81 (and at least -64.81 for x < 0), the
// divisor CpVapour x + CpAir at least 0.2399989, so the dry bulb is at least
// -(812.2 x + 64.81) / (0.441 x + 0.24), which falls with x towards -1841.7,
// and at least -270.1 for x < 0. A humidity search over a dry bulb at or below
// -1850 degC therefore sees -270 degC at every trial up to a humidity of
// 10000 (above which the wet-bulb relation answers without a search): all
// its trials overshoot when the wet bulb lies below that, none otherwise.
constexpr double kBelowFirstWetBulbTrials = -1850.0;
constexpr double kHighestSearchedHumidity = 10000.0;

SearchHints humidityFromWetBulbHints(const HygrelClass& e, double dryBulb, double wetBulb,
                                    double highest = kHighestSearchedHumidity)
{
    SearchHints hints;
    if (!vapcore::hasStandardConstants(e) || std::isnan(wetBulb) || !(dryBulb <= kBelowFirstWetBulbTrials) ||
        !(highest > 0.0))
        return hints;
    const double lowest = -e.TolCoarse;
    hints.proved.add(lowest, highest, (kWetBulbSearchStart > wetBulb) ? TrialOutcome::Overshoots : TrialOutcome::Stays);
    return hints;
}

// The same over a negative volume, for the humidities up to which the dry
// bulb of the volume relation, SV P 10000 / ((x GasConstVapour +
// GasConstAir) MmHgPerAt) - T0, stays below that bound: it rises with x.
SearchHints humidityFromVolumeWetBulbHints(const HygrelClass& e, double sv, double wetBulb)
{
    const double scaled = sv * e.PTotal * 10000.0;
    if (!(std::isfinite(scaled) && scaled < 0.0))
        return {};
    const double margin = kBelowFirstWetBulbTrials - 1.0;
    double highest = (scaled / ((margin + e.T0) * e.MmHgPerAt) - e.GasConstAir) / e.GasConstVapour;
    highest = std::fmin(highest * (1.0 - 1e-9), kHighestSearchedHumidity);
    const double warmest = scaled / ((highest * e.GasConstVapour + e.GasConstAir) * e.MmHgPerAt) - e.T0;
    if (!(warmest < kBelowFirstWetBulbTrials))
        return {};
    return humidityFromWetBulbHints(e, warmest, wetBulb, highest);
}

// A humidity search over a wet bulb whose trials never overshoot takes
// 100000 steps of 0.01 from -TolCoarse: its trials stay below this.
constexpr double kHighestHumidityTrial = 1001.0;

// The formula pieces of the wet-bulb relation in the wet bulb t: over ice
// below 0 degC, over water below 100 degC, the high-temperature saturation
// pressure up to the critical point (where the saturation pressure fails).
constexpr double kWetBulbPieceEnds[] = {0.0, 100.0, 373.946};

// Whether, on the piece of the wet-bulb relation that starts at t (the
// trial or the piece's first temperature), every trial from t on at every
// humidity x in [-TolCoarse, kHighestHumidityTrial] fails or gives a dry
// bulb above `warmest`. On one piece the exact numerator N(t, x) = (L - c t)
// (xs - x) + (CpVapour xs + CpAir) t rises with t: its slope c x + (CpVapour
// - c) xs + CpAir + xs' (L - c t + CpVapour t) is positive, as xs' / xs, the
// slope of the logarithm of the saturation pressure, stays above 0.01 up to
// the critical point; the divisor CpVapour x + CpAir is positive and free
// of t. In x the dry bulb N / (CpVapour x + CpAir) is a ratio of linear
// functions, least at an end of the range. Where the saturation pressure at
// t already exceeds the total pressure, every trial of the piece fails.
bool pieceOutOfReach(HygrelClass& e, double t, double warmest)
{
    double pws = 0.0;
    if (vapcore::saturationPressure(e, t, 0, pws) < 0)
        return false;
    if (pws >= e.PTotal * (1.0 + 1e-9))
        return true;
    if (!(pws < e.PTotal))
        return false;
    const double xs = e.MolarMassWater / e.MolarMassAir * pws / (e.PTotal - pws);
    const vapcore::BulbHeats heats = vapcore::bulbHeats(e, vapcore::overWater(t));
    const double c = heats.specific;
    const double latent = heats.latent;
    for (double x : {-e.TolCoarse, kHighestHumidityTrial}) {
        double wb = t;
        double ah = x;
        double db = 0.0;
        if (e.F_WBAH2DB(wb, ah, db) < 0 || !std::isfinite(db))
            return false;
        const double divisor = e.CpVapour * x + e.CpAir;
        const double terms = (latent + c * std::fabs(t)) * (xs + std::fabs(x)) + (e.CpVapour * xs + e.CpAir) * std::fabs(t);
        const double margin = 1e-8 * terms / divisor + 1e-8 * (1.0 + std::fabs(warmest));
        if (!(db - margin > warmest))
            return false;
    }
    return true;
}

// Whether every coarse trial of a wet-bulb search (-270 + 10 k) from the
// highest one at or below t up fails: its saturation pressure, rising with
// the temperature, reaches the total pressure, or it lies beyond the
// critical point. A wet-bulb search then either overshoots at a lower
// coarse trial and ends more than 10 K below that one, or fails there.
bool coarseTrialsFailFrom(HygrelClass& e, double t)
{
    if (!(t > kWetBulbSearchStart + 10.0 && t < 1e6))
        return false;
    const double highest = kWetBulbSearchStart + 10.0 * std::floor((t - kWetBulbSearchStart) / 10.0);
    double pws = 0.0;
    if (vapcore::saturationPressure(e, highest, 0, pws) < 0)
        return highest >= kWetBulbPieceEnds[2];
    return pws >= e.PTotal * (1.0 + 1e-9);
}

// Every trial of a humidity search over wet bulb `wetBulb` stays or fails
// when no wet-bulb search at a dry bulb up to `warmest` can end above it:
// a wet-bulb search moves only to trials that do not overshoot, so when
// every trial from just below the target up overshoots or fails, its result
// stays below the target or it fails. Either way the humidity search ends
// without a result and leaves the humidity at 0, as its step limit does; so
// the trials are all declared staying and the search walks to that limit.
SearchHints wetBulbOutOfReachHints(HygrelClass& e, double warmest, double wetBulb)
{
    SearchHints hints;
    const bool standard = vapcore::hasStandardConstants(e);
    if (wetBulb == INFINITY || (standard && coarseTrialsFailFrom(e, wetBulb + 10.0))) {
        // No finite wet bulb lies above it, or no wet-bulb search ends at or
        // above it without failing.
        hints.proved.add(-e.TolCoarse, kHighestHumidityTrial, TrialOutcome::Stays);
        return hints;
    }
    const double from = wetBulb - 1e-7 * (1.0 + std::fabs(wetBulb));
    if (!standard || !std::isfinite(warmest) || !std::isfinite(wetBulb) || !(from > kWetBulbSearchStart))
        return hints;
    if (from < kWetBulbPieceEnds[2]) {
        double t = from;
        for (double end : kWetBulbPieceEnds) {
            if (t < end) {
                if (!pieceOutOfReach(e, t, warmest))
                    return hints;
                t = end;
            }
        }
    }
    hints.proved.add(-e.TolCoarse, kHighestHumidityTrial, TrialOutcome::Stays);
    return hints;
}

// The highest dry bulb the volume relation gives over the humidity search's
// trials (it is monotone in the humidity), or NaN.
double warmestOverVolume(HygrelClass& e, double sv)
{
    double warmest = -INFINITY;
    for (double x : {-e.TolCoarse, kHighestHumidityTrial}) {
        double v = sv;
        double ah = x;
        double db = 0.0;
        if (e.F_SVAH2DB(v, ah, db) < 0 || !std::isfinite(db))
            return NAN;
        warmest = std::fmax(warmest, db);
    }
    return warmest + 1e-9 * (1.0 + std::fabs(warmest));
}

// Halves [good, bad] sixty times, keeping `holds` true at good and false
// at bad; returns good.
template <class Holds>
double bisect(double good, double bad, Holds holds)
{
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (good + bad);
        (holds(mid) ? good : bad) = mid;
    }
    return good;
}

// The highest humidity from lo up to hi where `holds` is true, when it is
// true up to some humidity and false beyond (to the precision of sixty
// halvings); NaN when it does not hold at lo.
template <class Holds>
double highestHolding(double lo, double hi, Holds holds)
{
    if (holds(hi))
        return hi;
    if (!holds(lo))
        return NAN;
    return bisect(lo, hi, holds);
}

// The lowest humidity from lo up to hi where `holds` is true, when it is
// false up to some humidity and true beyond; NaN when it does not hold at hi.
template <class Holds>
double lowestHolding(double lo, double hi, Holds holds)
{
    if (holds(lo))
        return lo;
    if (!holds(hi))
        return NAN;
    return bisect(hi, lo, holds);
}

// The highest coarse trial of a wet-bulb search (90 degC downwards in 10 K
// steps) whose saturation humidity is finite, with that humidity and the
// specific heat and latent heat of the phase there; top is NaN when no
// coarse trial has one.
struct CoarseTop {
    double top = NAN;
    double xsTop = NAN;
    double c = 0.0;
    double latent = 0.0;
};

CoarseTop highestCoarseWetBulbTrial(const HygrelClass& e)
{
    CoarseTop coarse;
    for (double t = 90.0; t > kWetBulbSearchStart; t -= 10.0) {
        const double xs = vapcore::saturationHumidityCeiling(e.PTotal, 100.0, t);
        if (std::isfinite(xs)) {
            coarse.top = t;
            coarse.xsTop = xs;
            break;
        }
    }
    if (!std::isfinite(coarse.top))
        return coarse;
    const vapcore::BulbHeats heats = vapcore::bulbHeats(e, vapcore::overWater(coarse.top));
    coarse.c = heats.specific;
    coarse.latent = heats.latent;
    return coarse;
}

// The humidities [lo, hi] over which every wet-bulb search at a dry bulb
// from dbLow to dbHigh succeeds and the wet bulb it finds follows the exact
// relation closely. The search's coarse trials are -270 + 10 k; below
// `top`, the highest of them at most 90 degC where the saturation pressure
// stays under 0.9 of the total, every trial succeeds (the humidity of
// saturation exists and stays below about 5.6). Where the trial at `top`
// overshoots, the search never goes beyond it, so it succeeds without a
// fault: the dry bulb at `top`, falling with x, must exceed dbHigh up to
// hi. The exact crossing T(x) of the wet-bulb relation's dry bulb with the
// search's dry bulb rises with t on each formula piece, with the
// numerator's slope at least CpAir + c x (see pieceOutOfReach); at 0 degC
// it jumps upwards once x reaches the saturation humidity over ice there,
// so, unless the dry bulbs lie away from that jump, the trials below that
// humidity are left to exact evaluation. The search ends on its grid below
// the crossing, within a final step of 1e-8, and the rounding of the
// numerator (the saturation humidity's relative error of 5e-11 at most
// 5.6, times at most 812) over that slope moves the crossing by less than
// 1e-6: the computed wet bulb stays within 1e-5 of T(x).
struct VouchedHumidities {
    bool known = false;
    double lo = 0.0;
    double hi = 0.0;
    bool inBand = false; // lo was raised to the saturation humidity over ice at 0 degC
};

VouchedHumidities vouchedHumidities(HygrelClass& e, const CoarseTop& coarse, double dbLow, double dbHigh)
{
    VouchedHumidities range;
    const double top = coarse.top;
    const double xsTop = coarse.xsTop;
    const bool water = vapcore::overWater(top);
    const double c = coarse.c;
    const double latent = coarse.latent;
    const bool awayFromJump = dbLow > jumpBandTop(e) + 1e-3 || dbHigh < -1e-3;
    const double lo = (water && !awayFromJump) ? std::fmax(-e.TolCoarse, iceHumidityAtZero(e)) : -e.TolCoarse;
    // The humidity at which the dry bulb at `top` falls to dbHigh, a little
    // inside; checked by evaluation below.
    const double numeratorAtZero = (latent - c * top) * xsTop + (e.CpVapour * xsTop + e.CpAir) * top;
    const double slopeDivisor = dbHigh * e.CpVapour + (latent - c * top);
    double hi = kHighestHumidityTrial;
    if (slopeDivisor > 0.0) {
        const double crossing = (numeratorAtZero - dbHigh * e.CpAir) / slopeDivisor;
        hi = std::fmin(hi, crossing - 1e-5 * (1.0 + std::fabs(crossing)));
    }
    if (!(hi > lo))
        return range;
    double t = top;
    double x = hi;
    double dbAtTop = 0.0;
    if (e.F_WBAH2DB(t, x, dbAtTop) < 0 || !std::isfinite(dbAtTop))
        return range;
    const double terms =
        (latent + c * std::fabs(top)) * (xsTop + std::fabs(hi)) + (e.CpVapour * xsTop + e.CpAir) * std::fabs(top);
    const double margin = 1e-8 * terms / (e.CpVapour * lo + e.CpAir) + 1e-8 * (1.0 + std::fabs(dbHigh));
    if (!(dbAtTop - margin > dbHigh))
        return range;
    range.known = true;
    range.lo = lo;
    range.hi = hi;
    range.inBand = water && !awayFromJump;
    return range;
}

// The vouched range of a humidity search whose wet-bulb searches find a wet bulb
// rising with the humidity, over [lo, hi], from the first guess `guess`
// (close to the crossing when `close`), put into `hints`.
void vouchRisingWetBulb(SearchHints& hints, double wb, double lo, double hi, double guess, bool close)
{
    VouchedRange& range = vapcore::vouchRising(hints, wb, lo, hi);
    range.error.absolute = 1e-5;
    vapcore::CrossingGuesses& guesses = range.guesses;
    guesses.first = std::fmin(std::fmax(guess, lo), hi);
    guesses.second = std::fmin(std::fmax(guesses.first + 1e-4, lo), hi);
    if (guesses.second == guesses.first)
        guesses.second = std::fmax(guesses.first - 1e-4, lo);
    guesses.halfWidth = 1e-7;
    guesses.firstIsClose = close && guess >= lo && guess <= hi;
}

// Within the band of the jump at 0 degC, below the saturation humidity over
// ice there, a wet-bulb search at dry bulb db = dryBulbAt(x) takes its
// trials over ice up to -10 degC, then the trial at 0 degC. Where the
// relation over water there lies above db (humidities below x_s, as it
// falls with x faster than db, which is fixed or falls slower), that
// trial overshoots, and the search ends over ice: at the crossing over ice,
// or on the last trial below 0 degC when there is none; either rises with x
// and stays below 0 degC. Above x_s it stays, and the search ends over
// water, at the crossing there, from 0 degC up, rising with x. So the wet
// bulb found rises with x on either side of x_s, and jumps upwards there.
// Only trials next to x_s, where the rounding of the relation decides the
// trial at 0 degC, are left to exact evaluation: below x_s when the target
// lies below 0 degC, above it (the trials below x_s then staying) when it
// lies above. The range is narrowed, and the staying trials set, only when
// the split is shown (true).
template <class DryBulbAt>
bool splitAtWaterSwitch(HygrelClass& e, const CoarseTop& coarse, DryBulbAt dryBulbAt, double wb,
                        VouchedHumidities& range, vapcore::ProvedIntervals& stays)
{
    const double apart = 1e-5;
    if (!(std::fabs(wb) > apart))
        return false;
    double xs0 = 0.0, c = 0.0, latent = 0.0;
    if (!wetBulbTerms(e, 0.0, coarse.top, xs0, c, latent))
        return false;
    const double lo = -e.TolCoarse;
    const auto waterAbove = [&](double x) {
        double db = 0.0;
        return dryBulbAt(x, db) && latent * (xs0 - x) / (e.CpVapour * x + e.CpAir) > db;
    };
    const double switchAt = highestHolding(lo, range.hi, waterAbove);
    if (std::isnan(switchAt))
        return false;
    const double gap = 1e-6 * (1.0 + std::fabs(switchAt));
    const double below = switchAt - gap;
    const double above = switchAt + gap;
    double dbBelow = 0.0;
    double dbAbove = 0.0;
    if (!(below > lo) || !dryBulbAt(below, dbBelow) || !dryBulbAt(above, dbAbove) ||
        !waterAtZeroAbove(e, below, dbBelow, 4.0) || !waterAtZeroBelow(e, above, dbAbove, 4.0))
        return false;
    VouchedHumidities split = range;
    if (!vapcore::overWater(wb)) {
        split.lo = lo;
        split.hi = std::fmin(range.hi, below);
    } else {
        split.lo = above;
    }
    if (!(split.lo < split.hi))
        return false;
    range = split;
    if (vapcore::overWater(wb))
        stays.add(lo, below, TrialOutcome::Stays);
    return true;
}

// The wet bulb that a wet-bulb search finds at dry bulb db, as a function of
// the humidity x of a humidity search, over the humidities vouched for
// above. T(x) rises with x: the wet-bulb relation's dry bulb falls with x
// at every t (its slope in x is -(CpVapour xs + CpAir)(L - (c - CpVapour)
// t) / (CpVapour x + CpAir)^2) and rises with t.
SearchHints humidityAtFixedDryBulbHints(HygrelClass& e, double db, double wb)
{
    if (!vapcore::hasStandardConstants(e) || !std::isfinite(db) || !std::isfinite(wb))
        return {};
    const CoarseTop coarse = highestCoarseWetBulbTrial(e);
    if (!std::isfinite(coarse.top))
        return {};
    VouchedHumidities range = vouchedHumidities(e, coarse, db, db);
    if (!range.known)
        return {};
    vapcore::ProvedIntervals band;
    const auto fixed = [&](double, double& dryBulb) {
        dryBulb = db;
        return true;
    };
    if (range.inBand)
        splitAtWaterSwitch(e, coarse, fixed, wb, range, band);
    // The first guess: the humidity at which the wet-bulb relation at t = wb
    // gives db, when wb lies in the searched range. The wet bulb a search
    // finds there lies within its last step of wb, far closer than the
    // bracket round the crossing.
    double guess = range.lo;
    bool close = false;
    double xs = 0.0, c = 0.0, latent = 0.0;
    if (wetBulbTerms(e, wb, coarse.top, xs, c, latent)) {
        const double n0 = (latent - c * wb) * xs + (e.CpVapour * xs + e.CpAir) * wb;
        const double g = (n0 - db * e.CpAir) / (db * e.CpVapour + (latent - c * wb));
        if (std::isfinite(g)) {
            guess = g;
            close = true;
        }
    }
    SearchHints hints;
    vouchRisingWetBulb(hints, wb, range.lo, range.hi, guess, close);
    hints.proved = band;
    return hints;
}

// The humidity up to which, over a positive volume whose dry bulb at the
// lowest humidity is at most `warmest`, the wet bulb found rises with the
// humidity (see humidityAtPositiveVolumeHints); NaN when none is shown.
double risingWetBulbLimit(const HygrelClass& e, const CoarseTop& coarse, double warmest)
{
    const double lowest = -e.TolCoarse;
    const double leastLatent = std::fmin(e.LatentVap0 - (e.CWater - e.CpVapour) * std::fmax(coarse.top, 0.0),
                                         iceLatent(e));
    const double most = (warmest + e.T0) * e.GasConstVapour / (lowest * e.GasConstVapour + e.GasConstAir);
    if (!(leastLatent > 0.0 && most > 0.0))
        return NAN;
    return (std::sqrt(e.CpAir * leastLatent / most) * (1.0 - 1e-6) - e.CpAir) / e.CpVapour;
}

// The same over a positive volume sv: the dry bulb of the volume relation,
// db(x) = SV P 10000 / ((x GasConstVapour + GasConstAir) MmHgPerAt) - T0,
// falls with the humidity x, from db(lo) down, so the wet bulb found rises
// with x only where the wet-bulb relation's dry bulb falls faster: where
// (CpVapour xs + CpAir)(L - (c - CpVapour) t) / (CpVapour x + CpAir)^2
// exceeds (db(x) + T0) GasConstVapour / (x GasConstVapour + GasConstAir),
// the slope of db(x) turned round. With xs at least 0, t at most `top` and
// db(x) at most db(lo), that holds while CpVapour x + CpAir stays below
// the square root of CpAir Lleast / most, Lleast the least of L - (c -
// CpVapour) t over both phases and most the largest right-hand side.
SearchHints humidityAtPositiveVolumeHints(HygrelClass& e, double sv, double wb)
{
    const double scaled = sv * e.PTotal * 10000.0;
    if (!vapcore::hasStandardConstants(e) || !(std::isfinite(scaled) && scaled > 0.0) || !std::isfinite(wb))
        return {};
    const CoarseTop coarse = highestCoarseWetBulbTrial(e);
    if (!std::isfinite(coarse.top))
        return {};
    const auto dryBulbOfVolume = [&](double x) {
        return scaled / ((x * e.GasConstVapour + e.GasConstAir) * e.MmHgPerAt) - e.T0;
    };
    const double lowest = -e.TolCoarse;
    const double warmest = dryBulbOfVolume(lowest) + 1e-9 * (1.0 + std::fabs(dryBulbOfVolume(lowest)));
    if (!std::isfinite(warmest))
        return {};
    const double rising = risingWetBulbLimit(e, coarse, warmest);
    if (std::isnan(rising))
        return {};
    // The dry bulbs reach down to db(hi); the vouched range is then found
    // for the whole band, and narrowed to where the wet bulb rises.
    VouchedHumidities range = vouchedHumidities(e, coarse, dryBulbOfVolume(std::fmin(kHighestHumidityTrial, rising)), warmest);
    if (!range.known)
        return {};
    range.hi = std::fmin(range.hi, rising);
    if (!(range.hi > range.lo))
        return {};
    // In the band of the jump at 0 degC, the relation over water at 0 degC
    // falls with x faster than db(x) while the wet bulb found rises, so the
    // split holds as over a fixed dry bulb.
    vapcore::ProvedIntervals band;
    const auto overVolume = [&](double x, double& dryBulb) {
        dryBulb = dryBulbOfVolume(x);
        return std::isfinite(dryBulb);
    };
    if (range.inBand)
        splitAtWaterSwitch(e, coarse, overVolume, wb, range, band);
    // The first guess: where the wet-bulb relation at t = wb meets db(x);
    // the two differ in sign on either side of the crossing.
    double guess = range.lo;
    bool close = false;
    double xs = 0.0, c = 0.0, latent = 0.0;
    if (wetBulbTerms(e, wb, coarse.top, xs, c, latent)) {
        const auto apart = [&](double h) {
            return ((latent - c * wb) * (xs - h) + (e.CpVapour * xs + e.CpAir) * wb) / (e.CpVapour * h + e.CpAir) -
                   dryBulbOfVolume(h);
        };
        if (apart(range.lo) > 0.0 && apart(range.hi) < 0.0) {
            guess = highestHolding(range.lo, range.hi, [&](double h) { return apart(h) > 0.0; });
            close = true;
        }
    }
    SearchHints hints;
    vouchRisingWetBulb(hints, wb, range.lo, range.hi, guess, close);
    hints.proved = band;
    return hints;
}

// The same over a negative volume: the dry bulb of the volume relation,
// db(x) = SV P 10000 / ((x GasConstVapour + GasConstAir) MmHgPerAt) - T0,
// then rises with the humidity x, below -273 degC, far from the jump at 0
// degC; a higher dry bulb raises the wet bulb too, so the wet bulb found
// still rises with x. Every trial of the wet-bulb search succeeds up to
// the humidity hi where the wet-bulb relation's dry bulb at `top` (falling
// with x) still exceeds db(hi) (rising). The rounding of db(x), a few units
// in its last place, moves the wet bulb by no more than that (the
// relation's slope in t is at least about one), far inside 1e-5 where the
// crossing can lie (|db| below 12000 there).
SearchHints humidityAtNegativeVolumeHints(HygrelClass& e, double sv, double wb)
{
    SearchHints hints;
    const double scaled = sv * e.PTotal * 10000.0;
    if (!vapcore::hasStandardConstants(e) || !(std::isfinite(scaled) && scaled < 0.0) || !std::isfinite(wb))
        return hints;
    const CoarseTop coarse = highestCoarseWetBulbTrial(e);
    if (!std::isfinite(coarse.top))
        return hints;
    const double top = coarse.top;
    const double xsTop = coarse.xsTop;
    const double c = coarse.c;
    const double latent = coarse.latent;
    const double lo = -e.TolCoarse;
    const auto dryBulbOfVolume = [&](double x) {
        return scaled / ((x * e.GasConstVapour + e.GasConstAir) * e.MmHgPerAt) - e.T0;
    };
    const auto dryBulbAtTop = [&](double x) {
        return ((latent - c * top) * (xsTop - x) + (e.CpVapour * xsTop + e.CpAir) * top) / (e.CpVapour * x + e.CpAir);
    };
    const double terms = (latent + c * std::fabs(top)) * (xsTop + kHighestHumidityTrial) +
                         (e.CpVapour * xsTop + e.CpAir) * std::fabs(top);
    const double margin = 1e-8 * terms / (e.CpVapour * lo + e.CpAir) + 1e-8;
    const auto clearAbove = [&](double x, double atTop, double times) {
        const double v = dryBulbOfVolume(x);
        return std::isfinite(v) && atTop - times * margin > v + 1e-9 * (1.0 + std::fabs(v));
    };
    // The highest humidity where the dry bulb at `top` clears db(x) by
    // twice the margin (the difference falls with x, so a bisection finds
    // it); the evaluation below asks for the margin once.
    const double hi =
        highestHolding(lo, kHighestHumidityTrial, [&](double x) { return clearAbove(x, dryBulbAtTop(x), 2.0); });
    if (std::isnan(hi) || !(hi > lo))
        return hints;
    double t = top;
    double x = hi;
    double atTop = 0.0;
    if (e.F_WBAH2DB(t, x, atTop) < 0 || !std::isfinite(atTop) || !clearAbove(hi, atTop, 1.0))
        return hints;
    // The first guess: where the wet-bulb relation at t = wb meets db(x);
    // from `top` up, every vouched trial stays, as the highest one shows.
    double guess = (wb >= top) ? hi : lo;
    bool close = false;
    double xs = 0.0, cw = 0.0, lw = 0.0;
    if (wetBulbTerms(e, wb, top, xs, cw, lw)) {
        const auto apart = [&](double h) {
            return ((lw - cw * wb) * (xs - h) + (e.CpVapour * xs + e.CpAir) * wb) / (e.CpVapour * h + e.CpAir) -
                   dryBulbOfVolume(h);
        };
        double below = lo;
        double above = hi;
        if (apart(below) > 0.0 && apart(above) < 0.0) {
            for (int i = 0; i < 60; ++i) {
                const double mid = 0.5 * (below + above);
                (apart(mid) > 0.0 ? below : above) = mid;
            }
            guess = below;
            close = true;
        }
    }
    VouchedRange& range = vapcore::vouchRising(hints, wb, lo, hi);
    range.error.absolute = 1e-5;
    vapcore::CrossingGuesses& guesses = range.guesses;
    guesses.first = std::fmin(std::fmax(guess, lo), hi);
    // The second guess below the first: just above the guess the wet bulb
    // found may stay on one value, just below 0 degC, over a run of humidities.
    guesses.second = std::fmin(std::fmax(guesses.first - 1e-4, lo), hi);
    if (guesses.second == guesses.first)
        guesses.second = std::fmin(guesses.first + 1e-4, hi);
    guesses.halfWidth = 1e-7;
    guesses.firstIsClose = close;
    return hints;
}

// Whether the wet-bulb relation over ice gives a dry bulb below db by
// `times` its rounding margin at every wet bulb below 0 degC and humidity
// x. It rises with the wet bulb over ice (see pieceOutOfReach), so its
// value at the smallest negative wet bulb, whose temperature in kelvin
// rounds to that of 0 degC, bounds every other.
bool iceBelowZeroBelow(HygrelClass& e, double x, double db, double times)
{
    double wb = -std::numeric_limits<double>::denorm_min();
    double ah = x;
    double justBelowZero = 0.0;
    if (!std::isfinite(db) || e.F_WBAH2DB(wb, ah, justBelowZero) < 0 || !std::isfinite(justBelowZero))
        return false;
    return justBelowZero + times * marginAtZero(e, x, db) < db;
}

// Whether the wet-bulb relation over ice gives a dry bulb above db by
// `times` its rounding margin at every wet bulb from wb (below 0 degC) up to
// 0 degC and humidity x; it rises with the wet bulb there.
bool iceFromAbove(HygrelClass& e, double wb, double x, double db, double times)
{
    double t = wb;
    double ah = x;
    double atWb = 0.0;
    if (!std::isfinite(db) || e.F_WBAH2DB(t, ah, atWb) < 0 || !std::isfinite(atWb))
        return false;
    return atWb - times * marginAtZero(e, x, db) > db;
}

// Where the wet-bulb relation over water at 0 degC lies above the dry bulb,
// every wet-bulb search ends below 0 degC: its trials over ice all succeed
// (see humidityFromWetBulbHints), and its first trial from 0 degC up
// overshoots, as the relation rises with t over water (see pieceOutOfReach),
// so the search never goes beyond it. Every trial from 0 degC up that such a
// search visits lies below 1 degC, where the saturation pressure stays below
// 4.93 mmHg: above that total pressure the relation succeeds there. A
// humidity search over a wet bulb of at least 0 degC sees every such trial
// stay. Over a wet bulb wb below 0 degC, but not below the wet-bulb
// search's start, the trials stay too where the relation over ice lies above
// the dry bulb from wb up: the wet-bulb search then ends at or below wb.
//
// Where, instead, the relation over ice lies below the dry bulb, every
// trial below 0 degC stays: the wet-bulb search then visits the same trials
// whatever the humidity, and ends on the same wet bulb, the last trial
// below 0 degC of that walk. A humidity search over a wet bulb at or above
// that one sees every such trial stay.
//
// The dry bulb of the humidity search's trials is fixed or, over a negative
// volume, rises with the humidity x. The relation at a wet bulb t near 0
// degC over either phase, ((L - c t) (xs - x) + (CpVapour xs + CpAir) t) /
// (CpVapour x + CpAir), falls with x: its slope in x is -(CpVapour xs +
// CpAir) (L - (c - CpVapour) t) / (CpVapour x + CpAir)^2. So each
// condition holds from the lowest trial up to a humidity, or from a
// humidity up, found by bisection: the exact values away from the boundary
// are further apart than at it, and the margin, asked for there, covers the
// rounding of both relations at both humidities.
//
// A wet bulb below 0 degC down to -1e-30 counts as 0 degC here: every trial
// of a wet-bulb search (from -270 degC by steps of at least TolFine, 1e-8)
// is a multiple of the spacing of the doubles at its smallest step, about
// 1e-24, as are their sums and differences, so a trial below 0 degC lies at
// or below minus that spacing.
//
// The bisections cost about a hundred relation calls, so they are made only
// where the trials they settle may be many: over a wet bulb near 0 degC,
// whose wet-bulb searches end close to it over long runs of humidities, and
// over dry bulbs so cold that the wet bulb found rises only slowly with the
// humidity.
constexpr double kBelowEveryWetBulbTrialUnderZero = -1e-30;
constexpr double kLowestWetBulbNearZero = -0.1;
constexpr double kColdDryBulb = -1300.0;
constexpr double kLowestPressureForTrialsFromZero = 4.93;

// The wet bulb a wet-bulb search ends on when every trial below 0 degC
// stays and every other overshoots; NaN if the walk does not end.
double lastTrialBelowZero(const HygrelClass& e)
{
    FaultGuard guard;
    const auto itself = [](double x, double& value) {
        value = x;
        return 1;
    };
    const auto fromZero = [&](double value) { return guard.greaterEqual(value, 0.0); };
    const auto walk = vapcore::literalWalk(guard, kWetBulbSearchStart, 10.0, e.TolFine, itself, fromZero);
    return walk.end == SearchEnd::Found ? walk.x : NAN;
}

// The humidity trials of a humidity search over wet bulb `wetBulb` that
// surely stay for the reasons above: [staysFrom, staysTo] from the lowest
// trial up, and [alsoStaysFrom, alsoStaysTo] where every wet-bulb search
// ends on the same wet bulb (each empty unless set). `dryBulbAt(x, db)`
// gives the dry bulb of the wet-bulb search at humidity x.
template <class DryBulbAt>
vapcore::ProvedIntervals staysBelowZero(HygrelClass& e, DryBulbAt dryBulbAt, double wetBulb)
{
    vapcore::ProvedIntervals stays;
    const double lo = -e.TolCoarse;
    double coldest = 0.0;
    if (std::isnan(wetBulb) || !dryBulbAt(lo, coldest) || !std::isfinite(coldest))
        return stays;
    // Above the band of the jump at 0 degC the relation over water at 0 degC
    // lies below every dry bulb.
    if (!(wetBulb >= kLowestWetBulbNearZero || coldest < kColdDryBulb) || !vapcore::hasStandardConstants(e) ||
        !(e.PTotal > kLowestPressureForTrialsFromZero) || coldest > jumpBandTop(e))
        return stays;
    const double factor = 4.0;
    const auto waterClear = [&](double x) {
        double db = 0.0;
        return dryBulbAt(x, db) && waterAtZeroAbove(e, x, db, factor);
    };
    const double to = highestHolding(lo, kHighestHumidityTrial, waterClear);
    if (std::isnan(to) || !waterClear(lo))
        return stays;
    if (wetBulb >= kBelowEveryWetBulbTrialUnderZero) {
        stays.add(lo, to, TrialOutcome::Stays);
        return stays;
    }
    // A wet-bulb search none of whose trials stays ends at its start.
    if (wetBulb >= kWetBulbSearchStart) {
        const auto iceAbove = [&](double x) {
            double db = 0.0;
            return dryBulbAt(x, db) && iceFromAbove(e, wetBulb, x, db, factor);
        };
        const double aboveTo = highestHolding(lo, to, iceAbove);
        if (!std::isnan(aboveTo) && iceAbove(lo)) {
            stays.add(lo, aboveTo, TrialOutcome::Stays);
        }
    }
    // The walk is the same for every engine with the standard constants.
    static const double settled = lastTrialBelowZero(e);
    if (!(settled <= wetBulb))
        return stays;
    const auto iceBelow = [&](double x) {
        double db = 0.0;
        return dryBulbAt(x, db) && iceBelowZeroBelow(e, x, db, factor);
    };
    const double belowFrom = lowestHolding(lo, to, iceBelow);
    if (!std::isnan(belowFrom) && iceBelow(to)) {
        stays.add(belowFrom, to, TrialOutcome::Stays);
    }
    return stays;
}

vapcore::ProvedIntervals staysBelowZeroOverVolume(HygrelClass& e, double sv, double wetBulb)
{
    const double scaled = sv * e.PTotal * 10000.0;
    if (!(std::isfinite(scaled) && scaled < 0.0))
        return {};
    const auto overVolume = [&](double x, double& db) {
        double v = sv;
        double ah = x;
        return e.F_SVAH2DB(v, ah, db) >= 0;
    };
    return staysBelowZero(e, overVolume, wetBulb);
}

vapcore::ProvedIntervals staysBelowZeroAtDryBulb(HygrelClass& e, double dryBulb, double wetBulb)
{
    const auto fixed = [&](double, double& db) {
        db = dryBulb;
        return true;
    };
    return staysBelowZero(e, fixed, wetBulb);
}


// The humidity trials a search end test decides on either side of the
// crossing `crossing`: those up to `from` end at or below the wet bulb (they
// stay), those from `to` up to `hi` above it (they overshoot); the trials
// between, within a few 1e-9 of the crossing, are left to exact
// evaluation. `dryBulbAt(x, db)` gives the trial's dry bulb as the method
// computes it, within `slack` / 2 of the exact one; the relation minus that
// dry bulb must fall with the humidity over [-TolCoarse, hi] (the caller's
// proof). The gap round the crossing widens until both sides are shown;
// false (nothing proved) when they are not.
template <class DryBulbAt>
bool bracketHumidity(HygrelClass& e, const SearchEndTest& test, double crossing, double hi, double slack,
                     DryBulbAt dryBulbAt, vapcore::ProvedIntervals& proved)
{
    const double lo = -e.TolCoarse;
    if (!std::isfinite(crossing))
        return false;
    bool haveStays = false;
    bool haveOvershoots = false;
    double staysTo = lo;
    double overshootsFrom = hi;
    double gap = 1e-9 * (1.0 + std::fabs(crossing));
    for (int widen = 0; widen < 4 && !(haveStays && haveOvershoots); ++widen, gap *= 16.0) {
        const double below = crossing - gap;
        const double above = crossing + gap;
        if (!(below > lo && above < hi))
            return false;
        double db = 0.0;
        if (!haveStays && dryBulbAt(below, db) && searchEndsAtOrBelow(e, test, below, db, slack)) {
            haveStays = true;
            staysTo = below;
        }
        if (!haveOvershoots && dryBulbAt(above, db) && searchEndsAbove(e, test, above, db, slack)) {
            haveOvershoots = true;
            overshootsFrom = above;
        }
    }
    if (!(haveStays && haveOvershoots))
        return false;
    proved.add(lo, staysTo, TrialOutcome::Stays);
    proved.add(overshootsFrom, hi, TrialOutcome::Overshoots);
    return true;
}

// The humidity search at a fixed dry bulb db, decided by the search end
// test on either side of the humidity where the relation at wb gives db. The
// relation falls with the humidity and db is fixed. Up to the highest
// humidity vouched for (vouchedHumidities) every wet-bulb search succeeds:
// its trial at `top` overshoots there, and so at every lower humidity, as
// the relation falls with x, and every trial below `top` succeeds.
SearchHints humidityBracketAtDryBulb(HygrelClass& e, double db, double wb)
{
    SearchHints hints;
    if (!vapcore::hasStandardConstants(e) || !std::isfinite(db) || !std::isfinite(wb))
        return hints;
    const CoarseTop coarse = highestCoarseWetBulbTrial(e);
    if (!std::isfinite(coarse.top))
        return hints;
    const VouchedHumidities range = vouchedHumidities(e, coarse, db, db);
    SearchEndTest test{};
    if (!range.known || !searchEndTest(e, wb, range.hi, test))
        return hints;
    const auto fixed = [db](double, double& dryBulb) {
        dryBulb = db;
        return true;
    };
    // Below 0 degC the search also ends above wb where it passes 0 degC, at
    // humidities above the one where the relation over water at 0 degC
    // meets db: the lower of the two is the crossing.
    double crossing = humidityAtWetBulb(e, wb, db, coarse.top);
    if (!vapcore::overWater(wb))
        crossing = std::fmin(crossing, humidityAtWetBulb(e, 0.0, db, coarse.top));
    if (!bracketHumidity(e, test, crossing, range.hi, 0.0, fixed, hints.proved))
        hints.proved = {};
    return hints;
}


// The humidity at which the relation at wet bulb wb meets the dry bulb of
// the volume relation db(x) = scaled / ((x GasConstVapour + GasConstAir)
// MmHgPerAt) - T0, by Newton's method from the fixed dry bulb db(0); NaN when
// it does not settle. A guess only: the bracket round it is checked.
double humidityAtVolumeCrossing(const HygrelClass& e, double scaled, double wb, double top)
{
    double xs = 0.0, c = 0.0, latent = 0.0;
    if (!wetBulbTerms(e, wb, top, xs, c, latent))
        return NAN;
    const double gas = e.GasConstVapour;
    double x = humidityAtWetBulb(e, wb, scaled / (e.GasConstAir * e.MmHgPerAt) - e.T0, top);
    for (int i = 0; i < 12 && std::isfinite(x); ++i) {
        const double b = e.CpVapour * x + e.CpAir;
        const double gasSum = x * gas + e.GasConstAir;
        const double numerator = (latent - c * wb) * (xs - x) + (e.CpVapour * xs + e.CpAir) * wb;
        const double apart = numerator / b - (scaled / (gasSum * e.MmHgPerAt) - e.T0);
        const double slope =
            (-(latent - c * wb) * b - numerator * e.CpVapour) / (b * b) + scaled * gas / (gasSum * gasSum * e.MmHgPerAt);
        const double step = apart / slope;
        x -= step;
        if (std::fabs(step) < 1e-13 * (1.0 + std::fabs(x)))
            return x;
    }
    return NAN;
}

// The humidity search at a positive volume, decided like the one at a fixed
// dry bulb: the relation minus the dry bulb of the volume falls with the
// humidity up to risingWetBulbLimit (its proof: humidityAtPositiveVolumeHints),
// and every wet-bulb search succeeds up to the humidities vouched for over
// the dry bulbs the volume gives there. The volume's dry bulb, as
// F_SVAH2DB computes it, lies within 1e-9 (1 + |db|) of the exact one.
SearchHints humidityBracketAtPositiveVolume(HygrelClass& e, double sv, double wb)
{
    SearchHints hints;
    const double scaled = sv * e.PTotal * 10000.0;
    if (!vapcore::hasStandardConstants(e) || !(std::isfinite(scaled) && scaled > 0.0) || !std::isfinite(wb))
        return hints;
    const CoarseTop coarse = highestCoarseWetBulbTrial(e);
    if (!std::isfinite(coarse.top))
        return hints;
    const auto dryBulbOfVolume = [&](double x) {
        return scaled / ((x * e.GasConstVapour + e.GasConstAir) * e.MmHgPerAt) - e.T0;
    };
    const double warmestExact = dryBulbOfVolume(-e.TolCoarse);
    const double warmest = warmestExact + 1e-9 * (1.0 + std::fabs(warmestExact));
    const double rising = risingWetBulbLimit(e, coarse, warmest);
    if (!std::isfinite(warmest) || std::isnan(rising))
        return hints;
    const VouchedHumidities range =
        vouchedHumidities(e, coarse, dryBulbOfVolume(std::fmin(kHighestHumidityTrial, rising)), warmest);
    const double hi = std::fmin(range.hi, rising);
    SearchEndTest test{};
    if (!range.known || !searchEndTest(e, wb, hi, test))
        return hints;
    const auto overVolume = [&](double x, double& db) {
        double v = sv;
        double ah = x;
        return e.F_SVAH2DB(v, ah, db) >= 0 && std::isfinite(db);
    };
    // Over a positive volume the dry bulb lies between -T0 and `warmest`.
    const double slack = 2.0 * 1e-9 * (1.0 + std::fmax(e.T0, std::fabs(warmest)));
    double crossing = humidityAtVolumeCrossing(e, scaled, wb, coarse.top);
    if (!vapcore::overWater(wb))
        crossing = std::fmin(crossing, humidityAtVolumeCrossing(e, scaled, 0.0, coarse.top));
    if (!bracketHumidity(e, test, crossing, hi, slack, overVolume, hints.proved))
        hints.proved = {};
    return hints;
}

// What a humidity search over volume sv and a wet bulb knows of its trials:
// those the cold dry bulbs settle, and the monotone rest; or every trial,
// when no wet-bulb search at those dry bulbs reaches the wet bulb.
SearchHints volumeWetBulbHints(HygrelClass& e, double sv, double target)
{
    // Over a positive volume no trial is cold; a crossing found among the
    // vouched humidities shows the wet bulb within reach.
    SearchHints hints =
        (sv > 0.0) ? humidityAtPositiveVolumeHints(e, sv, target) : humidityAtNegativeVolumeHints(e, sv, target);
    if (sv > 0.0 && hints.vouched && hints.vouched->guesses.firstIsClose)
        return hints;
    // A wet bulb out of reach settles every trial, the cold ones included
    // (these may end below the highest humidity trial).
    SearchHints unreachable = wetBulbOutOfReachHints(e, warmestOverVolume(e, sv), target);
    if (!unreachable.proved.empty())
        return unreachable;
    // The trials the cold dry bulbs settle take the place of the others.
    hints.proved = humidityFromVolumeWetBulbHints(e, sv, target).proved;
    return hints;
}

} // namespace

namespace vapcore::fast {

SearchHints humidityAtDryBulbSearchHints(HygrelClass& e, double db, double wb)
{
    SearchHints cold = humidityFromWetBulbHints(e, db, wb);
    if (!cold.proved.empty())
        return cold;
    SearchHints bracket = humidityBracketAtDryBulb(e, db, wb);
    if (!bracket.proved.empty())
        return bracket;
    SearchHints unreachable = wetBulbOutOfReachHints(e, db, wb);
    if (!unreachable.proved.empty())
        return unreachable;
    SearchHints hints = humidityAtFixedDryBulbHints(e, db, wb);
    hints.proved.add(staysBelowZeroAtDryBulb(e, db, wb));
    return hints;
}

bool wetBulbFoundAtDryBulb(HygrelClass& e, double db, double x, double wb, double& low, double& high)
{
    return wetbulb::wetBulbFoundBounds(e, db, x, wb, low, high);
}

SearchHints humidityAtVolumeWetBulbSearchHints(HygrelClass& e, double sv, double wb)
{
    SearchHints bracket = humidityBracketAtPositiveVolume(e, sv, wb);
    if (!bracket.proved.empty())
        return bracket;
    SearchHints hints = volumeWetBulbHints(e, sv, wb);
    hints.proved.add(staysBelowZeroOverVolume(e, sv, wb));
    return hints;
}

bool wetBulbFoundAtVolume(HygrelClass& e, double sv, double x, double wb, double& low, double& high)
{
    double volume = sv;
    double ah = x;
    double db = 0.0;
    return e.F_SVAH2DB(volume, ah, db) >= 0 && wetbulb::wetBulbFoundBounds(e, db, x, wb, low, high);
}

} // namespace vapcore::fast
