#include "ChartPainter.h"

#include <algorithm>
#include <cmath>
#include <variant>
#include <type_traits>

namespace hygrel {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The face the chart's texts ask for; the window system picks a face with
// the glyphs it lacks.
constexpr const char* kChartFace = "Tahoma";

int Pixel(double v) { return static_cast<int>(std::lround(v)); }

ui::TPenStyle PenStyle(chart::Dash dash)
{
    switch (dash) {
    case chart::Dash::Dashed: return ui::psDash;
    case chart::Dash::Dotted: return ui::psDot;
    case chart::Dash::DashDot: return ui::psDashDot;
    case chart::Dash::Solid: break;
    }
    return ui::psSolid;
}

// A filled outline is filled column by column: each pixel column between
// the crossings of the outline's edges, taken in pairs (even-odd).
void Fill(ui::TCanvas& canvas, const std::vector<chart::PixelPoint>& outline, chart::Color color)
{
    if (outline.size() < 3)
        return;
    canvas.Pen()->Color = CanvasColor(color);
    canvas.Pen()->Width = 1;
    canvas.Pen()->Style = ui::psSolid;
    double left = outline[0].x, right = outline[0].x;
    for (const chart::PixelPoint& p : outline) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    std::vector<double> crossings;
    for (int x = Pixel(std::ceil(left)); x <= Pixel(std::floor(right)); ++x) {
        crossings.clear();
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const chart::PixelPoint& a = outline[i];
            const chart::PixelPoint& b = outline[(i + 1) % outline.size()];
            if ((a.x <= x && x < b.x) || (b.x <= x && x < a.x))
                crossings.push_back(a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            canvas.Polyline({{x, Pixel(crossings[i])}, {x, Pixel(crossings[i + 1])}});
    }
}

void Draw(ui::TCanvas& canvas, const chart::Polyline& line, chart::Color)
{
    if (line.fill)
        Fill(canvas, line.points, *line.fill);
    canvas.Pen()->Color = CanvasColor(line.pen.color);
    canvas.Pen()->Width = std::max(1, Pixel(line.pen.width));
    canvas.Pen()->Style = PenStyle(line.pen.dash);
    std::vector<ui::TPoint> points;
    points.reserve(line.points.size());
    for (const chart::PixelPoint& p : line.points)
        points.push_back({Pixel(p.x), Pixel(p.y)});
    if (line.fill && !points.empty())
        points.push_back(points.front());
    canvas.Polyline(points);
}

// The text's box (one font size high, the baseline 0.8 font sizes below its
// top) is placed by its anchors; the canvas puts the top of the text's cell
// at the point it is given, so the cell is moved to share the box's
// baseline, its ascent taken as 0.8 of its height. A turned text turns
// about its anchor point.
void Draw(ui::TCanvas& canvas, const chart::Text& text, chart::Color background)
{
    ui::TCanvasFont* font = canvas.Font();
    font->Name = kChartFace;
    font->Height = -std::max(1, Pixel(text.fontSize));
    font->Bold = text.bold;
    font->Color = CanvasColor(text.color);
    font->Orientation = Pixel(-text.rotation * 10.0);
    const ui::TSize cell = canvas.TextExtent(text.text);

    double dx = 0.0;
    if (text.hAnchor == chart::HAnchor::Center)
        dx = -0.5 * cell.cx;
    else if (text.hAnchor == chart::HAnchor::Right)
        dx = -cell.cx;
    double boxTop = 0.0;
    if (text.vAnchor == chart::VAnchor::Middle)
        boxTop = -0.5 * text.fontSize;
    else if (text.vAnchor == chart::VAnchor::Bottom)
        boxTop = -text.fontSize;
    const double dy = boxTop + chart::kBaselineFromTop * (text.fontSize - cell.cy);

    const double angle = text.rotation * kPi / 180.0;
    const double x = text.at.x + dx * std::cos(angle) - dy * std::sin(angle);
    const double y = text.at.y + dx * std::sin(angle) + dy * std::cos(angle);
    canvas.Brush()->Color = CanvasColor(background);
    canvas.Brush()->Style = text.halo ? ui::bsSolid : ui::bsClear;
    canvas.TextOut(Pixel(x), Pixel(y), text.text);
    font->Orientation = 0;
}

void Draw(ui::TCanvas& canvas, const chart::Marker& marker, chart::Color)
{
    const bool ring = marker.shape == chart::MarkerShape::Ring;
    canvas.Pen()->Color = CanvasColor(marker.color);
    canvas.Pen()->Width = ring ? 2 : 1;
    canvas.Pen()->Style = ui::psSolid;
    canvas.Brush()->Color = CanvasColor(marker.color);
    canvas.Brush()->Style = ring ? ui::bsClear : ui::bsSolid;
    const int cx = Pixel(marker.at.x), cy = Pixel(marker.at.y), r = std::max(1, Pixel(marker.radius));
    canvas.Ellipse(cx - r, cy - r, cx + r + 1, cy + r + 1);
}

} // namespace

ui::TColor CanvasColor(chart::Color color) { return color.r | (color.g << 8) | (color.b << 16); }

void PaintChart(ui::TCanvas& canvas, const chart::Chart& chart)
{
    canvas.Brush()->Style = ui::bsSolid;
    canvas.Brush()->Color = CanvasColor(chart.background);
    canvas.FillRect(0, 0, Pixel(chart.width), Pixel(chart.height));
    for (const chart::Primitive& primitive : chart.primitives)
        std::visit([&](const auto& p) { Draw(canvas, p, chart.background); }, primitive);
}

} // namespace hygrel
