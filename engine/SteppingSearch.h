// The engine's one stepping search.
//
// It inverts a relation by adding a decimal step to a trial value until the
// relation's result overshoots, then withdraws the step and refines it
// tenfold, until the step is no longer greater than the end threshold. At
// most 100000 upward steps are accepted over the whole search.
//
// The search visits its trial values one by one, every addition and every
// refinement exactly as written. A method that knows the shape of its
// relation (a `MonotoneRelation`) lets the search skip evaluating trials
// whose outcome is certain: it finds where the relation crosses the target,
// evaluates two points just either side of the crossing, and from their
// values, the relation's monotony and a bound on its rounding error knows
// the outcome of every trial below the lower point and above the upper
// point. Trials between the two points, trials outside the interval where
// the method vouches for the relation, and every trial of a search without
// such knowledge are evaluated exactly. A build with VAPCORE_LITERAL_SEARCH
// evaluates every trial.
#pragma once

#include "FaultGuard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vapcore {

enum class SearchEnd {
    Found,          // x is the result
    RelationFailed, // the relation returned a negative result code
    StepLimit,      // the 100001st upward step was reached
    Fault,          // a floating-point fault; x is the trial value reached
};

struct SearchResult {
    SearchEnd end;
    double x;
};

inline constexpr long kMaxUpwardSteps = 100000;

// What a method vouches for about its relation v(x), for trial values x in
// [lo, hi]: the relation succeeds there without a floating-point fault; the
// exact relation (the formulas evaluated without rounding) is monotone,
// rising when `rising`, and continuous but for jumps in the same direction;
// the computed value differs from the exact one by at most
// relativeError * |v| + absoluteError. The overshoot test is "v above
// target" when `overshootAbove`, else "v below target" (strict or not: the
// search only relies on outcomes decided with a margin). The guesses start
// the search for the crossing; with `logScale` it works on log v.
struct MonotoneRelation {
    bool known = false;
    bool rising = true;
    bool overshootAbove = true;
    bool logScale = false;
    double target = 0.0;
    double lo = 0.0;
    double hi = 0.0;
    double relativeError = 0.0;
    double absoluteError = 0.0;
    double guess0 = 0.0;
    double guess1 = 0.0;
    double halfWidth = 0.0; // first half-width of the bracket round the crossing
    // guess0 lies within a small part of halfWidth of the crossing.
    bool closeGuess = false;
    // Trials above the crossing by more than `reach` are evaluated exactly;
    // the vouching then needs to hold only up to there.
    double reach = INFINITY;
    // When positive, the absolute error grows by `errorPerHumidity` times the
    // saturation humidity at `errorRh` percent at the highest vouched trial.
    double errorPerHumidity = 0.0;
    double errorRh = 100.0;
    double totalPressure = 0.0;
    // Trials in [staysFrom, staysTo] do not overshoot, as the method proved
    // otherwise (empty unless set).
    double staysFrom = NAN;
    double staysTo = NAN;
    // Trials in [overshootsFrom, overshootsTo] overshoot, as the method
    // proved otherwise (empty unless set).
    double overshootsFrom = NAN;
    double overshootsTo = NAN;
    // A second range of trials that do not overshoot, proved for another
    // reason (empty unless set).
    double alsoStaysFrom = NAN;
    double alsoStaysTo = NAN;
};

// A relation known to rise over [lo, hi], overshooting above `target`.
inline MonotoneRelation risingRelation(double target, double lo, double hi)
{
    MonotoneRelation shape;
    shape.known = true;
    shape.rising = true;
    shape.overshootAbove = true;
    shape.target = target;
    shape.lo = lo;
    shape.hi = hi;
    return shape;
}

