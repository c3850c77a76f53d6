// What a method knows about the relation of its stepping search before the
// search starts: the hints the skipping walk uses to leave out trials whose
// outcome is proved. The files of this folder work them out; a method asks
// for its hints in one line and hands them to the search.
#pragma once

#include "ElementaryFunctions.h"

#include <array>
#include <cmath>
#include <optional>

namespace vapcore {

// std::fmax and std::fmin without a call into the C library (which the
// compiler does not inline): the larger (smaller) of a and b, the other one
// when either is a NaN, by quiet comparisons, as those give it.
inline double largerOf(double a, double b)
{
    return (std::isnan(b) || std::isgreaterequal(a, b)) ? a : b;
}

inline double smallerOf(double a, double b)
{
    return (std::isnan(b) || std::islessequal(a, b)) ? a : b;
}

// What one trial of a stepping search gives: the overshoot test holds
// (the step is withdrawn and refined) or it does not (the step is accepted).
enum class TrialOutcome { Stays, Overshoots };

// Every trial value x with from <= x <= to has `outcome`. Both ends are
// finite numbers; the one who adds it has proved the outcome for every
// trial in it (a trial there is not evaluated at all).
struct ProvedInterval {
    double from;
    double to;
    TrialOutcome outcome;

    bool holds(double x) const { return x >= from && x <= to; }
};

// A short list of proved intervals, in the order they were added. Every one
// is proved, so no two disagree on a trial, and any interval that holds it
// decides it (`deciding` gives the first; the walk looks at the one that
// decided its last trial first). Adding an interval with
// an end that is not a finite number adds nothing (a NaN end is never
// compared: an ordered comparison with a NaN is a fault in a guarded
// search). A Stays interval that starts where a Stays interval of the list
// starts extends that one. Beyond the capacity further intervals are left
// out, which is always sound: their trials are then evaluated.
class ProvedIntervals {
public:
    static constexpr int kCapacity = 6;

    ProvedIntervals() = default;
    // Copies only the intervals in use: the list travels by value.
    ProvedIntervals(const ProvedIntervals& other) : count_(other.count_), stayingReach_(other.stayingReach_)
    {
        for (int i = 0; i < count_; ++i)
            items_[i] = other.items_[i];
    }
    ProvedIntervals& operator=(const ProvedIntervals& other)
    {
        count_ = other.count_;
        stayingReach_ = other.stayingReach_;
        for (int i = 0; i < count_; ++i)
            items_[i] = other.items_[i];
        return *this;
    }

    void add(double from, double to, TrialOutcome outcome)
    {
        if (!std::isfinite(from) || !std::isfinite(to))
            return;
        for (int i = 0; i < count_; ++i) {
            ProvedInterval& known = items_[i];
            if (outcome == TrialOutcome::Stays && known.outcome == TrialOutcome::Stays && known.from == from) {
                known.to = largerOf(known.to, to);
                noteStaying(known);
                return;
            }
        }
        if (count_ < kCapacity) {
            items_[count_] = {from, to, outcome};
            if (outcome == TrialOutcome::Stays)
                noteStaying(items_[count_]);
            ++count_;
        }
    }

    void add(const ProvedIntervals& other)
    {
        for (const ProvedInterval& interval : other)
            add(interval.from, interval.to, interval.outcome);
    }

    // The interval that decides trial x, or null when x must be evaluated.
    const ProvedInterval* deciding(double x) const
    {
        for (int i = 0; i < count_; ++i) {
            if (items_[i].holds(x))
                return &items_[i];
        }
        return nullptr;
    }

    // The first Stays interval that holds x, or null.
    const ProvedInterval* staying(double x) const
    {
        for (int i = 0; i < count_; ++i) {
            if (items_[i].outcome == TrialOutcome::Stays && items_[i].holds(x))
                return &items_[i];
        }
        return nullptr;
    }

    // The largest magnitude of an end of a Stays interval of the list (0
    // when there is none): every trial a Stays interval holds lies within
    // it of zero.
    double stayingReach() const { return stayingReach_; }

    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    const ProvedInterval* begin() const { return items_.data(); }
    const ProvedInterval* end() const { return items_.data() + count_; }

private:
    // The ends of an interval of the list are finite: plain comparisons.
    void noteStaying(const ProvedInterval& interval)
    {
        const double from = std::fabs(interval.from);
        const double to = std::fabs(interval.to);
        const double reach = (from > to) ? from : to;
        stayingReach_ = (reach > stayingReach_) ? reach : stayingReach_;
    }

