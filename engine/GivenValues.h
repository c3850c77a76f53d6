// How the calculator and the state interface hand given values to the
// engine and take its enthalpy back: the engine works in kcal/kg, and a dew
// point stands in for the absolute humidity of air saturated at it. One
// copy of these rules serves the window's model and the C state interface,
// so both give the same bits for the same pair.
#pragma once

#include "ExtendedProduct.h"
#include "HygrelClass.h"

namespace vapcore {

// kJ per kcal for showing an enthalpy in kJ/kg: 4.1868 held in single
// precision, the same figure as the engine's KJPerKcal.
inline constexpr double kKJPerKcalDisplay = 4.1868000030517578125;

// The reciprocal of the display factor, 0.23884589645340120605, held with
// a 64-bit significand: 0xf49404c834636f99 * 2^-66.
inline constexpr ExtendedConstant kKcalPerKJExtended{0xf49404c834636f99u, -66};

// An enthalpy given in kJ/kg as kcal/kg: multiplied by the reciprocal of
// the display factor in extended precision, then held as a double; the same
// bits on every platform (ExtendedProduct.h).
inline double KcalFromKJ(double kj) { return extendedProduct(kj, kKcalPerKJExtended); }

// An enthalpy in kcal/kg as shown in kJ/kg.
inline double KJFromKcal(double kcal) { return kcal * kKJPerKcalDisplay; }

// The absolute humidity [kg/kg'] of air whose dew point is `dp` [degC]: the
// saturation pressure at the dew point is the vapour pressure of the air.
// Returns the engine's result code; `ah` receives whatever the humidity
// relation writes, also when it fails, and is left alone when the
// saturation pressure fails.
inline int HumidityFromDewPoint(HygrelClass& engine, double dp, double& ah)
{
    double pressure = 0.0;
    if (engine.F_DB2PWS(dp, pressure) != 1)
        return -1;
    return engine.F_PW2AH(pressure, ah);
}

} // namespace vapcore
