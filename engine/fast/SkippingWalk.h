// The stepping search's walk that skips trials whose outcome is proved.
//
// It visits the same trial values as the literal walk, every addition and
// every refinement exactly as written, and evaluates the relation at each
// of them unless a proved interval decides the trial. The proved intervals
// are those the method proved itself, and, where the method vouches for its
// relation over a range (see VouchedRange), the two sides of its crossing:
// the walk finds the crossing, evaluates two points just either side of it,
// and from their values, the relation's monotony and its rounding bound
// knows the outcome of every trial below the lower point and above the
// upper one. Trials between the two points, and trials outside every proved
// interval, are evaluated exactly. See README.md beside this file.
#pragma once

#include "FaultGuard.h"
#include "SearchResult.h"
#include "fast/Hints.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vapcore {

// An upper bound of the humidity of air at rh percent of saturation at any
// temperature up to t degC under total pressure pa mmHg; NaN where unknown.
double saturationHumidityCeiling(double pa, double rh, double t);

namespace fast {

// Upper bound of the exact value at a point whose computed value is v, and
// upper bound of every computed value where the exact value is at most that.
inline double certainlyBelowBound(const RoundingBound& r, double v)
{
    const double e = 1.0 + 1e-6;
    const double exact = v + (r.relative * std::fabs(v) + r.absolute) * e;
    return exact + (r.relative * std::fabs(exact) + r.absolute) * e;
}

inline double certainlyAboveBound(const RoundingBound& r, double v)
{
    const double e = 1.0 + 1e-6;
    const double exact = v - (r.relative * std::fabs(v) + r.absolute) * e;
    return exact - (r.relative * std::fabs(exact) + r.absolute) * e;
}

template <class Trial>
bool evaluateFinite(Trial& trial, double x, double& v)
{
    v = 0.0;
    return trial(x, v) >= 0 && std::isfinite(v);
}

template <class Trial>
double distance(const VouchedRange& r, Trial& trial, double x, bool& ok)
{
    double v;
    ok = evaluateFinite(trial, x, v);
    if (!ok)
        return 0.0;
    if (r.logScale) {
        ok = v > 0.0;
        return ok ? vapcore::logOf(v) - vapcore::logOf(r.target) : 0.0;
    }
    return v - r.target;
}

// The crossing by the secant method, inside [lo, hi]; NaN when the method
// loses its way.
template <class Trial>
double findCrossing(const VouchedRange& r, Trial& trial)
{
    bool ok;
    double x0 = r.guesses.first;
    double x1 = r.guesses.second;
    double d0 = distance(r, trial, x0, ok);
    if (!ok)
        return NAN;
    double d1 = distance(r, trial, x1, ok);
    if (!ok)
        return NAN;
    for (int i = 0; i < 16; ++i) {
        if (d1 == d0)
            return (d1 == 0.0) ? x1 : NAN;
        double x2 = x1 - d1 * (x1 - x0) / (d1 - d0);
        if (!std::isfinite(x2))
            return NAN;
        x2 = smallerOf(largerOf(x2, r.lo), r.hi);
        if (std::fabs(x2 - x1) < 0.25 * r.guesses.halfWidth)
            return x2;
        x0 = x1;
        d0 = d1;
        x1 = x2;
        d1 = distance(r, trial, x1, ok);
        if (!ok)
            return NAN;
    }
    return NAN;
}

// The outcome of trials where the relation lies below the target, and of
// those where it lies above.
inline TrialOutcome outcomeBelow(const VouchedRange& r)
{
    return r.overshootAbove ? TrialOutcome::Stays : TrialOutcome::Overshoots;
}

inline TrialOutcome outcomeAbove(const VouchedRange& r)
{
    return r.overshootAbove ? TrialOutcome::Overshoots : TrialOutcome::Stays;
}

// The two sides of a crossing as far as they are proved: trials in
// [below.from, below.to] give a value below the target, those in
// [above.from, above.to] one above it.
struct CrossingSides {
    bool haveBelow = false;
    bool haveAbove = false;
    double belowFrom = 0.0, belowTo = 0.0;
    double aboveFrom = 0.0, aboveTo = 0.0;

