// The mapping between a state (dry bulb, absolute humidity) and a pixel of
// the plot, both ways: dry bulb grows to the right, humidity upwards.
#pragma once

#include "ChartPrimitives.h"
#include "ChartSettings.h"

#include <optional>
#include <string>

namespace hygrel::chart {

class ChartGeometry {
public:
    explicit ChartGeometry(const ChartSettings& settings);

    // dryBulb in degC, humidity in kg/kg'.
    PixelPoint toPixel(double dryBulb, double humidity) const;
    double dryBulbAt(double x) const; // degC at pixel column x
    double humidityAt(double y) const; // kg/kg' at pixel row y

    bool insidePlot(PixelPoint p) const; // edges included
    double left() const { return left_; }
    double right() const { return right_; }
    double top() const { return top_; }
    double bottom() const { return bottom_; }

private:
    double left_, right_, top_, bottom_;
    double dryBulbMin_, dryBulbMax_, humidityMax_;
};

// What a click on the plot gives the calculator: the dry bulb and the
// absolute humidity of the point, and the texts the calculator's fields
// would show for them ("0.00" and the humidity display rule), to be typed
// into the DB and X fields.
struct ClickedState {
    double dryBulb = 0.0;  // degC
    double humidity = 0.0; // kg/kg'
    std::string dryBulbText;
    std::string humidityText;
};

// Nothing outside the plot (edges included) counts as a click on the chart.
std::optional<ClickedState> stateAtPixel(const ChartSettings& settings, PixelPoint p);

} // namespace hygrel::chart