// Adds the staying trials `other` proves to those of `shape`, which has no
// second range: the first range of `other` joins that of `shape` when both
// start at the same trial or `shape` has none, else takes the second place
// unless the second range of `other` takes it.
inline void addStayingTrials(MonotoneRelation& shape, const MonotoneRelation& other)
{
    const bool first = std::isfinite(other.staysFrom) && std::isfinite(other.staysTo);
    const bool second = std::isfinite(other.alsoStaysFrom) && std::isfinite(other.alsoStaysTo);
    if (second) {
        shape.alsoStaysFrom = other.alsoStaysFrom;
        shape.alsoStaysTo = other.alsoStaysTo;
    }
    if (!first)
        return;
    if (std::isnan(shape.staysFrom) || std::isnan(shape.staysTo)) {
        shape.staysFrom = other.staysFrom;
        shape.staysTo = other.staysTo;
    } else if (shape.staysFrom == other.staysFrom) {
        shape.staysTo = std::fmax(shape.staysTo, other.staysTo);
    } else if (!second) {
        shape.alsoStaysFrom = other.staysFrom;
        shape.alsoStaysTo = other.staysTo;
    }
}

// An upper bound of the humidity of air at rh percent of saturation at any
// temperature up to t degC under total pressure pa mmHg; NaN where unknown.
double saturationHumidityCeiling(double pa, double rh, double t);

namespace detail {

enum class Outcome { Unknown, Overshoots, Stays };

// Trial values whose outcome is certain: those in [lo, belowTop] give a
// value below the target, those in [aboveBottom, hi] a value above it (for
// a falling relation the two ranges swap places).
struct CertainRanges {
    bool haveBelow = false;
    bool haveAbove = false;
    double belowFrom = 0.0, belowTo = 0.0;
    double aboveFrom = 0.0, aboveTo = 0.0;
    // Only finite bounds are ever compared: an ordered comparison with a NaN
    // would raise the invalid-operation flag in the search's guard.
    bool haveStays = false;
    double staysFrom = 0.0, staysTo = 0.0;
    bool haveAlsoStays = false;
    double alsoStaysFrom = 0.0, alsoStaysTo = 0.0;
    bool haveOvershoots = false;
    double overshootsFrom = 0.0, overshootsTo = 0.0;

