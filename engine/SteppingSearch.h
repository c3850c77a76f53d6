// The engine's one stepping search.
//
// It inverts a relation by adding a decimal step to a trial value until the
// relation's result overshoots, then withdraws the step and refines it
// tenfold, until the step is no longer greater than the end threshold. At
// most 100000 upward steps are accepted over the whole search.
//
// A method states its search as written: start, first step, threshold, the
// relation at a trial value and the overshoot test, and hands over the hints
// it can give about its relation (see fast/Hints.h). The shipped engine
// walks with them, skipping the trials whose outcome they prove (see
// fast/SkippingWalk.h and fast/README.md); a build with
// VAPCORE_LITERAL_SEARCH walks literally, evaluating every trial, and never
// works the hints out.
#pragma once

#include "FaultGuard.h"
#include "SearchResult.h"
#include "fast/Hints.h"
#include "fast/SkippingWalk.h"

namespace vapcore {

// The search exactly as written: every trial evaluated. `trial(x, value)`
// evaluates the relation at x into value and returns its result code;
// `overshoots(value)` is the overshoot test, whose comparisons go through
// the guard.
template <class Trial, class Overshoots>
SearchResult literalWalk(FaultGuard& guard, double start, double firstStep, double threshold, Trial& trial,
                         Overshoots& overshoots)
{
    Real x = start;
    Real h = firstStep;
    long upwardSteps = 0;
    while (guard.greater(h, threshold)) {
        x = x + h;
        double value = 0.0;
        if (trial(x, value) < 0)
            return {SearchEnd::RelationFailed, x};
        const bool over = overshoots(value);
        if (guard.faulted(value))
            return {SearchEnd::Fault, x};
        if (over) {
            x = x - h;
            h = h * 0.1;
        } else if (++upwardSteps > kMaxUpwardSteps) {
            return {SearchEnd::StepLimit, x};
        }
    }
    return {SearchEnd::Found, x};
}

// The stepping search from `start` by `firstStep` down to `threshold`.
// `hints.compute()` gives the SearchHints (worked out only by the skipping
// walk) and `hints.bounds(x, low, high)` may bound the relation's value at
// a proof point without evaluating it.
template <class Trial, class Overshoots, class Hints = NoHints>
SearchResult steppingSearch(FaultGuard& guard, double start, double firstStep, double threshold, Trial trial,
                            Overshoots overshoots, [[maybe_unused]] Hints hints = Hints{})
{
#ifdef VAPCORE_LITERAL_SEARCH
    return literalWalk(guard, start, firstStep, threshold, trial, overshoots);
#else
    // A fault already pending would end the search at its first evaluated
    // trial: only the literal walk gives that answer.
    if (guard.faulted())
        return literalWalk(guard, start, firstStep, threshold, trial, overshoots);
    // The hints are worked out in place, the proved intervals added to the
    // method's own: the list is never copied.
    const SearchHints worked = [&] {
        // Working out the shortcut is the engine's own business: its faults
        // go no further than this scope.
        FaultGuard scratch;
        SearchHints computed = hints.compute();
        fast::addCrossingSides(computed, trial, hints.bounds);
        return computed;
    }();
    return fast::skippingWalk(guard, start, firstStep, threshold, trial, overshoots, worked.proved);
#endif
}

} // namespace vapcore
