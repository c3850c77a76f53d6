#include "WebAnswers.h"

#include "SvgWriter.h"
#include "WindowTexts.h"

#include <cstdio>
#include <variant>

namespace hygrel::web {

namespace {

constexpr Field kFields[] = {Field::DB, Field::RH, Field::X, Field::DP, Field::H, Field::WB, Field::V};

std::string Bool(bool b) { return b ? "true" : "false"; }

// A menu or button text without its access-key mark.
std::string WithoutAccessKey(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != '&')
            out += c;
    return out;
}

std::string TextsJson(const FieldTexts& texts)
{
    std::string out = "[";
    for (const Field field : kFields)
        out += (out.size() > 1 ? "," : "") + JsonString(texts.of(field));
    return out + "]";
}

int IndexOf(Field field) { return static_cast<int>(field); }

const char* ActionName(KeyAction action)
{
    switch (action) {
    case KeyAction::Pass: return "pass";
    case KeyAction::Focus: return "focus";
    case KeyAction::Copy: return "copy";
    case KeyAction::ClearFirst: return "clear-first";
    case KeyAction::Show: return "show";
    }
    return "pass";
}

std::string Member(const char* name, const std::string& json) { return std::string("\"") + name + "\":" + json; }

} // namespace

FieldTexts ReadFieldTexts(const std::string& joined)
{
    FieldTexts texts;
    std::size_t start = 0;
    for (const Field field : kFields) {
        if (start > joined.size())
            break;
        const std::size_t end = joined.find('\n', start);
        texts.of(field) = joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? joined.size() + 1 : end + 1;
    }
    return texts;
}

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string ViewJson(const WebCalculator& calculator)
{
    const bool ja = calculator.Japanese();
    const bool si = calculator.SI();
    std::string labels = "[";
    for (const Field field : kFields)
        labels += (labels.size() > 1 ? "," : "") + JsonString(FieldLabel(field, ja, si));
    labels += "]";
    return "{" + Member("japanese", Bool(ja)) + "," + Member("si", Bool(si)) + "," + Member("labels", labels) + "," +
           Member("pressureLine", JsonString(calculator.PressureLine())) + "," +
           Member("pressureButton", JsonString(MenuText(MenuItem::Pressure, ja))) + "," +
           Member("processButton", JsonString(MenuText(MenuItem::Process, ja))) + "," +
           Member("siOption", JsonString(WithoutAccessKey(MenuText(MenuItem::SIUnits, ja)))) + "," +
           Member("mksOption", JsonString(WithoutAccessKey(MenuText(MenuItem::MKSUnits, ja)))) + "," +
           Member("chartTitle", JsonString(MenuText(MenuItem::Chart, ja))) + "}";
}

std::string UnitsJson(const WebCalculator& calculator, const std::optional<std::string>& hText)
{
    return "{" + Member("h", hText ? JsonString(*hText) : "null") + "," + Member("view", ViewJson(calculator)) + "}";
}

std::string KeyJson(const KeyAnswer& answer)
{
    return "{" + Member("action", JsonString(ActionName(answer.action))) + "," +
           Member("texts", TextsJson(answer.texts)) + "," + Member("focus", std::to_string(IndexOf(answer.focus))) +
           "," + Member("message", JsonString(answer.message)) + "}";
}

std::string PressureDialogJson(const WebCalculator& calculator)
{
    const bool ja = calculator.Japanese();
    const bool si = calculator.SI();
    const auto text = [&](PressureText t) { return JsonString(PressureDialogText(t, ja, si)); };
    return "{" + Member("caption", text(PressureText::Caption)) + "," + Member("pressure", text(PressureText::Pressure)) +
           "," + Member("altitude", text(PressureText::Altitude)) + "," +
           Member("standard", text(PressureText::Standard)) + "," + Member("ok", text(PressureText::Ok)) + "," +
           Member("cancel", text(PressureText::Cancel)) + "," +
           Member("field", JsonString(calculator.PressureFieldText())) + "}";
}

std::string PressureAppliedJson(const WebCalculator& calculator, bool ok, const std::string& problem, bool changed)
{
    return "{" + Member("ok", Bool(ok)) + "," + Member("problem", JsonString(problem)) + "," +
           Member("changed", Bool(changed)) + "," + Member("view", ViewJson(calculator)) + "}";
}

std::string ProcessOpenedJson(const WebCalculator& calculator, bool ok, const std::string& inlet,
                              const std::string& problem)
{
    const bool ja = calculator.Japanese();
    const auto text = [&](ProcessText t) { return JsonString(ProcessDialogText(t, ja)); };
    return "{" + Member("ok", Bool(ok)) + "," + Member("inlet", JsonString(inlet)) + "," +
           Member("problem", JsonString(problem)) + "," + Member("caption", text(ProcessText::Caption)) + "," +
           Member("outletDryBulb", text(ProcessText::OutletDryBulb)) + "," +
           Member("outletRH", text(ProcessText::OutletRH)) + "," + Member("flow", text(ProcessText::Flow)) + "," +
           Member("calculate", text(ProcessText::Calculate)) + "," + Member("close", text(ProcessText::Close)) + "}";
}

