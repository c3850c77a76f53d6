// What chart to draw: the ranges, the total pressure, the unit system, the
// language and the picture's size; and the check that refuses a description
// that leaves nothing sensible to draw.
#pragma once

#include <string>

namespace hygrel::chart {

enum class UnitSystem { SI, MKS };
enum class Language { Japanese, English };

struct ChartRanges {
    double dryBulbMin = -10.0;  // degC, left edge
    double dryBulbMax = 50.0;   // degC, right edge
    double humidityMax = 0.030; // kg/kg', top edge (the bottom is 0)
};

// The picture and the plot inside it, in pixels.
struct PlotLayout {
    double width = 960.0;
    double height = 640.0;
    double marginLeft = 48.0;
    double marginRight = 96.0;
    double marginTop = 72.0;
    double marginBottom = 64.0;
};

struct ChartSettings {
    ChartRanges ranges;
    double pressureMmHg = 760.0; // total pressure of the air, mmHg
    UnitSystem units = UnitSystem::SI;
    Language language = Language::Japanese;
    PlotLayout layout;
    bool comfortZone = false; // shade the comfort zone (vapcore_comfort_zone)
};

// The limits a chart range must keep.
inline constexpr double kLowestDryBulb = -100.0;   // degC
inline constexpr double kHighestDryBulb = 200.0;   // degC
inline constexpr double kSmallestDryBulbSpan = 1.0; // K
inline constexpr double kLargestDryBulbSpan = 150.0; // K
inline constexpr double kSmallestHumidityMax = 0.001; // kg/kg'
inline constexpr double kLargestHumidityMax = 1.0;    // kg/kg'
inline constexpr double kLowestPressure = 100.0;      // mmHg
inline constexpr double kHighestPressure = 1600.0;    // mmHg
inline constexpr double kSmallestPlotWidth = 120.0;   // pixels
inline constexpr double kSmallestPlotHeight = 90.0;   // pixels
inline constexpr double kLargestPicture = 20000.0;    // pixels, either side

enum class SettingsProblem {
    None,
    DryBulbMinNotNumber,
    DryBulbMaxNotNumber,
    HumidityMaxNotNumber,
    DryBulbOrder,       // minimum not below maximum
    DryBulbSpan,        // span too small or too large
    DryBulbLimits,      // an edge outside kLowestDryBulb..kHighestDryBulb
    HumidityMax,        // not above 0, or outside the limits
    Pressure,           // not a number or outside the limits
    Boiling,            // saturation cannot be formed at the right edge
    PlotSize,           // picture too small, too large or not a number
};

struct SettingsCheck {
    SettingsProblem problem = SettingsProblem::None;
    std::string message; // in the chart's language; empty when fine
    bool ok() const { return problem == SettingsProblem::None; }
};

// Checks a whole description; the first problem found is reported.
SettingsCheck checkChartSettings(const ChartSettings& settings);

// Reads the three range fields as the calculator reads its own fields (a
// decimal comma where the locale has one) and checks the result. On success
// the ranges of `settings` are replaced; on failure `settings` is left alone.
SettingsCheck readChartRanges(const std::string& dryBulbMinText, const std::string& dryBulbMaxText,
                          const std::string& humidityMaxText, bool decimalComma, ChartSettings& settings);

// The text of a problem in a language.
std::string problemText(SettingsProblem problem, Language language);

} // namespace hygrel::chart
