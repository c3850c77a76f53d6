// The engine's relations at the chart's total pressure, as values: each
// answer is empty when the engine refuses it or gives a value that is not
// finite. Enthalpies are in the chart's unit (kJ/kg in SI, kcal/kg in MKS).
#pragma once

#include "ChartSettings.h"
#include "HygrelClass.h"

#include <optional>

namespace hygrel::chart {

class ChartRelations {
public:
    ChartRelations(double pressureMmHg, UnitSystem units);

    std::optional<double> humidity(double dryBulb, double relativeHumidity);     // F_DBRH2AH
    std::optional<double> saturationHumidity(double dryBulb) { return humidity(dryBulb, 100.0); }
    std::optional<double> dewPoint(double humidity);                             // F_AH2DP
    std::optional<double> wetBulb(double dryBulb, double humidity);              // F_DBAH2WB
    std::optional<double> dryBulbOnWetBulb(double wetBulb, double humidity);     // F_WBAH2DB
    std::optional<double> enthalpy(double dryBulb, double humidity);             // F_DBAH2EN
    std::optional<double> humidityOnEnthalpy(double enthalpy, double dryBulb);   // F_ENDB2AH
    std::optional<double> volume(double dryBulb, double humidity);               // F_DBAH2SV
    std::optional<double> dryBulbOnVolume(double volume, double humidity);       // F_SVAH2DB

    long calls() const { return calls_; }

private:
    using Method = int (HygrelClass::*)(double&, double&, double&);
    std::optional<double> call(Method method, double a, double b);

    HygrelClass engine_;
    long calls_ = 0;
};

} // namespace hygrel::chart
