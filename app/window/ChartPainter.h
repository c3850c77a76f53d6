// Draws the chart's primitive list on a canvas, in list order: the same
// list the SVG writer writes.
#pragma once

#include "ChartPrimitives.h"
#include "ui/Graphics.h"

namespace hygrel {

// The canvas colour of a chart colour.
ui::TColor CanvasColor(chart::Color color);

// Fills the picture with the chart's background, then draws every primitive.
void PaintChart(ui::TCanvas& canvas, const chart::Chart& chart);

} // namespace hygrel
