/*
 * Wraps one engine instance set to the chart's pressure so that each relation returns an optional
 * value. Every method goes through one member-pointer helper, except the one-input dew point,
 * which repeats the same steps inline. Each engine call is counted in calls(), whether the engine
 * answers or refuses.
 */
#include "ChartRelations.h"

#include <cmath>

namespace hygrel::chart {

ChartRelations::ChartRelations(double pressureMmHg, UnitSystem units) : engine_(pressureMmHg)
{
    // Unit mode 1 takes and gives enthalpy in kJ/kg; no other relation used
    // here depends on it.
    engine_.Mode = units == UnitSystem::SI ? 1 : 0;
}

std::optional<double> ChartRelations::call(Method method, double a, double b)
{
    ++calls_;
    double out = 0.0;
    // a and b are by-value copies, so the engine's non-const references never reach the caller's
    // variables. An answer is kept only when the engine returns a positive code and the result is
    // finite.
    if ((engine_.*method)(a, b, out) > 0 && std::isfinite(out))
        return out;
    return std::nullopt;
}

std::optional<double> ChartRelations::humidity(double dryBulb, double relativeHumidity)
{
    return call(&HygrelClass::F_DBRH2AH, dryBulb, relativeHumidity);
}

// This is not routed through call(), because F_AH2DP takes one input and its output and so does
// not match the Method shape.
std::optional<double> ChartRelations::dewPoint(double humidity)
{
    ++calls_;
    double out = 0.0;
    if (engine_.F_AH2DP(humidity, out) > 0 && std::isfinite(out))
        return out;
    return std::nullopt;
}

std::optional<double> ChartRelations::wetBulb(double dryBulb, double humidity)
{
    return call(&HygrelClass::F_DBAH2WB, dryBulb, humidity);
}

std::optional<double> ChartRelations::dryBulbOnWetBulb(double wetBulb, double humidity)
{
    return call(&HygrelClass::F_WBAH2DB, wetBulb, humidity);
}

std::optional<double> ChartRelations::enthalpy(double dryBulb, double humidity)
{
    return call(&HygrelClass::F_DBAH2EN, dryBulb, humidity);
}

std::optional<double> ChartRelations::humidityOnEnthalpy(double enthalpy, double dryBulb)
{
    return call(&HygrelClass::F_ENDB2AH, enthalpy, dryBulb);
}

std::optional<double> ChartRelations::volume(double dryBulb, double humidity)
{
    return call(&HygrelClass::F_DBAH2SV, dryBulb, humidity);
}

std::optional<double> ChartRelations::dryBulbOnVolume(double volume, double humidity)
{
    return call(&HygrelClass::F_SVAH2DB, volume, humidity);
}

} // namespace hygrel::chart
