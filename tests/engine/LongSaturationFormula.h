// The saturation formula in long double, for the tests that hold the
// engine's bounds against a higher precision: the same constants as
// engine/SaturationFormulas.h, over ice below 0 degC and over water from 0.
#ifndef HYGREL_TESTS_LONG_SATURATION_FORMULA_H
#define HYGREL_TESTS_LONG_SATURATION_FORMULA_H

#include "SaturationFormulas.h"

#include <cmath>

namespace longformula {

using Long = long double;

// ln of the saturation pressure, hPa, at x degC (below 100).
inline Long logPressure(Long x)
{
    const Long tk = x + Long(vapcore::kCelsiusToKelvin);
    if (!(x >= 0.0L)) {
        return ((Long(-6024.5282) / tk + Long(24.7219)) + Long(0.010613868) * tk) -
               (Long(vapcore::kIceQuadratic) * tk) * tk - Long(0.49382577) * std::log(tk);
    }
    return Long(2.433502) * std::log(tk) +
           (((Long(-6096.9385) / tk + Long(16.635794)) - Long(vapcore::kWaterLinear) * tk) +
            Long(vapcore::kWaterQuadratic) * tk * tk);
}

} // namespace longformula

#endif
