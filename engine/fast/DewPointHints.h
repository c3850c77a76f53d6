// The hints of the dew-point search over the saturation humidity (F_AH2DP).
// Included by the method's own file, so that these cheap hints are inlined
// into its search.
#pragma once

#include "HygrelClass.h"
#include "fast/HintSupport.h"

namespace vapcore::fast {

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
    }
    return hints;
}

inline auto dewPointHints(const HygrelClass& e, double ah)
{
    return deferredHints([&e, ah] { return dewPointSearchHints(e, ah); });
}

} // namespace vapcore::fast