    void addTo(ProvedIntervals& proved, const VouchedRange& r) const
    {
        if (haveBelow)
            proved.add(belowFrom, belowTo, outcomeBelow(r));
        if (haveAbove)
            proved.add(aboveFrom, aboveTo, outcomeAbove(r));
    }
};

// When the guess is an end of the vouched interval, one evaluation there may
// settle every trial: the value at the lowest point already beyond the
// target on the overshoot side, or at the highest point still short of it.
template <class Trial>
bool settledAtAnEnd(const VouchedRange& r, Trial& trial, CrossingSides& sides)
{
    const double end = r.guesses.first;
    if (end != r.lo && end != r.hi)
        return false;
    double v;
    if (!evaluateFinite(trial, end, v))
        return false;
    const bool below = certainlyBelowBound(r.error, v) < r.target;
    const bool above = certainlyAboveBound(r.error, v) > r.target;
    // The end where the values are lowest: lo on a rising relation.
    const bool atLowEnd = (end == r.lo) == r.rising;
    if (atLowEnd && above) {
        sides.haveAbove = true;
        sides.aboveFrom = r.lo;
        sides.aboveTo = r.hi;
        return true;
    }
    if (!atLowEnd && below) {
        sides.haveBelow = true;
        sides.belowFrom = r.lo;
        sides.belowTo = r.hi;
        return true;
    }
    return false;
}

// Bounds of the computed value at x: from the method's `bounds`, which
// knows them without evaluating the relation at x when it returns true, or
// from evaluating it. False when the value is not a finite number.
template <class Trial, class Bounds>
bool valueBounds(Trial& trial, Bounds& bounds, double x, double& low, double& high)
{
    if (bounds(x, low, high))
        return true;
    if (!evaluateFinite(trial, x, low))
        return false;
    high = low;
    return true;
}

// The part of the vouched range a proof round `crossing` may use: up to
// `reach` above the crossing, with the error grown to the humidity there.
struct ProofWindow {
    double lo;
    double hi;
    RoundingBound error;
};

// False when no trial is left or the error cannot be bounded.
inline bool windowNear(const VouchedRange& r, double crossing, ProofWindow& w)
{
    w.lo = r.lo;
    // Both numbers (the crossing is one, the reach may be infinite).
    const double reached = crossing + r.reach;
    w.hi = (reached < r.hi) ? reached : r.hi;
    if (!(w.lo < w.hi))
        return false;
    w.error = r.error;
    if (r.growth && r.growth->perHumidity > 0.0) {
        const double ceiling = saturationHumidityCeiling(r.growth->totalPressure, r.growth->rh, w.hi);
        if (!std::isfinite(ceiling))
            return false;
        w.error.absolute += r.growth->perHumidity * ceiling;
    }
    return true;
}

// Evaluates two points round the crossing, widening the gap up to
// `widenings` times until each point's outcome is certain; keeps whichever
// side could be proved. False when a point could not be evaluated (nothing
// is proved then).
template <class Trial, class Bounds>
bool proveAround(const VouchedRange& r, Trial& trial, Bounds& bounds, double crossing, int widenings,
                 CrossingSides& sides)
{
    ProofWindow win;
    if (!windowNear(r, crossing, win))
        return true;
    double w = r.guesses.halfWidth;
    for (int widen = 0; widen < widenings && !(sides.haveBelow && sides.haveAbove); ++widen, w *= 16.0) {
        const double left = largerOf(crossing - w, win.lo);
        const double right = smallerOf(crossing + w, win.hi);
        double leftLow = 0.0, leftHigh = 0.0, rightLow = 0.0, rightHigh = 0.0;
        const bool leftOk = valueBounds(trial, bounds, left, leftLow, leftHigh);
        const bool rightOk = valueBounds(trial, bounds, right, rightLow, rightHigh);
        if (!leftOk || !rightOk) {
            sides = CrossingSides{};
            return false;
        }
        // On a rising relation the low side lies left, on a falling one right:
        // its computed value is at most vLow, that of the high side at least vHigh.
        const double vLow = r.rising ? leftHigh : rightHigh;
        const double vHigh = r.rising ? rightLow : leftLow;
        if (!sides.haveBelow && certainlyBelowBound(win.error, vLow) < r.target) {
            sides.haveBelow = true;
            sides.belowFrom = r.rising ? win.lo : right;
            sides.belowTo = r.rising ? left : win.hi;
        }
        if (!sides.haveAbove && certainlyAboveBound(win.error, vHigh) > r.target) {
            sides.haveAbove = true;
            sides.aboveFrom = r.rising ? right : win.lo;
            sides.aboveTo = r.rising ? win.hi : left;
        }
    }
    return true;
}

// Where the exact relation is at most `below` (at least `above`), every
// computed value within `bound` of it lies below (above) the target, by a
// margin of the bound at the target: they lie twice that bound from it.
// (For a computed value c of an exact v, |c - v| <= rel |v| + abs; the
// levels are target -+ 2 e with e >= rel |target| + abs, and c stays on its
// side for every v beyond them, negative or positive.)
struct DecisionLevels {
    double below;
    double above;
};

inline DecisionLevels decisionLevels(const RoundingBound& bound, double target)
{
    // 2^-51 |target| more: target -+ 2 e itself is rounded.
    const double e = (bound.relative * std::fabs(target) + bound.absolute) * (1.0 + 1e-6) + 0x1p-51 * std::fabs(target);
    return {target - 2.0 * e, target + 2.0 * e};
}

// How far the exact value may lie from a computed value c: from |c - v| <=
// rel |v| + abs, |v| <= (|c| + abs) / (1 - rel); 2^-51 |c| more, as c -+ the
// distance is rounded.
inline double exactDistance(const RoundingBound& bound, double c)
{
    return (bound.relative * (std::fabs(c) + bound.absolute) / (1.0 - bound.relative) + bound.absolute) * (1.0 + 1e-9) +
           0x1p-51 * std::fabs(c);
}

// How far past g the exact relation must be followed, at a rise of at least
// `slope` per unit, from a value of at most `from` down to `to` (on the log
// scale, both positive: ln(from / to) <= (from - to) / to); 0 when it is
// already there.
inline double riseNeeded(bool logScale, double from, double to, double slope)
{
    if (!(from > to))
        return 0.0;
    const double rise = logScale ? (from - to) / to : from - to;
    return rise / slope * (1.0 + 1e-6);
}

// A close guess g proved by one evaluation (VouchedRange::close). With the
// computed value c at g, the exact value V(g) lies in [D, U] = c -+ its
// distance. Between g and a trial x of the window, the exact relation rises
// by at least slope |x - g|, so V(x) <= U - slope (g - x) below g and V(x) >=
// D + slope (x - g) above it (on the log scale the same for ln V): a trial
// from which V has to rise to U from the window's lower decision level
// stays, one to which it rises from D to the upper level overshoots
// (decisionLevels with the window's error). Beyond the window the relation
// is monotone, so V there lies below V(g - window) <= U - slope window, or
// above D + slope window: the trials there are decided with the vouched
// range's own error once those two clear its levels. False when a side is
// not proved (nothing is then kept).
template <class Trial>
bool provedByOneEvaluation(const VouchedRange& r, Trial& trial, CrossingSides& sides)
{
    const CloseCrossing& close = *r.close;
    const double g = r.guesses.first;
    const double w = close.window;
    ProofWindow win;
    if (!r.rising || !(close.slope > 0.0) || !(w > 0.0) || !windowNear(r, g, win) || !(g - w >= win.lo) ||
        !(g + w <= win.hi))
        return false;
    double c;
    if (!evaluateFinite(trial, g, c))
        return false;
    const double distance = exactDistance(close.error, c);
    const double upper = c + distance;
    const double lower = c - distance;
    const DecisionLevels local = decisionLevels(close.error, r.target);
    const DecisionLevels global = decisionLevels(win.error, r.target);
    if (r.logScale && !(lower > 0.0 && local.below > 0.0 && global.below > 0.0))
        return false;
    const double below = riseNeeded(r.logScale, upper, local.below, close.slope);
    const double above = riseNeeded(r.logScale, local.above, lower, close.slope);
    const double beyond = w * (1.0 - 1e-6);
    if (!(below <= beyond && above <= beyond) ||
        !(riseNeeded(r.logScale, upper, global.below, close.slope) <= beyond) ||
        !(riseNeeded(r.logScale, global.above, lower, close.slope) <= beyond))
        return false;
    // The subtraction and addition below may round towards g by half a unit
    // of g; 1e-15 (1 + |g|) more keeps the ends on the proved side.
    const double slack = 1e-15 * (1.0 + std::fabs(g));
    const CrossingSides proved{true, true, win.lo, g - below - slack, g + above + slack, win.hi};
    if (!(proved.belowTo < proved.aboveFrom))
        return false;
    sides = proved;
    return true;
}

inline bool usable(const VouchedRange& r)
{
    return std::isfinite(r.target) && r.lo < r.hi && (!r.logScale || r.target > 0.0);
}

// The sides of the crossing of a vouched range that can be proved.
template <class Trial, class Bounds>
CrossingSides crossingSides(const VouchedRange& r, Trial& trial, Bounds& bounds)
{
    CrossingSides sides;
    if (!usable(r))
        return sides;
    // A guess the method computed close to the crossing is proved at once,
    // first: one evaluation, and the window round the guess lies inside the
    // range, so the guess is no end of it that settledAtAnEnd would look at
    // (unless the window is below half a unit of the guess: either proof
    // then holds). When it cannot be, the secant method looks again.
    if (r.close && r.guesses.firstIsClose && provedByOneEvaluation(r, trial, sides))
        return sides;
    if (settledAtAnEnd(r, trial, sides))
        return sides;
    const double guess = r.guesses.first;
    if (r.guesses.firstIsClose && std::isfinite(guess) && guess >= r.lo && guess <= r.hi) {
        if (!proveAround(r, trial, bounds, guess, 2, sides))
            return sides;
        if (sides.haveBelow && sides.haveAbove)
            return sides;
        sides = CrossingSides{};
    }
    const double crossing = findCrossing(r, trial);
    if (!std::isfinite(crossing))
        return sides;
    proveAround(r, trial, bounds, crossing, 4, sides);
    return sides;
}

// Adds the sides of the vouched range's crossing to the method's own
// intervals, in place: `hints.proved` then holds every trial whose outcome
// is proved.
template <class Trial, class Bounds>
void addCrossingSides(SearchHints& hints, Trial& trial, Bounds& bounds)
{
    if (hints.vouched)
        crossingSides(*hints.vouched, trial, bounds).addTo(hints.proved, *hints.vouched);
}

// 2 to the power e, for e in the range of normal doubles.
inline double powerOfTwo(int e)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(e + 1023) << 52;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A run of trials taken at once: the last trial value and how many.
struct Run {
    double x;
    long taken;
};

// Trials x + h, (x + h) + h, ... up to `to`, taken at once when x and h are
// whole numbers and so are all the trials, each below 2^52 in magnitude:
// every addition is then exact and the k-th trial is x + k h. Takes at most
// `limit`; none when the trials are not whole numbers.
inline Run wholeRunOfStays(double x, double h, double to, long limit)
{
    const double big = 0x1p52;
    // A whole positive step is at least 1: the cheapest test first, as the
    // steps below 1 are the common case.
    if (!(h >= 1.0 && h < big && std::fabs(x) < big && std::fabs(to) < big))
        return {x, 0};
    if (static_cast<double>(static_cast<long long>(x)) != x || static_cast<double>(static_cast<long long>(h)) != h)
        return {x, 0};
    // The quotient may round up to a whole number the exact one lies below.
    double k = static_cast<double>(static_cast<long long>((to - x) / h));
    if (x + k * h > to)
        k -= 1.0;
    const double allowed = static_cast<double>(limit);
    if (k > allowed)
        k = allowed;
    if (!(k >= 1.0))
        return {x, 0};
    return {x + k * h, static_cast<long>(k)};
}

// The long runs of exactRunOfStays: trials x + h, (x + h) + h, ... inside
// [from, to], taken segment by segment of one binade each. Kept out of line,
// so that the short runs, the common case, stay small inside the walk.
[[gnu::noinline]] inline Run longRunOfStays(double x, double h, double from, double to, long limit)
{
    long taken = 0;
    for (int segment = 0; segment < 8 && taken < limit - 1; ++segment) {
        if (x == 0.0 || !(x + h >= from) || !(x + h <= to))
            break;
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        const int biased = static_cast<int>((bits >> 52) & 0x7ff);
        if (biased < 60 || biased > 2000)
            break;
        const double u = powerOfTwo(biased - 1075);
        const double binadeLow = powerOfTwo(biased - 1023);
        const double binadeHigh = 2.0 * binadeLow;
        const double t = h * powerOfTwo(1075 - biased); // h / u, exact
        if (!(t < 0x1p52))
            break;
        const double wholePart = static_cast<double>(static_cast<long long>(t)); // floor: t >= 0
        const double fraction = t - wholePart;
        if (fraction == 0.5)
            break;
        const double d = ((fraction < 0.5) ? wholePart : wholePart + 1.0) * u;
        if (!(d > 0.0))
            break;
        // Steps j = 0 .. k-1 go from x + j d; each sum x + j d + h must stay
        // in the binade of x: below binadeHigh when x > 0, at least
        // binadeLow in magnitude when x < 0. The bounds are kept a little
        // inside to absorb the rounding of this arithmetic.
        const double room = (x > 0.0) ? (binadeHigh - x - h) : (-binadeLow - x - h);
        const double inside = to - x;
        double bound = (room < inside) ? room : inside;
        bound = bound / d - 1.0;
        const double allowed = static_cast<double>(limit - 1 - taken);
        if (bound > allowed)
            bound = allowed;
        if (!(bound >= 1.0))
            break;
        const double steps = static_cast<double>(static_cast<long long>(bound));
        const double next = x + steps * d;
        if (!(next <= to) || ((x > 0.0) ? !(next + h < binadeHigh) : !(next + h <= -binadeLow)))
            break;
        x = next;
        taken += static_cast<long>(steps);
    }
    return {x, taken};
}

// A run replayed one addition at a time needs neither its count nor the
// interval's lower end checked where it surely ends within 65 additions:
// with x + h in [from, to], to - x computed below n h (n = 16 or 32) and
// |x| <= 2^50 h. Those imply h > 0 (h = 0 would need x = 0 and to < 0,
// below x + h; a negative or NaN h fails |x| <= 2^50 h). The sums only grow
// (rounding is monotone), so none falls below `from`, and:
// - where n h is finite, the exact to - x lies below (n + 1) h and |to| <
//   |x| + (n + 1) h, so every sum up to the first past `to` lies within
//   |x| + |to| + h < 2^51 h + (n + 2) h < 2^52 h of zero, where the spacing
//   of the doubles is at most h (2^50 h is exact there, or it overflows and
//   h exceeds 2^974, above the spacing of every finite double): each sum
//   rounds by at most h / 2 and adds at least h / 2, and fewer than
//   2 (n + 1) <= 66 sums fit below `to`;
// - where n h overflows, h exceeds 2^1019 and every finite sum rounds by at
//   most 2^970, adding more than h (1 - 2^-49): fewer than 65 fit within the
//   2^1025 wide range of finite doubles, and a sum that overflows ends the
//   run.
// With a limit above 66 the count need not be checked either.
//
// The walk may know |x| <= 2^50 h for every run at once (`nearZero`, see
// runsStartNearZero); the run then does not test it.
//
// Trials x + h, (x + h) + h, ... that all stay inside the proved Stays
// interval `staying`, which holds x + h, taken at once while every addition
// rounds alike. With x a nonzero multiple of the spacing u of the doubles of
// its binade, and every sum in that binade, each addition rounds x + h to the
// nearest multiple of u: it adds the same d, h rounded to a multiple of u (no
// tie can occur when h / u is not an odd multiple of one half), so the k-th
// trial is exactly x + k d. Takes at most `limit - 1` trials. (The trial
// value goes in and out by value, so that the replays keep it in a register.)
inline Run exactRunOfStays(const ProvedInterval& staying, double x, double h, long limit, bool nearZero = false)
{
    const double from = staying.from;
    const double to = staying.to;
    // The common run, within 16 steps of the end of the interval, first,
    // replayed unchecked (see above).
    if (to - x < 16.0 * h && (nearZero || std::fabs(x) <= 0x1p50 * h) && limit > 66) {
        long replayed = 0;
        for (double next = x + h; next <= to; next = x + h) {
            x = next;
            ++replayed;
        }
        return {x, replayed};
    }
    if (!(h > 0.0))
        return {x, 0};
    const Run whole = wholeRunOfStays(x, h, to, limit - 1);
    if (whole.taken > 0)
        return whole;
    // A short run is quicker replayed one addition at a time: unchecked
    // where it surely ends soon (see above), else checking the count and
    // the interval at each addition.
    if (to - x < 32.0 * h) {
        long replayed = 0;
        if (limit > 66 && (nearZero || std::fabs(x) <= 0x1p50 * h)) {
            for (double next = x + h; next <= to; next = x + h) {
                x = next;
                ++replayed;
            }
            return {x, replayed};
        }
        for (double next = x + h; replayed < limit - 1 && next >= from && next <= to; next = x + h) {
            x = next;
            ++replayed;
        }
        return {x, replayed};
    }
    return longRunOfStays(x, h, from, to, limit);
}

// The same, in the first Stays interval of `proved` that holds x + h.
inline Run exactRunOfStays(const ProvedIntervals& proved, double x, double h, long limit)
{
    const ProvedInterval* staying = proved.staying(x + h);
    return staying ? exactRunOfStays(*staying, x, h, limit) : Run{x, 0};
}

// Whether every run of a walk down to `threshold` over `proved` starts at an
// x with |x| <= 2^50 h, h the step of the run (exactRunOfStays's bound, so
// tested once per walk instead of once per run). A run starts where the sum
// s = x + h, rounded, lies in a Stays interval of `proved`, so |s| <= m, the
// list's stayingReach, and the step h exceeds the threshold t > 0 (the walk
// goes on only while it does). s is finite, so x and h are, and the sum
// rounds by at most 2^-53 |s| (a sum in the subnormal range is exact):
// |x| <= m (1 + 2^-53) + h. With m <= 2^49 t < 2^49 h that is below
// 2^49 (1 + 2^-53) h + h < 2^50 h. (Where 2^49 t overflows, h exceeds 2^974
// and 2^50 h exceeds every finite double.)
inline bool runsStartNearZero(const ProvedIntervals& proved, double threshold)
{
    return threshold > 0.0 && proved.stayingReach() <= 0x1p49 * threshold;
}

// An interval that holds no trial (no number lies in [1, 0], and a NaN in
// no interval): where the walk has no interval to look at first.
inline constexpr ProvedInterval kNowhere{1.0, 0.0, TrialOutcome::Stays};

// An interval of `proved` that holds x, `likely` first (an interval of the
// list, or kNowhere), or null when none does. Every interval of the list is proved, so they
// never disagree on a trial, and whichever holds it decides it.
inline const ProvedInterval* decidingNear(const ProvedIntervals& proved, const ProvedInterval& likely, double x)
{
    if (likely.holds(x))
        return &likely;
    return proved.deciding(x);
}

// A Stays interval of `proved` that holds x, `likely` first (a Stays
// interval of the list, or kNowhere), or null.
inline const ProvedInterval* stayingNear(const ProvedIntervals& proved, const ProvedInterval& likely, double x)
{
    if (likely.holds(x))
        return &likely;
    return proved.staying(x);
}

// Whether the walk's own arithmetic (x + h, x - h, h * 0.1) and its test
// of the step against `threshold` can fault from `start` by `firstStep`:
// with both finite and within the bounds below, and a threshold that is a
// number, they cannot, as h only shrinks and x moves by at most |firstStep|
// per accepted step, at most kMaxUpwardSteps + 1 of them, so that every
// value stays below 1e301 in magnitude, and no comparison meets a NaN.
// Plain arithmetic and comparison then give the checked ones' bits and
// note nothing, as they would.
inline bool walkCannotFault(double start, double firstStep, double threshold)
{
    static_assert(kMaxUpwardSteps < 1000000);
    return std::fabs(start) <= 1e300 && std::fabs(firstStep) <= 1e290 && !std::isnan(threshold);
}

// The walk itself, in `Number`: Real (checked, each comparison of the step
// through the guard) or, where walkCannotFault, plain double.
template <class Number, class Trial, class Overshoots>
SearchResult skippingWalkIn(FaultGuard& guard, double start, double firstStep, double threshold, Trial& trial,
                            Overshoots& overshoots, const ProvedIntervals& proved)
{
    Number x = start;
    Number h = firstStep;
    long upwardSteps = 0;
    const auto stepAboveThreshold = [&] {
        if constexpr (std::is_same_v<Number, double>)
            return h > threshold;
        else
            return guard.greater(h, threshold);
    };
    // The intervals that decided the last run and the last single trial:
    // each step size usually runs in the same Stays interval and ends in the
    // same interval as the one before, so these are looked at first.
    const ProvedInterval* lastRun = &kNowhere;
    const ProvedInterval* lastDecided = &kNowhere;
    const bool nearZero = runsStartNearZero(proved, threshold);
    while (stepAboveThreshold()) {
        // Trials of one step size, until one overshoots; a run of trials
        // that surely stay and whose additions are exact is taken at once.
        // After a run, one more is tried: it may have stopped at the end of
        // a binade, and a run may follow it.
        bool tryRun = true;
        for (;;) {
            if (tryRun) {
                // Plain arithmetic: this sum only looks the interval up.
                const ProvedInterval* staying = stayingNear(proved, *lastRun, double(x) + double(h));
                if (staying) {
                    lastRun = staying;
                    const Run run = exactRunOfStays(*staying, x, h, kMaxUpwardSteps - upwardSteps, nearZero);
                    x = run.x;
                    upwardSteps += run.taken;
                }
            }
            x = x + h;
            const ProvedInterval* decided = decidingNear(proved, *lastDecided, x);
            bool over;
            if (decided) {
                lastDecided = decided;
                over = decided->outcome == TrialOutcome::Overshoots;
            } else {
                double value = 0.0;
                if (trial(x, value) < 0)
                    return {SearchEnd::RelationFailed, x};
                over = overshoots(value);
                if (guard.faulted(value))
                    return {SearchEnd::Fault, x};
            }
            // A trial known to stay may start a run where the last one ended.
            tryRun = decided && !over;
            if (over) {
                x = x - h;
                h = h * 0.1;
                break;
            }
            if (++upwardSteps > kMaxUpwardSteps)
                return {SearchEnd::StepLimit, x};
        }
    }
    return {SearchEnd::Found, x};
}

// The common shape of a proved list: a Stays interval up to the band round
// the crossing and an Overshoots interval from it, stays.to < overshoots.from,
// and no interval of the list holds a number strictly between the two (the
// band), though others may lie beyond either.
struct Band {
    ProvedInterval stays;
    ProvedInterval overshoots;
};

// The band of `proved`: the Stays interval that reaches highest (the first
// of them) and, of the Overshoots intervals reaching above it, the one that
// starts lowest (the first of them), both not empty. It is a band when that
// one starts above the Stays interval's end: no interval then holds a
// number between the two (a Stays interval ends lower, every Overshoots
// interval that reaches higher starts higher). False otherwise.
inline bool bandOf(const ProvedIntervals& proved, Band& band)
{
    const ProvedInterval* stays = nullptr;
    for (const ProvedInterval& i : proved) {
        if (i.outcome == TrialOutcome::Stays && i.from <= i.to && (!stays || i.to > stays->to))
            stays = &i;
    }
    if (!stays)
        return false;
    const ProvedInterval* overshoots = nullptr;
    for (const ProvedInterval& i : proved) {
        if (i.outcome == TrialOutcome::Overshoots && i.from <= i.to && i.to > stays->to &&
            (!overshoots || i.from < overshoots->from))
            overshoots = &i;
    }
    if (!overshoots || !(overshoots->from > stays->to))
        return false;
    band = {*stays, *overshoots};
    return true;
}

// The outcome of trial x over a list with a band, where known: 1 stays,
// -1 overshoots, 0 to be evaluated. One or two comparisons against the ends
// of the band's intervals decide it; a trial in the band is in no interval;
// only one outside both intervals and the band looks through the list.
inline int outcomeAcross(const ProvedIntervals& proved, const Band& band, double x)
{
    if (x <= band.stays.to) {
        if (x >= band.stays.from)
            return 1;
    } else if (x < band.overshoots.from) {
        return 0;
    } else if (x <= band.overshoots.to) {
        return -1;
    }
    const ProvedInterval* d = proved.deciding(x);
    if (!d)
        return 0;
    return (d->outcome == TrialOutcome::Overshoots) ? -1 : 1;
}

// skippingWalkIn<double> over a list with a band: each sum that lands in
// the band's Stays interval starts a run there (the common one, within 16
// steps of its end, replayed in place as exactRunOfStays replays it), and
// each trial is decided by outcomeAcross. Every interval is proved, so none
// disagrees with the one that decides here, and a run needs only its first
// sum in its interval: the trials, their outcomes and the step count are
// those of skippingWalkIn (a run taken after an evaluated stay, where that
// walk tries none, takes the trials it would decide one by one).
template <class Trial, class Overshoots>
SearchResult skippingWalkAcross(FaultGuard& guard, double x, double h, double threshold, Trial& trial,
                                Overshoots& overshoots, const ProvedIntervals& proved, const Band& band)
{
    const double staysFrom = band.stays.from;
    const double staysTo = band.stays.to;
    // Below this count of steps, a run replayed unchecked (at most 65
    // additions) cannot pass the step limit.
    const long uncheckedBelow = kMaxUpwardSteps - 66;
    const bool nearZero = runsStartNearZero(proved, threshold);
    long upwardSteps = 0;
    while (h > threshold) {
        for (;;) {
            double next = x + h;
            if (next <= staysTo && next >= staysFrom) {
                if (nearZero && upwardSteps < uncheckedBelow && staysTo - x < 16.0 * h) {
                    do {
                        x = next;
                        ++upwardSteps;
                        next = x + h;
                    } while (next <= staysTo);
                } else {
                    const Run run = exactRunOfStays(band.stays, x, h, kMaxUpwardSteps - upwardSteps, nearZero);
                    x = run.x;
                    upwardSteps += run.taken;
                    next = x + h;
                }
            }
            x = next;
            const int known = outcomeAcross(proved, band, x);
            bool over = known < 0;
            if (known == 0) {
                double value = 0.0;
                if (trial(x, value) < 0)
                    return {SearchEnd::RelationFailed, x};
                over = overshoots(value);
                if (guard.faulted(value))
                    return {SearchEnd::Fault, x};
            }
            if (over) {
                x = x - h;
                h = h * 0.1;
                break;
            }
            if (++upwardSteps > kMaxUpwardSteps)
                return {SearchEnd::StepLimit, x};
        }
    }
    return {SearchEnd::Found, x};
}

// The stepping search over `trial` and `overshoots` (see steppingSearch),
// skipping the trials `proved` decides. With no proved interval it visits
// and evaluates exactly the trials of the literal walk.
template <class Trial, class Overshoots>
SearchResult skippingWalk(FaultGuard& guard, double start, double firstStep, double threshold, Trial& trial,
                          Overshoots& overshoots, const ProvedIntervals& proved)
{
    if (walkCannotFault(start, firstStep, threshold)) [[likely]] {
        Band band;
        if (bandOf(proved, band))
            return skippingWalkAcross(guard, start, firstStep, threshold, trial, overshoots, proved, band);
        return skippingWalkIn<double>(guard, start, firstStep, threshold, trial, overshoots, proved);
    }
    return skippingWalkIn<Real>(guard, start, firstStep, threshold, trial, overshoots, proved);
}

} // namespace fast
} // namespace vapcore
