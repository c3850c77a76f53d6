// The chart's words in its two languages and the numbers it writes.
#pragma once

#include "ChartSettings.h"

#include <string>

namespace hygrel::chart {

struct ChartWords {
    std::string title;            // with the pressure in use
    std::string dryBulbAxis;
    std::string humidityAxis;
    std::string saturation;
    std::string relativeHumidity;
    std::string wetBulb;
    std::string enthalpy;         // with the unit of the unit system
    std::string volume;
};

ChartWords chartWords(Language language, UnitSystem units, double pressureMmHg);

// The pressure as the chart's title states it: kPa with three decimals in
// SI, mmHg with at most two decimals (trailing zeros dropped) in MKS.
std::string pressureText(UnitSystem units, double pressureMmHg);

// A number with `decimals` digits after the point.
std::string fixedText(double value, int decimals);

} // namespace hygrel::chart
