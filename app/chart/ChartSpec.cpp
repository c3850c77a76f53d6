/*
 * Decides whether a chart description can be drawn and turns each refusal into a message in the
 * chart's language. checkChartSpec runs the range checks, then the pressure limits, then an engine
 * call for saturated air at the right edge, then the picture size, and reports only the first
 * problem found. readChartRanges parses three field texts into a copy of the description and runs
 * the same full check on that copy. The caller's description therefore changes only when the whole
 * result passes.
 */
#include "ChartSpec.h"

#include "FieldText.h"
#include "HygrelClass.h"

#include <cmath>

namespace hygrel::chart {

namespace {

bool finite(double v) { return std::isfinite(v); }

// Pairs a problem code with its text, so a returned message matches its code.
SpecCheck problem(SpecProblem p, Language language) { return SpecCheck{p, problemText(p, language)}; }

// Every side and margin must be a finite, non-negative number, and neither side may exceed
// kLargestPicture. The plot left inside the margins must keep its minimum size; the defaults leave
// 960 - 48 - 96 = 816 by 640 - 72 - 64 = 504 pixels.
SpecProblem checkPlot(const PlotLayout& l)
{
    const double sides[] = {l.width, l.height, l.marginLeft, l.marginRight, l.marginTop, l.marginBottom};
    for (double v : sides)
        if (!finite(v) || v < 0.0)
            return SpecProblem::PlotSize;
    if (l.width > kLargestPicture || l.height > kLargestPicture)
        return SpecProblem::PlotSize;
    if (l.width - l.marginLeft - l.marginRight < kSmallestPlotWidth ||
        l.height - l.marginTop - l.marginBottom < kSmallestPlotHeight)
        return SpecProblem::PlotSize;
    return SpecProblem::None;
}

// The not-a-number checks come first because any comparison with NaN is false and would slip past
// the later tests. The limits are checked before the span, so -120..0 reports DryBulbLimits,
// 10..10.5 (span 0.5) reports DryBulbSpan, and 20..20 reports DryBulbOrder.
SpecProblem checkRanges(const ChartRanges& r)
{
    if (!finite(r.dryBulbMin))
        return SpecProblem::DryBulbMinNotNumber;
    if (!finite(r.dryBulbMax))
        return SpecProblem::DryBulbMaxNotNumber;
    if (!finite(r.humidityMax))
        return SpecProblem::HumidityMaxNotNumber;
    if (!(r.dryBulbMin < r.dryBulbMax))
        return SpecProblem::DryBulbOrder;
    if (r.dryBulbMin < kLowestDryBulb || r.dryBulbMax > kHighestDryBulb)
        return SpecProblem::DryBulbLimits;
    const double span = r.dryBulbMax - r.dryBulbMin;
    if (span < kSmallestDryBulbSpan || span > kLargestDryBulbSpan)
        return SpecProblem::DryBulbSpan;
    if (r.humidityMax < kSmallestHumidityMax || r.humidityMax > kLargestHumidityMax)
        return SpecProblem::HumidityMax;
    return SpecProblem::None;
}

// The saturation curve must exist across the whole range: at the right
// edge the saturation pressure must stay below the total pressure.
bool saturationAcrossRange(const ChartSpec& spec)
{
    // Asks the engine for the humidity of saturated air (100 %) at the right edge and the total
    // pressure. A non-positive return, or a humidity that is not a positive finite number, means
    // the saturation curve cannot be formed there.
    HygrelClass engine(spec.pressureMmHg);
    double db = spec.ranges.dryBulbMax;
    double rh = 100.0;
    double ah = 0.0;
    return engine.F_DBRH2AH(db, rh, ah) > 0 && finite(ah) && ah > 0.0;
}

} // namespace

SpecCheck checkChartSpec(const ChartSpec& spec)
{
    if (SpecProblem p = checkRanges(spec.ranges); p != SpecProblem::None)
        return problem(p, spec.language);
    // Pressure is checked before the saturation test because that test builds the engine at this
    // pressure.
    if (!finite(spec.pressureMmHg) || spec.pressureMmHg < kLowestPressure || spec.pressureMmHg > kHighestPressure)
        return problem(SpecProblem::Pressure, spec.language);
    if (!saturationAcrossRange(spec))
        return problem(SpecProblem::Boiling, spec.language);
    if (SpecProblem p = checkPlot(spec.layout); p != SpecProblem::None)
        return problem(p, spec.language);
    return {};
}

SpecCheck readChartRanges(const std::string& dryBulbMinText, const std::string& dryBulbMaxText,
                          const std::string& humidityMaxText, bool decimalComma, ChartSpec& spec)
{
    // The texts are parsed into a copy, so a failure at any step leaves `spec` as it was. The copy
    // also carries the current pressure and layout, so a problem in them refuses the new ranges
    // too.
    ChartSpec candidate = spec;
    if (!ReadFieldNumber(dryBulbMinText, decimalComma, candidate.ranges.dryBulbMin))
        return problem(SpecProblem::DryBulbMinNotNumber, spec.language);
    if (!ReadFieldNumber(dryBulbMaxText, decimalComma, candidate.ranges.dryBulbMax))
        return problem(SpecProblem::DryBulbMaxNotNumber, spec.language);
    if (!ReadFieldNumber(humidityMaxText, decimalComma, candidate.ranges.humidityMax))
        return problem(SpecProblem::HumidityMaxNotNumber, spec.language);
    SpecCheck check = checkChartSpec(candidate);
    if (check.ok())
        spec.ranges = candidate.ranges;
    return check;
}

// The limits in these texts are written out as literals and do not follow the k-constants;
// changing one needs a change to the other. None, and any value outside the cases, gives an empty
// string.
std::string problemText(SpecProblem p, Language language)
{
    const bool ja = language == Language::Japanese;
    switch (p) {
    case SpecProblem::None:
        return {};
    case SpecProblem::DryBulbMinNotNumber:
        return ja ? "乾球温度の下限が数値ではありません。" : "The lowest dry-bulb temperature is not a number.";
    case SpecProblem::DryBulbMaxNotNumber:
        return ja ? "乾球温度の上限が数値ではありません。" : "The highest dry-bulb temperature is not a number.";
    case SpecProblem::HumidityMaxNotNumber:
        return ja ? "絶対湿度の上限が数値ではありません。" : "The highest absolute humidity is not a number.";
    case SpecProblem::DryBulbOrder:
        return ja ? "乾球温度の下限は上限より小さくしてください。"
                  : "The lowest dry-bulb temperature must be below the highest.";
    case SpecProblem::DryBulbSpan:
        return ja ? "乾球温度の幅は 1 ～ 150 °C にしてください。"
                  : "The dry-bulb range must span 1 to 150 °C.";
    case SpecProblem::DryBulbLimits:
        return ja ? "乾球温度は -100 ～ 200 °C の範囲にしてください。"
                  : "Dry-bulb temperatures must lie between -100 and 200 °C.";
    case SpecProblem::HumidityMax:
        return ja ? "絶対湿度の上限は 0.001 ～ 1 kg/kg' にしてください。"
                  : "The highest absolute humidity must lie between 0.001 and 1 kg/kg'.";
    case SpecProblem::Pressure:
        return ja ? "圧力は 100 ～ 1600 mmHg にしてください。"
                  : "The pressure must lie between 100 and 1600 mmHg.";
    case SpecProblem::Boiling:
        return ja ? "乾球温度の上限がこの圧力での沸点に達しています。"
                  : "The highest dry-bulb temperature reaches the boiling point at this pressure.";
    case SpecProblem::PlotSize:
        return ja ? "グラフの大きさが描画に適しません。" : "The chart is too small or too large to draw.";
    }
    return {};
}

} // namespace hygrel::chart
