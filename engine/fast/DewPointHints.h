// The hints of the dew-point search over the saturation humidity (F_AH2DP).
// Included by the method's own file, so that these cheap hints are inlined
// into its search.
#pragma once

#include "HygrelClass.h"
#include "fast/HintSupport.h"

namespace vapcore::fast {

// Round a close guess g (degC) of the dew point: the logarithm of the
// saturation humidity r pw / (P - pw) rises at least as fast as that of the
// saturation pressure pw (its slope in ln pw is P / (P - pw) >= 1), so
// the lower bound of the formula's slope bounds its rise; the rounding is
// bounded by the humidity's relative bound (both by saturationBoundsNear,
// SaturationHints.cpp). Where the window meets the switch at 0 degC the
// saturation humidity still rises across it, the jump there being upwards
// (saturationLogRiseAcrossFreezingAtLeast), and the rounding bound holds
// over both formulas. Humidities above 1e-250 keep every value of the
// window a normal number. Empty when either bound is not known there.
inline std::optional<CloseCrossing> closeDewPoint(const HygrelClass& e, double g)
{
    const double window = 1e-4;
    double slope = 0.0;
    double relative = NAN;
    saturationBoundsNear(e.PTotal, g, window, slope, relative);
    if (!(slope > 0.0))
        slope = saturationLogRiseAcrossFreezingAtLeast(g, window);
    if (!(slope > 0.0) || !std::isfinite(relative))
        return std::nullopt;
    return CloseCrossing{slope, window, {relative, 0.0}};
}

// The saturation humidity against humidity ah (kg/kg') over the dew point
// (degC): rising, on the log scale, guessed by inverting the saturation
// formula (SaturationHints.cpp).
inline SearchHints dewPointSearchHints(const HygrelClass& e, double ah)
{
    bool close = false;
    const double guess = humidityCrossingGuess(e, 100.0, ah, close);
    SearchHints hints;
    if (VouchedRange* range = vouchHumidity(hints, e, 100.0, -270.0, guess, 12.0)) {
        range->target = ah;
        range->logScale = true;
        range->guesses.firstIsClose = close;
        if (close && ah > 1e-250)
            range->close = closeDewPoint(e, guess);
    }
    return hints;
}

inline auto dewPointHints(const HygrelClass& e, double ah)
{
    return deferredHints([&e, ah] { return dewPointSearchHints(e, ah); });
}

} // namespace vapcore::fast
