// The hints of the humidity search over a volume and a dry bulb (F_DBSV2AH).
// Included by the method's own file, so that these cheap hints are inlined
// into its search.
#pragma once

#include "EngineInternal.h"
#include "fast/HintSupport.h"

#include <cmath>

namespace vapcore::fast {

// The dry bulb of the volume relation, SV P 10000 / ((x GasConstVapour +
// GasConstAir) MmHgPerAt) - T0, falls as the humidity x rises for a
// positive volume; a handful of roundings of a quotient at most q, then the
// subtraction of T0.
inline SearchHints humidityAtVolumeSearchHints(const HygrelClass& e, double sv, double target)
{
    SearchHints hints;
    const bool standard = hasStandardConstants(e);
    if (standard && !std::isnan(target)) {
        // A scaled volume this small gives a quotient below half a unit in
        // the last place of T0 (the divisor is at least 21000 over the
        // search's trials): every trial's dry bulb is exactly -T0.
        const double scaled = sv * e.PTotal * 10000.0;
        if (std::fabs(scaled) <= 1e-10) {
            const double highest = 1001.0;
            hints.proved.add(-e.TolCoarse, highest,
                             (-e.T0 >= target) ? TrialOutcome::Stays : TrialOutcome::Overshoots);
            return hints;
        }
    }
    if (!standard || !(sv > 0.0 && sv < 1e200) || !std::isfinite(target))
        return hints;
    const double lowest = -e.TolCoarse;
    constexpr double kEpsilon = 0x1p-52;
    const double q = sv * e.PTotal * 10000.0 / ((lowest * e.GasConstVapour + e.GasConstAir) * e.MmHgPerAt);
    // Overshooting below the target: the dry bulb falls short of it.
    VouchedRange& range = hints.vouched.emplace();
    range.rising = false;
    range.overshootAbove = false;
    range.target = target;
    range.lo = lowest;
    range.hi = 10.0;
    range.error.absolute = 2.0 * (8.0 * kEpsilon * q + 2.0 * kEpsilon * (q + e.T0));
    const double guess =
        (sv * e.PTotal * 10000.0 / ((target + e.T0) * e.MmHgPerAt) - e.GasConstAir) / e.GasConstVapour;
    range.guesses.first = std::fmin(std::fmax(guess, lowest), range.hi);
    range.guesses.second = range.guesses.first + 1e-4;
    range.guesses.halfWidth = 1e-11;
    // The relation inverted in closed form: within a few units in the last
    // place of the crossing, so the two proof points are tried round it at
    // once (the secant method looks only when they do not prove it).
    range.guesses.firstIsClose = guess == range.guesses.first;
    return hints;
}

inline auto humidityAtVolumeHints(const HygrelClass& e, double sv, double db)
{
    return deferredHints([&e, sv, db] { return humidityAtVolumeSearchHints(e, sv, db); });
}

} // namespace vapcore::fast
