// The chart as a list of drawing primitives in pixel coordinates (x to the
// right, y downwards, origin at the top-left corner of the picture). The SVG
// writer and the window's paint box draw the same list, in list order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace hygrel::chart {

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

enum class Dash { Solid, Dashed, Dotted, DashDot };

struct Pen {
    Color color;
    double width = 1.0; // pixels
    Dash dash = Dash::Solid;
};

struct PixelPoint {
    double x = 0.0;
    double y = 0.0;
};

// What a primitive shows. Together with `value` it names one line of the
// chart: the 50 % line is {RelativeHumidity, 50}, the 15 degC wet-bulb line
// {WetBulb, 15}, an enthalpy line carries its value in the chart's unit.
enum class Feature {
    Frame,
    DryBulbGrid,    // value: dry bulb, degC
    HumidityGrid,   // value: absolute humidity, kg/kg'
    Saturation,
    RelativeHumidity, // value: %
    WetBulb,        // value: degC
    Enthalpy,       // value: kJ/kg (SI) or kcal/kg (MKS)
    Volume,         // value: m3/kg
    AxisTick,
    AxisTitle,
    Title,
    Legend,
    LineLabel,      // value: the value of the labelled line
    Message,        // why nothing is drawn
    StatePoint,     // value: index in the trail, 0 the oldest
    StateDewPoint,
    StateWetBulb,
    StateValues,
    Trail,
    ComfortZone,    // the shaded comfort zone and its name
    ProcessArrow,   // value: 0 the shaft, 1 the head
    ProcessAdpLine, // a coil's line from its outlet on to its apparatus dew point
    ProcessMixLine, // the line between two streams mixed
    ProcessPoint,   // value: 0 inlet (or first stream), 1 outlet (or mixed air), 2 ADP or second stream
    ProcessFigures, // the panel of a process's figures; value: line index
};

struct Polyline {
    std::vector<PixelPoint> points;
    Pen pen;
    Feature feature = Feature::Frame;
    double value = 0.0;
    // The feature a line label belongs to, for LineLabel texts and legend samples.
    Feature labelOf = Feature::Frame;
    // A closed outline filled with this colour (the outline drawn over it),
    // or none: an open line.
    std::optional<Color> fill = std::nullopt;
};

enum class HAnchor { Left, Center, Right };
// A text's box is one font size high, its baseline kBaselineFromTop font
// sizes below the box's top. Top: `at` is the top of the box; Middle: its
// vertical centre; Bottom: its lowest point.
enum class VAnchor { Top, Middle, Bottom };
inline constexpr double kBaselineFromTop = 0.8;

struct Text {
    PixelPoint at;
    std::string text; // UTF-8
    double fontSize = 12.0; // pixels
    HAnchor hAnchor = HAnchor::Left;
    VAnchor vAnchor = VAnchor::Top;
    Color color;
    bool bold = false;
    double rotation = 0.0; // degrees, clockwise, about `at`
    Feature feature = Feature::LineLabel;
    double value = 0.0;
    Feature labelOf = Feature::Frame; // for LineLabel: the labelled feature
    // Opaque: drawn on a band of the picture's background as high as the
    // text's box, so lines under the text do not hide it.
    bool halo = false;
};

enum class MarkerShape { Dot, Ring };

struct Marker {
    PixelPoint at;
    MarkerShape shape = MarkerShape::Dot;
    double radius = 3.0; // pixels
    Color color;
    Feature feature = Feature::StatePoint;
    double value = 0.0;
};

using Primitive = std::variant<Polyline, Text, Marker>;

struct Chart {
    double width = 0.0;  // pixels
    double height = 0.0; // pixels
    Color background{255, 255, 255};
    std::vector<Primitive> primitives;
};

// Nominal font families, for writers that name them.
inline constexpr const char* kFontFamilies = "DejaVu Sans, IPAGothic, Noto Sans CJK JP, sans-serif";

} // namespace hygrel::chart
