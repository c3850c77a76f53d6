// Water or ice: the one rule, for the saturation-pressure formula and for
// the bulb of the wet-bulb relation alike.
#pragma once

#include "CheckedArithmetic.h"
#include "HygrelClass.h"

namespace vapcore {

inline constexpr double kFreezingCelsius = 0.0;

// Ordered comparisons for code that no fault guard watches.
struct PlainOrder {
    bool greaterEqual(double a, double b) const { return a >= b; }
};

// Whether water, rather than ice, holds at `celsius` degC: from 0 degC up
// (0 itself counts as water), ice below. `compare` is the method's fault
// guard where one watches, so that a NaN counts as a fault (and as ice).
template <class Compare = PlainOrder>
bool overWater(double celsius, Compare&& compare = Compare{})
{
    return compare.greaterEqual(celsius, kFreezingCelsius);
}

// The specific heat, kcal/(kg K), and the latent heat of evaporation from
// it, kcal/kg, of the water or the ice on the bulb.
struct BulbHeats {
    double specific;
    double latent;
};

inline BulbHeats bulbHeats(const HygrelClass& e, bool water)
{
    return water ? BulbHeats{e.CWater, e.LatentVap0} : BulbHeats{e.CIce, Real(e.LatentVap0) + e.LatentFusion};
}

} // namespace vapcore
