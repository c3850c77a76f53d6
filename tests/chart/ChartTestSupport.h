// Finding the chart's primitives by what they show, and the engine's own
// answers to compare them with.
#pragma once

#include "ChartBuilder.h"
#include "ChartGeometry.h"
#include "HygrelClass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace charttest {

using namespace hygrel::chart;

// Collects pointers into chart.primitives, in drawing order, for every Polyline of the given
// feature. The pointers are valid only while the Chart they came from is alive.
inline std::vector<const Polyline*> lines(const Chart& chart, Feature feature)
{
    std::vector<const Polyline*> found;
    for (const Primitive& p : chart.primitives)
        if (const auto* line = std::get_if<Polyline>(&p); line && line->feature == feature)
            found.push_back(line);
    return found;
}

// Keeps lines whose value matches within a relative 1e-9, with an absolute floor of 1e-9 for
// values under 1. For example, 0.85 accepts 0.85 ± 1e-9 and 50 accepts 50 ± 5e-8, so values
// reached by floating arithmetic still match.
inline std::vector<const Polyline*> lines(const Chart& chart, Feature feature, double value)
{
    std::vector<const Polyline*> found;
    for (const Polyline* line : lines(chart, feature))
        if (std::abs(line->value - value) < 1e-9 * std::max(1.0, std::abs(value)))
            found.push_back(line);
    return found;
}

// Same scan as for lines, picking Text primitives of the feature.
inline std::vector<const Text*> texts(const Chart& chart, Feature feature)
{
    std::vector<const Text*> found;
    for (const Primitive& p : chart.primitives)
        if (const auto* text = std::get_if<Text>(&p); text && text->feature == feature)
            found.push_back(text);
    return found;
}

// Same scan, picking Marker primitives of the feature.
inline std::vector<const Marker*> markers(const Chart& chart, Feature feature)
{
    std::vector<const Marker*> found;
    for (const Primitive& p : chart.primitives)
        if (const auto* marker = std::get_if<Marker>(&p); marker && marker->feature == feature)
            found.push_back(marker);
    return found;
}

// The distance in pixels from a point to the nearest segment of the lines.
inline double distanceTo(const std::vector<const Polyline*>& polylines, PixelPoint p)
{
    // Starting at infinity means an empty list, or lines of fewer than two points, gives infinity,
    // and any EXPECT_LT on it fails.
    double best = std::numeric_limits<double>::infinity();
    for (const Polyline* line : polylines)
        for (std::size_t i = 1; i < line->points.size(); ++i) {
            const PixelPoint a = line->points[i - 1];
            const PixelPoint b = line->points[i];
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            const double len2 = dx * dx + dy * dy;
            // Projects p onto the line through a and b as a fraction t of the way from a to b; a
            // zero-length segment takes t = 0 and measures to a.
            double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
            // Clamping keeps the foot on the segment. For example, a=(0,0), b=(10,0) and p=(15,3)
            // give t=1.5, clamped to 1, so the distance is hypot(5,3).
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
        }
    return best;
}

// Builds a fresh engine at the given pressure on each call, passes 100.0 as the second argument of
// F_DBRH2AH and returns what lands in the third.
inline double saturationHumidity(double pressure, double dryBulb)
{
    HygrelClass engine(pressure);
    double rh = 100.0;
    double ah = 0.0;
    engine.F_DBRH2AH(dryBulb, rh, ah);
    return ah;
}

// Compares each axis on its own, so the tolerance is a square, not a circle, and its bound is
// inclusive.
inline bool samePoint(PixelPoint a, PixelPoint b, double tolerance)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

} // namespace charttest