    std::array<ProvedInterval, kCapacity> items_; // the first count_ in use
    int count_ = 0;
    double stayingReach_ = 0.0;
};

// How far the computed relation may lie from the exact one (the formulas
// evaluated without rounding): relative * |v| + absolute, v the value.
struct RoundingBound {
    double relative = 0.0;
    double absolute = 0.0;
};

// An error that grows with the humidity the trials reach: `perHumidity`
// times the saturation humidity at `rh` percent at the highest trial the
// proof relies on, under total pressure `totalPressure` mmHg, joins the
// absolute error. Where that humidity is not known the proof is given up.
struct HumidityErrorGrowth {
    double perHumidity = 0.0;
    double rh = 100.0;
    double totalPressure = 0.0;
};

// Where the walk looks for the crossing of the relation with its target:
// two first guesses for the secant method (`first` within `halfWidth` or so
// of the crossing when `firstIsClose`, and then proved at once), and the
// half-width of the first bracket round the crossing.
struct CrossingGuesses {
    double first = 0.0;
    double second = 0.0;
    double halfWidth = 0.0;
    bool firstIsClose = false;
};

// What a method may add about its relation round a close first guess g:
// between any two trial values x1 < x2 of [g - window, g + window], which
// lies inside the vouched range, the exact relation rises by at least
// `slope` (x2 - x1) (its logarithm, with logScale), and the computed one lies
// within `error` of it there. One evaluation at g then locates the crossing
// (see provedByOneEvaluation in SkippingWalk.h).
struct CloseCrossing {
    double slope = 0.0;
    double window = 0.0;
    RoundingBound error;
};

// What a method vouches for about its relation v(x) over the trial values
// x in [lo, hi] (lo < hi, both finite):
// - the relation succeeds there without a floating-point fault;
// - the exact relation is monotone, rising when `rising`, and continuous
//   but for jumps in the same direction;
// - the computed value lies within `error` (plus `growth`, when given) of
//   the exact one.
// The search overshoots when v lies above `target` (`overshootAbove`) or
// below it; the proof relies only on outcomes decided with a margin, so
// whether the test is strict does not matter. With `logScale` the crossing
// is looked for on log v (target and values positive). Trials above the
// crossing by more than `reach` are evaluated: the vouching needs to hold
// only up to there.
struct VouchedRange {
    double target = 0.0;
    double lo = 0.0;
    double hi = 0.0;
    bool rising = true;
    bool overshootAbove = true;
    bool logScale = false;
    RoundingBound error;
    std::optional<HumidityErrorGrowth> growth;
    CrossingGuesses guesses;
    double reach = INFINITY;
    std::optional<CloseCrossing> close;
};

// All a search is told ahead: a vouched range, whose crossing the walk
// proves by evaluating two points next to it, and trials the method has
// proved itself. Empty hints leave the walk evaluating every trial.
struct SearchHints {
    std::optional<VouchedRange> vouched;
    ProvedIntervals proved;
};

// Puts a vouched range over [lo, hi] into `hints`, for a relation rising
// there and overshooting above `target`, and returns it for the rest to be
// filled in. (Built in place: the hints travel to the walk uncopied.)
inline VouchedRange& vouchRising(SearchHints& hints, double target, double lo, double hi)
{
    VouchedRange& range = hints.vouched.emplace();
    range.target = target;
    range.lo = lo;
    range.hi = hi;
    return range;
}

// Bounds [low, high] of the relation's computed value at x that a method
// can give without evaluating it (used for the two points of a proof); false
// when it cannot.
struct NoValueBounds {
    bool operator()(double, double&, double&) const { return false; }
};

struct NoHintsAtAll {
    SearchHints operator()() const { return {}; }
};

// The hints of one search, worked out only when the skipping walk asks
// (`compute()` gives the SearchHints), and the bounds of the relation's
// value it may give at a proof point.
template <class Compute, class Bounds = NoValueBounds>
struct DeferredHints {
    Compute compute;
    Bounds bounds{};
};

template <class Compute>
DeferredHints<Compute> deferredHints(Compute compute)
{
    return {compute, {}};
}

template <class Compute, class Bounds>
DeferredHints<Compute, Bounds> deferredHints(Compute compute, Bounds bounds)
{
    return {compute, bounds};
}

using NoHints = DeferredHints<NoHintsAtAll>;

} // namespace vapcore
