/*
 * Maps between states and plot pixels with two linear scales built from the layout margins and the
 * chart ranges. The y axis is flipped so that humidity grows upwards. stateAtPixel checks the
 * settings and the plot edges first, then inverts the scales and formats the values the way the
 * calculator's fields show them.
 */
#include "ChartGeometry.h"

#include "FieldText.h"
#include "Numbers.h"

namespace hygrel::chart {

ChartGeometry::ChartGeometry(const ChartSettings& settings)
    : left_(settings.layout.marginLeft),
      right_(settings.layout.width - settings.layout.marginRight),
      top_(settings.layout.marginTop),
      bottom_(settings.layout.height - settings.layout.marginBottom),
      dryBulbMin_(settings.ranges.dryBulbMin),
      dryBulbMax_(settings.ranges.dryBulbMax),
      humidityMax_(settings.ranges.humidityMax)
{
}

PixelPoint ChartGeometry::toPixel(double dryBulb, double humidity) const
{
    // Example: dry bulb 0..50 °C across columns 60..560, and humidity 0..0.03 down rows 420..20.
    // Then 25 degC and 0.015 kg/kg' map to the pixel (310, 220).
    const double fx = (dryBulb - dryBulbMin_) / (dryBulbMax_ - dryBulbMin_);
    const double fy = humidity / humidityMax_;
    return {left_ + fx * (right_ - left_), bottom_ - fy * (bottom_ - top_)};
}

double ChartGeometry::dryBulbAt(double x) const
{
    return dryBulbMin_ + (x - left_) / (right_ - left_) * (dryBulbMax_ - dryBulbMin_);
}

double ChartGeometry::humidityAt(double y) const { return (bottom_ - y) / (bottom_ - top_) * humidityMax_; }

bool ChartGeometry::insidePlot(PixelPoint p) const
{
    return p.x >= left_ && p.x <= right_ && p.y >= top_ && p.y <= bottom_;
}

std::optional<ClickedState> stateAtPixel(const ChartSettings& settings, PixelPoint p)
{
    // This check comes first because the inverse scales divide by the plot's size and by the
    // ranges, and the check bounds both.
    if (!checkChartSettings(settings).ok())
        return std::nullopt;
    const ChartGeometry geometry(settings);
    if (!geometry.insidePlot(p))
        return std::nullopt;
    ClickedState state;
    state.dryBulb = geometry.dryBulbAt(p.x);
    state.humidity = geometry.humidityAt(p.y);
    state.dryBulbText = FormatFloat("0.00", state.dryBulb);
    state.humidityText = FormatHumidity(state.humidity, "0.00000", "0.0e+00");
    return state;
}

} // namespace hygrel::chart
