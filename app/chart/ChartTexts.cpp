/*
 * Builds the chart's title, axis names and line names in Japanese or English, and formats numbers
 * and the total pressure for them. The title carries the pressure in kPa for SI or in mmHg for
 * MKS. The enthalpy name carries kJ/kg or kcal/kg to match.
 */
#include "ChartTexts.h"

#include "Numbers.h"

namespace hygrel::chart {

namespace {
// The standard-atmosphere ratio: 760 mmHg gives 760 × 101.325 / 760 = 101.325 kPa.
constexpr double kKPaPerMmHg = 101.325 / 760.0;
}

// Builds a picture of "0" followed by a point and one zero per decimal, e.g. "0.000" for 3; zero
// or negative decimals give "0".
std::string fixedText(double value, int decimals)
{
    std::string picture = "0";
    if (decimals > 0) {
        picture += '.';
        picture.append(static_cast<std::size_t>(decimals), '0');
    }
    return FormatFloat(picture, value);
}

std::string pressureText(UnitSystem units, double pressureMmHg)
{
    if (units == UnitSystem::SI)
        return fixedText(pressureMmHg * kKPaPerMmHg, 3) + " kPa";
    // With the "0.00" picture, 760 formats as "760.00", loses its zeros to "760." and then its
    // point to "760"; 745.5 ends as "745.5". The point stops the zero loop, so integer zeros stay.
    std::string text = fixedText(pressureMmHg, 2);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text + " mmHg";
}

ChartWords chartWords(Language language, UnitSystem units, double pressureMmHg)
{
    const std::string pressure = " (" + pressureText(units, pressureMmHg) + ")";
    const std::string enthalpyUnit = units == UnitSystem::SI ? " [kJ/kg]" : " [kcal/kg]";
    if (language == Language::Japanese)
        return {"空気線図" + pressure, "乾球温度 [°C]", "絶対湿度 [kg/kg']", "飽和曲線",
                "相対湿度 [%]", "湿球温度 [°C]", "比エンタルピ" + enthalpyUnit, "比容積 [m³/kg]"};
    return {"Psychrometric chart" + pressure, "Dry-bulb temperature [°C]", "Absolute humidity [kg/kg']",
            "Saturation curve", "Relative humidity [%]", "Wet-bulb temperature [°C]",
            "Specific enthalpy" + enthalpyUnit, "Specific volume [m³/kg]"};
}

} // namespace hygrel::chart
