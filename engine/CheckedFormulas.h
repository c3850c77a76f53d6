// The expressions the engine checks once each (checkedExpression in
// CheckedArithmetic.h), written once for any number type, so that the
// engine evaluates them on double and, when a result is not finite, on
// Real, and a test can hold each to the checks of its operations one by
// one. Every one has the form that rule asks for: each intermediate result
// reaches the result only through + - *, as a dividend or as the argument
// of a logarithm; only arguments divide.
#pragma once

#include "SaturationFormulas.h"

namespace vapcore::formulas {

// The wet-bulb relation's denominator, the humid heat at humidity ah
// (kg/kg'): cpVapour and cpAir in kcal/(kg K).
template <class Number>
Number humidHeat(Number cpVapour, Number ah, Number cpAir)
{
    return cpVapour * ah + cpAir;
}

// The dry bulb, degC, of the wet-bulb relation at wet bulb wb (degC),
// saturation humidity xs and humidity ah (kg/kg'), bulb heats c
// (kcal/(kg K)) and latent (kcal/kg), humid heat b = humidHeat(ah).
template <class Number>
Number wetBulbDryBulb(Number xs, Number ah, Number cpVapour, Number cpAir, Number latent, Number c, Number wb,
                      Number b)
{
    const Number a = cpVapour * xs + cpAir;
    const Number d = xs - ah;
    return ((latent - c * wb) * d + a * wb) / b;
}

// Absolute humidity, kg/kg', from vapour pressure pw and the excess d of
// the total pressure over it (both in one unit), molar masses in g/mol.
template <class Number>
Number humidityOfPressures(Number molarMassWater, Number molarMassAir, Number pw, Number d)
{
    return (molarMassWater / molarMassAir) * pw / d;
}

// Vapour pressure at relative humidity rh (%) from the saturation pressure
// pws, in its unit.
template <class Number>
Number vapourPressureAtHumidity(Number pws, Number rh)
{
    return pws * rh * 0.01;
}

// Relative humidity, %, from total pressure pa and saturation pressure pws
// (both mmHg), humidity ah (kg/kg') and k = Mw/Ma + ah.
template <class Number>
Number relativeHumidity(Number pa, Number ah, Number pws, Number k)
{
    return pa * ah * 100.0 / pws / k;
}

} // namespace vapcore::formulas
