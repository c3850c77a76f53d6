// Cutting polylines to the plot rectangle and keeping labels apart.
#pragma once

#include "ChartPrimitives.h"

#include <vector>

namespace hygrel::chart {

struct Box {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0; // x0 <= x1, y0 <= y1
    bool overlaps(const Box& other) const;
    bool contains(const Box& other) const;
};

// The parts of a polyline inside the box (edges included), each with at
// least two points; a segment that leaves the box ends a part at the edge.
std::vector<std::vector<PixelPoint>> clipPolyline(const std::vector<PixelPoint>& points, const Box& box);

// The part of a closed polygon inside the box (Sutherland-Hodgman): a
// polygon again, empty when nothing of it is inside.
std::vector<PixelPoint> clipPolygon(const std::vector<PixelPoint>& points, const Box& box);

// The box a text takes, estimated from its font size: a Latin character
// about 0.6 font sizes wide, any other about one. Rotation is not applied.
Box textBox(const Text& text);

// Places labels only where they overlap nothing placed or reserved before
// and stay inside the picture.
class LabelPlacer {
public:
    explicit LabelPlacer(Box picture) : picture_(picture) {}
    void reserve(const Box& box) { taken_.push_back(box); }
    bool fits(const Text& text) const;
    // Reserves the text's box when it fits.
    bool tryPlace(const Text& text);

private:
    Box picture_;
    std::vector<Box> taken_;
};

} // namespace hygrel::chart