std::string ProcessJson(const ProcessAnswer& answer)
{
    std::string lines = "[";
    for (const FigureLine& line : answer.lines)
        lines += (lines.size() > 1 ? "," : "") + JsonString(FigureLineText(line));
    lines += "]";
    return "{" + Member("ok", Bool(answer.ok)) + "," + Member("problem", JsonString(answer.problem)) + "," +
           Member("lines", lines) + "}";
}

std::string OutletJson(bool ok, const std::string& dryBulb, const std::string& rh)
{
    return "{" + Member("ok", Bool(ok)) + "," + Member("dryBulb", JsonString(dryBulb)) + "," +
           Member("rh", JsonString(rh)) + "}";
}

namespace {

using chart::svgColour;
using chart::svgNumber;

std::string PolylineJson(const chart::Polyline& line)
{
    std::string points;
    for (const chart::PixelPoint& p : line.points)
        points += (points.empty() ? "" : " ") + svgNumber(p.x) + "," + svgNumber(p.y);
    return "{" + Member("k", JsonString(line.fill ? "polygon" : "polyline")) + "," +
           Member("points", JsonString(points)) + "," +
           Member("fill", JsonString(line.fill ? svgColour(*line.fill) : "none")) + "," +
           Member("stroke", JsonString(svgColour(line.pen.color))) + "," +
           Member("width", JsonString(svgNumber(line.pen.width))) + "," +
           Member("dash", JsonString(chart::svgDashArray(line.pen.dash, line.pen.width))) + "}";
}

std::string TextJson(const chart::Text& t)
{
    using chart::HAnchor;
    const char* anchor = t.hAnchor == HAnchor::Left ? "start" : t.hAnchor == HAnchor::Center ? "middle" : "end";
    const std::string rotate = t.rotation == 0.0 ? ""
                                                 : "rotate(" + svgNumber(t.rotation) + " " + svgNumber(t.at.x) +
                                                       " " + svgNumber(t.at.y) + ")";
    std::string halo = "null";
    if (t.halo) {
        const chart::SvgRect band = chart::svgHaloRect(t);
        halo = "[" + JsonString(svgNumber(band.x)) + "," + JsonString(svgNumber(band.y)) + "," +
               JsonString(svgNumber(band.width)) + "," + JsonString(svgNumber(band.height)) + "]";
    }
    return "{" + Member("k", "\"text\"") + "," + Member("x", JsonString(svgNumber(t.at.x))) + "," +
           Member("y", JsonString(svgNumber(chart::svgBaseline(t)))) + "," +
           Member("size", JsonString(svgNumber(t.fontSize))) + "," + Member("anchor", JsonString(anchor)) + "," +
           Member("bold", Bool(t.bold)) + "," + Member("rotate", JsonString(rotate)) + "," +
           Member("fill", JsonString(svgColour(t.color))) + "," + Member("halo", halo) + "," +
           Member("text", JsonString(t.text)) + "}";
}

std::string MarkerJson(const chart::Marker& m, bool current)
{
    return "{" + Member("k", "\"circle\"") + "," + Member("x", JsonString(svgNumber(m.at.x))) + "," +
           Member("y", JsonString(svgNumber(m.at.y))) + "," + Member("r", JsonString(svgNumber(m.radius))) + "," +
           Member("dot", Bool(m.shape == chart::MarkerShape::Dot)) + "," +
           Member("colour", JsonString(svgColour(m.color))) + "," + Member("current", Bool(current)) + "}";
}

// The newest state's mark: the state point with the highest trail index.
const chart::Marker* NewestStatePoint(const chart::Chart& chart)
{
    const chart::Marker* newest = nullptr;
    for (const chart::Primitive& p : chart.primitives)
        if (const auto* m = std::get_if<chart::Marker>(&p))
            if (m->feature == chart::Feature::StatePoint && (!newest || m->value >= newest->value))
                newest = m;
    return newest;
}

} // namespace

std::string ChartJson(const chart::Chart& chart, bool hasShownState)
{
    const chart::Marker* current = hasShownState ? NewestStatePoint(chart) : nullptr;
    std::string items = "[";
    for (const chart::Primitive& p : chart.primitives) {
        std::string item;
        if (const auto* line = std::get_if<chart::Polyline>(&p)) {
            if (line->points.size() < (line->fill ? 3u : 2u))
                continue;
            item = PolylineJson(*line);
        } else if (const auto* text = std::get_if<chart::Text>(&p)) {
            item = TextJson(*text);
        } else if (const auto* marker = std::get_if<chart::Marker>(&p)) {
            item = MarkerJson(*marker, marker == current);
        }
        items += (items.size() > 1 ? "," : "") + item;
    }
    items += "]";
    return "{" + Member("width", JsonString(svgNumber(chart.width))) + "," +
           Member("height", JsonString(svgNumber(chart.height))) + "," +
           Member("background", JsonString(svgColour(chart.background))) + "," + Member("items", items) + "}";
}

} // namespace hygrel::web
