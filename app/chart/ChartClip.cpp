/*
 * Clips chart lines and areas to a rectangle and estimates how much room a text takes. Polylines
 * are cut segment by segment (Liang-Barsky), and the cut pieces are rejoined into connected parts.
 * Polygons are cut against the four edges in turn (Sutherland-Hodgman). LabelPlacer checks a
 * text's estimated box against the picture and against every box reserved before it, so the first
 * label placed in an area keeps it.
 */
#include "ChartClip.h"

#include <cmath>
#include <cstddef>

namespace hygrel::chart {

// The comparisons are strict, so boxes that only touch along an edge do not overlap and labels may
// sit edge to edge.
bool Box::overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }

bool Box::contains(const Box& o) const { return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1; }

namespace {

// Points within 1e-9 pixels on both axes count as one, so a clipped segment that starts where the
// last one ended continues the same part.
bool samePoint(PixelPoint a, PixelPoint b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }

// Liang-Barsky: the part of the segment a-b inside the box, if any. A
// segment with an end that is not finite (a state far beyond the chart) has
// no drawable part.
bool clipSegment(PixelPoint a, PixelPoint b, const Box& box, PixelPoint& ca, PixelPoint& cb)
{
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return false;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t0 = 0.0;
    double t1 = 1.0;
    // Each p, q pair tests one edge: left, right, top, bottom. For example, with a=(-5,5), b=(5,5)
    // and the box 0..10, the left edge gives t = -5 / -10 = 0.5, so t0 becomes 0.5 and the kept
    // piece starts at (0,5).
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // When p < 0 the segment enters across this edge, which raises t0; when p > 0 it leaves,
        // which lowers t1. Once t0 passes t1, nothing is left.
        if (p[i] < 0.0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
    }
    ca = t0 == 0.0 ? a : PixelPoint{a.x + t0 * dx, a.y + t0 * dy};
    // An end that was not cut keeps its exact input point, because a + 1·dx need not equal b in
    // floating point. clipPolyline compares cb with the input point to tell whether the line left
    // the box.
    cb = t1 == 1.0 ? b : PixelPoint{a.x + t1 * dx, a.y + t1 * dy};
    return true;
}

// Continuation bytes (10xxxxxx) are skipped, so each UTF-8 character counts once.
std::size_t codePoints(const std::string& s, std::size_t& wide)
{
    std::size_t count = 0;
    wide = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) == 0x80)
            continue;
        ++count;
        if (c >= 0xE0) // three- and four-byte characters: CJK and the like
            ++wide;
    }
    return count;
}

} // namespace

std::vector<std::vector<PixelPoint>> clipPolyline(const std::vector<PixelPoint>& points, const Box& box)
{
    std::vector<std::vector<PixelPoint>> parts;
    std::vector<PixelPoint> part;
    auto finish = [&] {
        if (part.size() >= 2)
            parts.push_back(part);
        part.clear();
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
        PixelPoint ca, cb;
        if (!clipSegment(points[i - 1], points[i], box, ca, cb)) {
            finish();
            continue;
        }
        // The line re-entered the box at a new point, so the part so far is closed and a new one
        // starts here.
        if (!part.empty() && !samePoint(part.back(), ca))
            finish();
        if (part.empty())
            part.push_back(ca);
        if (!samePoint(part.back(), cb))
            part.push_back(cb);
        // The segment was cut at an edge, so the line leaves the box here and the part ends.
        if (!samePoint(cb, points[i]))
            finish();
    }
    finish();
    return parts;
}

Box textBox(const Text& t)
{
    std::size_t wide = 0;
    const std::size_t count = codePoints(t.text, wide);
    // Example: at font size 10, two ASCII letters and one three-byte character give count 3 and
    // wide 1, so the width is 10 × (0.6 × 2 + 1) = 22 pixels.
    const double width = t.fontSize * (0.6 * static_cast<double>(count - wide) + 1.0 * static_cast<double>(wide));
    const double height = t.fontSize;
    double x0 = t.at.x;
    if (t.hAnchor == HAnchor::Center)
        x0 -= width / 2.0;
    else if (t.hAnchor == HAnchor::Right)
        x0 -= width;
    double y0 = t.at.y;
    if (t.vAnchor == VAnchor::Middle)
        y0 -= height / 2.0;
    else if (t.vAnchor == VAnchor::Bottom)
        y0 -= height;
    return {x0, y0, x0 + width, y0 + height};
}

bool LabelPlacer::fits(const Text& text) const
{
    const Box box = textBox(text);
    if (!picture_.contains(box))
        return false;
    for (const Box& taken : taken_)
        if (taken.overlaps(box))
            return false;
    return true;
}

bool LabelPlacer::tryPlace(const Text& text)
{
    // A later label that overlaps an earlier one is refused, never the other way round, so the
    // order of placing decides which label wins.
    if (!fits(text))
        return false;
    taken_.push_back(textBox(text));
    return true;
}

namespace {

// Keeps the side of one edge of a box: `inside` says whether a point is on
// the box's side, `cut` where the segment a-b crosses the edge.
template <class Inside, class Cut>
std::vector<PixelPoint> clipAgainstEdge(const std::vector<PixelPoint>& polygon, Inside inside, Cut cut)
{
    std::vector<PixelPoint> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const PixelPoint& a = polygon[i];
        const PixelPoint& b = polygon[(i + 1) % polygon.size()];
        if (inside(a))
            kept.push_back(a);
        // A crossing point is added only where a and b lie on opposite sides of the edge. Their
        // coordinates on that axis then differ, so atX and atY never divide by zero.
        if (inside(a) != inside(b))
            kept.push_back(cut(a, b));
    }
    return kept;
}

PixelPoint atX(const PixelPoint& a, const PixelPoint& b, double x)
{
    return {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
}

PixelPoint atY(const PixelPoint& a, const PixelPoint& b, double y)
{
    return {a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
}

} // namespace

std::vector<PixelPoint> clipPolygon(const std::vector<PixelPoint>& points, const Box& box)
{
    std::vector<PixelPoint> polygon = points;
    // Each pass feeds the next one, and an empty polygon stays empty through all four.
    polygon = clipAgainstEdge(polygon, [&](PixelPoint p) { return p.x >= box.x0; },
                              [&](PixelPoint a, PixelPoint b) { return atX(a, b, box.x0); });
    polygon = clipAgainstEdge(polygon, [&](PixelPoint p) { return p.x <= box.x1; },
                              [&](PixelPoint a, PixelPoint b) { return atX(a, b, box.x1); });
    polygon = clipAgainstEdge(polygon, [&](PixelPoint p) { return p.y >= box.y0; },
                              [&](PixelPoint a, PixelPoint b) { return atY(a, b, box.y0); });
    polygon = clipAgainstEdge(polygon, [&](PixelPoint p) { return p.y <= box.y1; },
                              [&](PixelPoint a, PixelPoint b) { return atY(a, b, box.y1); });
    // Fewer than three vertices enclose no area, so that result counts as nothing inside.
    return polygon.size() >= 3 ? polygon : std::vector<PixelPoint>{};
}

} // namespace hygrel::chart
