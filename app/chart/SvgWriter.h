// Our own small SVG writer: the chart's primitive list as an SVG document
// (UTF-8, sized in pixels with a matching viewBox).
#pragma once

#include "ChartPrimitives.h"

#include <string>

namespace hygrel::chart {

// Text made safe for XML character data and attribute values: & < > " '
// escaped, characters that XML does not allow (control characters other
// than tab, line feed and carriage return, malformed UTF-8) dropped.
std::string escapeXml(const std::string& text);

std::string writeSvg(const Chart& chart);

// The pieces of the document, for front ends that draw the primitives as
// SVG elements themselves and must match the file: a coordinate or length
// as written (two decimals at most), a colour ("#rrggbb"), a pen's dash
// pattern ("" for a solid line), and a text's baseline [pixels] from its
// anchor.
std::string svgNumber(double v);
std::string svgColour(Color c);
std::string svgDashArray(Dash dash, double width);
double svgBaseline(const Text& t);
// The band of background under a haloed text (before its rotation).
struct SvgRect {
    double x, y, width, height;
};
SvgRect svgHaloRect(const Text& t);

// Writes the document to `path` through a temporary file beside it that is
// renamed over the target only when completely written, so the target is
// either the old file or the whole new one. False with a reason in `error`
// (the temporary file removed) when anything fails.
bool saveSvg(const Chart& chart, const std::string& path, std::string& error);

} // namespace hygrel::chart
