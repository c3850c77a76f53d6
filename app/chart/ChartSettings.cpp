/*
 * Validates a chart description and words each problem in English or Japanese. checkChartSettings
 * runs the range checks, then the pressure limits, then a saturation probe at the highest dry
 * bulb, then the layout. It returns the first problem found, together with its text.
 * readChartRanges parses three field texts and applies them only when the whole description passes
 * with them.
 */
#include "ChartSettings.h"

#include "FieldText.h"
#include "HygrelClass.h"

#include <cmath>

namespace hygrel::chart {

namespace {

bool finite(double v) { return std::isfinite(v); }

// Pairs a problem with its text in the language the settings ask for.
SettingsCheck problem(SettingsProblem p, Language language) { return SettingsCheck{p, problemText(p, language)}; }

SettingsProblem checkPlot(const PlotLayout& l)
{
    // Every size and margin must be finite and non-negative; NaN fails the isfinite test.
    const double sides[] = {l.width, l.height, l.marginLeft, l.marginRight, l.marginTop, l.marginBottom};
    for (double v : sides)
        if (!finite(v) || v < 0.0)
            return SettingsProblem::PlotSize;
    if (l.width > kLargestPicture || l.height > kLargestPicture)
        return SettingsProblem::PlotSize;
    // The plot is the picture less its margins. For example, a width of 800 with margins of 60 and
    // 40 leaves 700 pixels, and that must reach kSmallestPlotWidth.
    if (l.width - l.marginLeft - l.marginRight < kSmallestPlotWidth ||
        l.height - l.marginTop - l.marginBottom < kSmallestPlotHeight)
        return SettingsProblem::PlotSize;
    return SettingsProblem::None;
}

SettingsProblem checkRanges(const ChartRanges& r)
{
    // The order of these tests decides which problem is reported when several hold: unreadable
    // values first, then the order of the bounds, their limits, the span and the humidity.
    if (!finite(r.dryBulbMin))
        return SettingsProblem::DryBulbMinNotNumber;
    if (!finite(r.dryBulbMax))
        return SettingsProblem::DryBulbMaxNotNumber;
    if (!finite(r.humidityMax))
        return SettingsProblem::HumidityMaxNotNumber;
    // The test is written negated so that equal bounds also fail.
    if (!(r.dryBulbMin < r.dryBulbMax))
        return SettingsProblem::DryBulbOrder;
    if (r.dryBulbMin < kLowestDryBulb || r.dryBulbMax > kHighestDryBulb)
        return SettingsProblem::DryBulbLimits;
    const double span = r.dryBulbMax - r.dryBulbMin;
    if (span < kSmallestDryBulbSpan || span > kLargestDryBulbSpan)
        return SettingsProblem::DryBulbSpan;
    if (r.humidityMax < kSmallestHumidityMax || r.humidityMax > kLargestHumidityMax)
        return SettingsProblem::HumidityMax;
    return SettingsProblem::None;
}

// The saturation curve must exist across the whole range: at the right
// edge the saturation pressure must stay below the total pressure.
bool saturationAcrossRange(const ChartSettings& settings)
{
    // The engine takes its inputs as non-const references, so db, rh and ah are local variables.
    HygrelClass engine(settings.pressureMmHg);
    double db = settings.ranges.dryBulbMax;
    double rh = 100.0;
    double ah = 0.0;
    // A refused answer, a non-finite humidity and a humidity that is not positive all count as
    // boiling.
    return engine.F_DBRH2AH(db, rh, ah) > 0 && finite(ah) && ah > 0.0;
}

} // namespace

SettingsCheck checkChartSettings(const ChartSettings& settings)
{
    if (SettingsProblem p = checkRanges(settings.ranges); p != SettingsProblem::None)
        return problem(p, settings.language);
    // The pressure is checked before the saturation probe, so the probe's engine is only built at
    // a pressure within the limits.
    if (!finite(settings.pressureMmHg) || settings.pressureMmHg < kLowestPressure || settings.pressureMmHg > kHighestPressure)
        return problem(SettingsProblem::Pressure, settings.language);
    if (!saturationAcrossRange(settings))
        return problem(SettingsProblem::Boiling, settings.language);
    // The layout is checked last, so a description with bad ranges reports the range problem even
    // when its layout is also wrong.
    if (SettingsProblem p = checkPlot(settings.layout); p != SettingsProblem::None)
        return problem(p, settings.language);
    return {};
}

SettingsCheck readChartRanges(const std::string& dryBulbMinText, const std::string& dryBulbMaxText,
                          const std::string& humidityMaxText, bool decimalComma, ChartSettings& settings)
{
    // The texts are parsed into a copy, so `settings` stays untouched on any failure. The whole
    // candidate, including the current pressure and layout, must pass before its ranges alone are
    // copied back.
    ChartSettings candidate = settings;
    // The first unreadable field is reported, and the fields after it are not read.
    if (!ReadFieldNumber(dryBulbMinText, decimalComma, candidate.ranges.dryBulbMin))
        return problem(SettingsProblem::DryBulbMinNotNumber, settings.language);
    if (!ReadFieldNumber(dryBulbMaxText, decimalComma, candidate.ranges.dryBulbMax))
        return problem(SettingsProblem::DryBulbMaxNotNumber, settings.language);
    if (!ReadFieldNumber(humidityMaxText, decimalComma, candidate.ranges.humidityMax))
        return problem(SettingsProblem::HumidityMaxNotNumber, settings.language);
    SettingsCheck check = checkChartSettings(candidate);
    if (check.ok())
        settings.ranges = candidate.ranges;
    return check;
}

std::string problemText(SettingsProblem p, Language language)
{
    const bool ja = language == Language::Japanese;
    switch (p) {
    case SettingsProblem::None:
        return {};
    case SettingsProblem::DryBulbMinNotNumber:
        return ja ? "乾球温度の下限が数値ではありません。" : "The lowest dry-bulb temperature is not a number.";
    case SettingsProblem::DryBulbMaxNotNumber:
        return ja ? "乾球温度の上限が数値ではありません。" : "The highest dry-bulb temperature is not a number.";
    case SettingsProblem::HumidityMaxNotNumber:
        return ja ? "絶対湿度の上限が数値ではありません。" : "The highest absolute humidity is not a number.";
    case SettingsProblem::DryBulbOrder:
        return ja ? "乾球温度の下限は上限より小さくしてください。"
                  : "The lowest dry-bulb temperature must be below the highest.";
    case SettingsProblem::DryBulbSpan:
        return ja ? "乾球温度の幅は 1 ～ 150 °C にしてください。"
                  : "The dry-bulb range must span 1 to 150 °C.";
    case SettingsProblem::DryBulbLimits:
        return ja ? "乾球温度は -100 ～ 200 °C の範囲にしてください。"
                  : "Dry-bulb temperatures must lie between -100 and 200 °C.";
    case SettingsProblem::HumidityMax:
        return ja ? "絶対湿度の上限は 0.001 ～ 1 kg/kg' にしてください。"
                  : "The highest absolute humidity must lie between 0.001 and 1 kg/kg'.";
    case SettingsProblem::Pressure:
        return ja ? "圧力は 100 ～ 1600 mmHg にしてください。"
                  : "The pressure must lie between 100 and 1600 mmHg.";
    case SettingsProblem::Boiling:
        return ja ? "乾球温度の上限がこの圧力での沸点に達しています。"
                  : "The highest dry-bulb temperature reaches the boiling point at this pressure.";
    case SettingsProblem::PlotSize:
        return ja ? "グラフの大きさが描画に適しません。" : "The chart is too small or too large to draw.";
    }
    // This is reached only for a value outside the enumerators listed in the switch.
    return {};
}

} // namespace hygrel::chart
