// The two saturation-pressure formulas below 100 degC, over ice and over
// liquid water, as logarithms of the pressure in hPa. The engine's
// saturation pressure takes them as they stand; the search hints (fast/)
// invert them. `Number` is Real in the engine, whose arithmetic is checked,
// and double in the hints.
#pragma once

#include "ElementaryFunctions.h"

namespace vapcore {

inline constexpr double kCelsiusToKelvin = 273.15;

// Three coefficients are kept one unit in the last place above the nearest
// double of their decimal figure (0.02711193, 1.673952e-5, 1.3198825e-5).
inline constexpr double kWaterLinear = 0x1.bc33ad2b9cbbfp-6;    // 0.027111930000000003
inline constexpr double kWaterQuadratic = 0x1.18d7b0e225c69p-16; // 1.6739520000000003e-05
inline constexpr double kIceQuadratic = 0x1.bae10b1ef74f0p-17;   // 1.3198825000000001e-05

// Logarithm of the saturation pressure over ice, hPa, at tk kelvin.
template <class Number>
inline Number iceLogHPa(Number tk)
{
    Number lnP = (-6024.5282 / tk + 24.7219) + 0.010613868 * tk;
    lnP = lnP - (kIceQuadratic * tk) * tk;
    lnP = lnP - 0.49382577 * logOf(tk);
    return lnP;
}

// The same over liquid water.
template <class Number>
inline Number waterLogHPa(Number tk)
{
    const Number bracket = ((-6096.9385 / tk + 16.635794) - kWaterLinear * tk) + kWaterQuadratic * tk * tk;
    return 2.433502 * logOf(tk) + bracket;
}

} // namespace vapcore
