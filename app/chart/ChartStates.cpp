/*
 * Keeps a bounded trail of computed moist-air states and formats the seven values of one state as
 * display lines. StateTrail refuses any state holding a non-finite value and drops the oldest
 * state once its length is exceeded. stateValueLines picks the labels by language and the enthalpy
 * unit text by unit system.
 */
#include "ChartStates.h"

#include "FieldText.h"
#include "Numbers.h"

#include <cmath>

namespace hygrel::chart {

// A length of zero becomes one, so the trail always keeps at least the newest state.
StateTrail::StateTrail(std::size_t length) : length_(length == 0 ? 1 : length) {}

bool StateTrail::add(const MoistAirState& s)
{
    // All seven values are checked before anything is stored, so a refused state leaves the trail
    // as it was.
    const double values[] = {s.dryBulb, s.relativeHumidity, s.humidity, s.enthalpy, s.volume, s.wetBulb, s.dewPoint};
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    states_.push_back(s);
    // With the default length of 8, the ninth accepted state pushes out the first.
    while (states_.size() > length_)
        states_.pop_front();
    return true;
}

std::vector<std::string> stateValueLines(const MoistAirState& s, UnitSystem units, Language language)
{
    const bool ja = language == Language::Japanese;
    const bool si = units == UnitSystem::SI;
    return {
        (ja ? "乾球温度 " : "DB ") + FormatFloat("0.00", s.dryBulb) + " °C",
        (ja ? "相対湿度 " : "RH ") + FormatFloat("0.00", s.relativeHumidity) + " %",
        (ja ? "絶対湿度 " : "X ") + FormatHumidity(s.humidity, "0.00000", "0.0e+00") + " kg/kg'",
        (ja ? "比エンタルピ " : "H ") + FormatEnthalpy(s.enthalpy, si, "0.00", "0.0e+00") +
            (si ? " kJ/kg" : " kcal/kg"),
        (ja ? "湿球温度 " : "WB ") + FormatFloat("0.00", s.wetBulb) + " °C",
        (ja ? "比容積 " : "V ") + FormatVolume(s.volume, "0.0000", "0.0e+00") + " m³/kg",
        (ja ? "露点温度 " : "DP ") + FormatFloat("0.00", s.dewPoint) + " °C",
    };
}

} // namespace hygrel::chart