    Outcome outcome(double x, bool overshootAbove) const
    {
        if (haveStays && x >= staysFrom && x <= staysTo)
            return Outcome::Stays;
        if (haveAlsoStays && x >= alsoStaysFrom && x <= alsoStaysTo)
            return Outcome::Stays;
        if (haveOvershoots && x >= overshootsFrom && x <= overshootsTo)
            return Outcome::Overshoots;
        if (haveBelow && x >= belowFrom && x <= belowTo)
            return overshootAbove ? Outcome::Stays : Outcome::Overshoots;
        if (haveAbove && x >= aboveFrom && x <= aboveTo)
            return overshootAbove ? Outcome::Overshoots : Outcome::Stays;
        return Outcome::Unknown;
    }
};

// Upper bound of the exact value at a point whose computed value is v, and
// upper bound of every computed value where the exact value is at most that.
inline double certainlyBelowBound(const MonotoneRelation& r, double v)
{
    const double e = 1.0 + 1e-6;
    const double exact = v + (r.relativeError * std::fabs(v) + r.absoluteError) * e;
    return exact + (r.relativeError * std::fabs(exact) + r.absoluteError) * e;
}

inline double certainlyAboveBound(const MonotoneRelation& r, double v)
{
    const double e = 1.0 + 1e-6;
    const double exact = v - (r.relativeError * std::fabs(v) + r.absoluteError) * e;
    return exact - (r.relativeError * std::fabs(exact) + r.absoluteError) * e;
}

template <class Trial>
bool evaluateFinite(Trial& trial, double x, double& v)
{
    v = 0.0;
    return trial(x, v) >= 0 && std::isfinite(v);
}

template <class Trial>
double distance(const MonotoneRelation& r, Trial& trial, double x, bool& ok)
{
    double v;
    ok = evaluateFinite(trial, x, v);
    if (!ok)
        return 0.0;
    if (r.logScale) {
        ok = v > 0.0;
        return ok ? std::log(v) - std::log(r.target) : 0.0;
    }
    return v - r.target;
}

// The crossing by the secant method, inside [lo, hi]; NaN when the method
// loses its way.
template <class Trial>
double findCrossing(const MonotoneRelation& r, Trial& trial)
{
    bool ok;
    double x0 = r.guess0;
    double x1 = r.guess1;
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
        x2 = std::fmin(std::fmax(x2, r.lo), r.hi);
        if (std::fabs(x2 - x1) < 0.25 * r.halfWidth)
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

// When the search starts at an end of the vouched interval, one evaluation
// there may settle every trial: the value at the lowest point already beyond
// the target on the overshoot side, or at the highest point still short of it.
template <class Trial>
bool settledAtAnEnd(const MonotoneRelation& r, Trial& trial, CertainRanges& ranges)
{
    if (r.guess0 != r.lo && r.guess0 != r.hi)
        return false;
    double v;
    if (!evaluateFinite(trial, r.guess0, v))
        return false;
    const bool below = certainlyBelowBound(r, v) < r.target;
    const bool above = certainlyAboveBound(r, v) > r.target;
    // The end where the values are lowest: lo on a rising relation.
    const bool atLowEnd = (r.guess0 == r.lo) == r.rising;
    if (atLowEnd && above) {
        ranges.haveAbove = true;
        ranges.aboveFrom = r.lo;
        ranges.aboveTo = r.hi;
        return true;
    }
    if (!atLowEnd && below) {
        ranges.haveBelow = true;
        ranges.belowFrom = r.lo;
        ranges.belowTo = r.hi;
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

// Evaluates two points round the crossing, widening the gap up to
// `widenings` times until each point's outcome is certain; keeps whichever
// side could be proved. False when a point could not be evaluated.
template <class Trial, class Bounds>
bool proveAround(const MonotoneRelation& shape, Trial& trial, Bounds& bounds, double crossing, int widenings,
                 CertainRanges& ranges)
{
    MonotoneRelation r = shape;
    r.hi = std::fmin(r.hi, crossing + r.reach);
    if (!(r.lo < r.hi))
        return true;
    if (r.errorPerHumidity > 0.0) {
        const double ceiling = saturationHumidityCeiling(r.totalPressure, r.errorRh, r.hi);
        if (!std::isfinite(ceiling))
            return true;
        r.absoluteError += r.errorPerHumidity * ceiling;
    }
    double w = r.halfWidth;
    for (int widen = 0; widen < widenings && !(ranges.haveBelow && ranges.haveAbove); ++widen, w *= 16.0) {
        const double left = std::fmax(crossing - w, r.lo);
        const double right = std::fmin(crossing + w, r.hi);
        double leftLow = 0.0, leftHigh = 0.0, rightLow = 0.0, rightHigh = 0.0;
        const bool leftOk = valueBounds(trial, bounds, left, leftLow, leftHigh);
        const bool rightOk = valueBounds(trial, bounds, right, rightLow, rightHigh);
        if (!leftOk || !rightOk) {
            // The ranges the method proved itself still hold.
            ranges.haveBelow = false;
            ranges.haveAbove = false;
            return false;
        }
        // On a rising relation the low side lies left, on a falling one right:
        // its computed value is at most vLow, that of the high side at least vHigh.
        const double vLow = r.rising ? leftHigh : rightHigh;
        const double vHigh = r.rising ? rightLow : leftLow;
        if (!ranges.haveBelow && certainlyBelowBound(r, vLow) < r.target) {
            ranges.haveBelow = true;
            ranges.belowFrom = r.rising ? r.lo : right;
            ranges.belowTo = r.rising ? left : r.hi;
        }
        if (!ranges.haveAbove && certainlyAboveBound(r, vHigh) > r.target) {
            ranges.haveAbove = true;
            ranges.aboveFrom = r.rising ? right : r.lo;
            ranges.aboveTo = r.rising ? r.hi : left;
        }
    }
    return true;
}

// What the method proved about its trials, and the two sides of the
// crossing of a monotone relation where they can be proved.
template <class Trial, class Bounds>
CertainRanges certainRanges(const MonotoneRelation& shape, Trial& trial, Bounds& bounds)
{
    CertainRanges ranges;
    if (std::isfinite(shape.staysFrom) && std::isfinite(shape.staysTo)) {
        ranges.haveStays = true;
        ranges.staysFrom = shape.staysFrom;
        ranges.staysTo = shape.staysTo;
    }
    if (std::isfinite(shape.alsoStaysFrom) && std::isfinite(shape.alsoStaysTo)) {
        ranges.haveAlsoStays = true;
        ranges.alsoStaysFrom = shape.alsoStaysFrom;
        ranges.alsoStaysTo = shape.alsoStaysTo;
    }
    if (std::isfinite(shape.overshootsFrom) && std::isfinite(shape.overshootsTo)) {
        ranges.haveOvershoots = true;
        ranges.overshootsFrom = shape.overshootsFrom;
        ranges.overshootsTo = shape.overshootsTo;
    }
    if (!shape.known || !std::isfinite(shape.target) || !(shape.lo < shape.hi) ||
        (shape.logScale && !(shape.target > 0.0)))
        return ranges;
    if (settledAtAnEnd(shape, trial, ranges))
        return ranges;
    // A guess the method computed close to the crossing is proved at once;
    // when it cannot be, the secant method looks again.
    if (shape.closeGuess && std::isfinite(shape.guess0) && shape.guess0 >= shape.lo && shape.guess0 <= shape.hi) {
        if (!proveAround(shape, trial, bounds, shape.guess0, 2, ranges))
            return ranges;
        if (ranges.haveBelow && ranges.haveAbove)
            return ranges;
        ranges.haveBelow = false;
        ranges.haveAbove = false;
    }
    const double crossing = findCrossing(shape, trial);
    if (!std::isfinite(crossing))
        return ranges;
    proveAround(shape, trial, bounds, crossing, 4, ranges);
    return ranges;
}

// 2 to the power e, for e in the range of normal doubles.
inline double powerOfTwo(int e)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(e + 1023) << 52;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The range of trial values that surely stay below the overshoot and hold
// x, or false.
inline bool stayingRange(const CertainRanges& c, bool overshootAbove, double x, double& from, double& to)
{
    const auto holds = [&](bool have, double lo, double hi) {
        if (!have || !(x >= lo && x <= hi))
            return false;
        from = lo;
        to = hi;
        return true;
    };
    return holds(c.haveStays, c.staysFrom, c.staysTo) || holds(c.haveAlsoStays, c.alsoStaysFrom, c.alsoStaysTo) ||
           (overshootAbove ? holds(c.haveBelow, c.belowFrom, c.belowTo) : holds(c.haveAbove, c.aboveFrom, c.aboveTo));
}

// Trials x + h, (x + h) + h, ... up to `to`, taken at once when x and h are
// whole numbers and so are all the trials, each below 2^52 in magnitude:
// every addition is then exact and the k-th trial is x + k h. Returns how
// many were taken (at most `limit`), with x moved to the last of them.
inline long wholeRunOfStays(double& x, double h, double to, long limit)
{
    const double big = 0x1p52;
    if (!(std::fabs(x) < big && h < big && std::fabs(to) < big))
        return 0;
    if (static_cast<double>(static_cast<long long>(x)) != x || static_cast<double>(static_cast<long long>(h)) != h)
        return 0;
    // The quotient may round up to a whole number the exact one lies below.
    double k = static_cast<double>(static_cast<long long>((to - x) / h));
    if (x + k * h > to)
        k -= 1.0;
    const double allowed = static_cast<double>(limit);
    if (k > allowed)
        k = allowed;
    if (!(k >= 1.0))
        return 0;
    x = x + k * h;
    return static_cast<long>(k);
}

// Trials x + h, (x + h) + h, ... that all stay inside [from, to], taken at
// once while every addition rounds alike. With x a nonzero multiple of the
// spacing u of the doubles of its binade, and every sum in that binade,
// each addition rounds x + h to the nearest multiple of u: it adds the same
// d, h rounded to a multiple of u (no tie can occur when h / u is not an odd
// multiple of one half), so the k-th trial is exactly x + k d. Returns how
// many trials were taken, with x moved to the last of them; at most `limit`.
inline long exactRunOfStays(const CertainRanges& c, bool overshootAbove, double& x, double h, long limit)
{
    double from, to;
    if (!(h > 0.0) || !stayingRange(c, overshootAbove, x + h, from, to))
        return 0;
    const long whole = wholeRunOfStays(x, h, to, limit - 1);
    if (whole > 0)
        return whole;
    // A short run is quicker replayed one addition at a time.
    if (to - x < 32.0 * h) {
        long replayed = 0;
        for (double next = x + h; replayed < limit - 1 && next >= from && next <= to; next = x + h) {
            x = next;
            ++replayed;
        }
        return replayed;
    }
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
        const double whole = static_cast<double>(static_cast<long long>(t)); // floor: t >= 0
        const double fraction = t - whole;
        if (fraction == 0.5)
            break;
        const double d = ((fraction < 0.5) ? whole : whole + 1.0) * u;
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
    return taken;
}

} // namespace detail

struct NoShape {
    MonotoneRelation operator()() const { return {}; }
};

// Bounds, [low, high], of the relation's computed value at x that a method
// can give without evaluating it; false when it cannot.
struct NoBounds {
    bool operator()(double, double&, double&) const { return false; }
};

// `trial(x, value)` evaluates the relation at x into value and returns its
// result code; `overshoots(value)` is the overshoot test, whose comparisons
// go through the guard; `shape()` tells what the method knows about its
// relation (computed only by the fast search), and `bounds(x, low, high)`
// may bound the computed value at x without evaluating the relation, for
// the points that prove the crossing.
template <class Trial, class Overshoots, class Shape = NoShape, class Bounds = NoBounds>
SearchResult steppingSearch(FaultGuard& guard, double start, double firstStep, double threshold,
                            Trial trial, Overshoots overshoots, [[maybe_unused]] Shape shapeOf = Shape{},
                            [[maybe_unused]] Bounds bounds = Bounds{})
{
    detail::CertainRanges certain;
    bool overshootAbove = true;
#ifndef VAPCORE_LITERAL_SEARCH
    // A fault already pending would end the search at its first evaluated
    // trial: only the literal walk gives that answer.
    if (!guard.faulted()) {
        // Working out the shortcut is the engine's own business: its flags go
        // no further than this scope.
        FaultGuard scratch;
        const MonotoneRelation shape = shapeOf();
        overshootAbove = shape.overshootAbove;
        certain = detail::certainRanges(shape, trial, bounds);
    }
#endif
    double x = start;
    double h = firstStep;
    long upwardSteps = 0;
    // A trusting guard does not see a fault at once; the search asks now and
    // then, after so many evaluated trials, so that a call bound to run
    // again with exact guards stops early. Reading the status is slow.
    unsigned evaluated = 0;
    while (guard.greater(h, threshold)) {
        // Trials of one step size, until one overshoots; a run of trials
        // that surely stay and whose additions are exact is taken at once.
        // After a run, one more is tried: it may have stopped at the end of
        // a binade, and a run may follow it.
        bool tryRun = true;
        for (;;) {
            if (tryRun)
                upwardSteps += detail::exactRunOfStays(certain, overshootAbove, x, h, kMaxUpwardSteps - upwardSteps);
            x = x + h;
            detail::Outcome outcome = certain.outcome(x, overshootAbove);
            // A trial known to stay may start a run where the last one ended.
            tryRun = outcome == detail::Outcome::Stays;
            if (outcome == detail::Outcome::Unknown) {
                double value = 0.0;
                if (trial(x, value) < 0)
                    return {SearchEnd::RelationFailed, x};
                const bool over = overshoots(value);
                if (guard.faulted(value))
                    return {SearchEnd::Fault, x};
                if (++evaluated % 32 == 0 && guard.faultPending())
                    return {SearchEnd::Fault, x};
                outcome = over ? detail::Outcome::Overshoots : detail::Outcome::Stays;
            }
            if (outcome == detail::Outcome::Overshoots) {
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

} // namespace vapcore
