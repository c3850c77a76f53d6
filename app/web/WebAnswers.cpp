/*
 * Turns the web calculator's state, key answers, dialogs and chart into JSON texts for the page.
 * Two small builders append members or items to a text that starts with its opening bracket, so
 * each answer is one chain of add and text calls ended by str. The text calls pass their values
 * through JsonString, while add takes JSON that is already made: numbers, booleans and nested
 * objects. Labels, menu and dialog texts come from WindowTexts, so the page shows the same words
 * as the window, and the chart's primitives become items built with the same SVG helpers.
 */
#include "WebAnswers.h"

#include "SvgWriter.h"
#include "WindowTexts.h"

#include <cstdio>
#include <variant>

namespace hygrel::web {

namespace {

// A JSON array built item by item.
class JsonArray {
public:
    JsonArray& add(const std::string& json)
    {
        // The text is longer than its "[" only once an item was added, so a comma goes before
        // every item but the first.
        if (text_.size() > 1)
            text_ += ',';
        text_ += json;
        return *this;
    }
    std::string str() const { return text_ + "]"; }

private:
    std::string text_ = "[";
};

// A JSON object built member by member.
class JsonObject {
public:
    // The member name is written as it is, so callers pass plain literals; the value must already
    // be JSON.
    JsonObject& add(const char* name, const std::string& json)
    {
        text_ += text_.size() > 1 ? ",\"" : "\"";
        text_ += name;
        text_ += "\":";
        text_ += json;
        return *this;
    }
    JsonObject& text(const char* name, const std::string& value) { return add(name, JsonString(value)); }
    std::string str() const { return text_ + "}"; }

private:
    std::string text_ = "{";
};

// Tab order, the same as the enumerators' values, so a field's position in every array the page
// gets is IndexOf of that field.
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
    JsonArray out;
    for (const Field field : kFields)
        out.add(JsonString(texts.of(field)));
    return out.str();
}

// The Field enumerators run 0 to 6 in tab order, so the page gets the field's place in the texts
// array.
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


} // namespace

FieldTexts ReadFieldTexts(const std::string& joined)
{
    FieldTexts texts;
    // Lines separated by '\n' fill the fields in tab order; fields without a line stay empty, and
    // text after a seventh '\n' is dropped. For example "20\n50" gives DB "20" and RH "50", then
    // start passes the end and the loop stops.
    std::size_t start = 0;
    for (const Field field : kFields) {
        if (start > joined.size())
            break;
        const std::size_t end = joined.find('\n', start);
        texts.of(field) = joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // When no '\n' is left, start goes one past the end so the next field breaks out. "a\n"
        // still gives RH an empty text, because start then equals the size.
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
    JsonArray labels;
    for (const Field field : kFields)
        labels.add(JsonString(FieldLabel(field, ja, si)));
    return JsonObject()
        .add("japanese", Bool(ja))
        .add("si", Bool(si))
        .add("labels", labels.str())
        .text("pressureLine", calculator.PressureLine())
        .text("pressureButton", MenuText(MenuItem::Pressure, ja))
        .text("processButton", MenuText(MenuItem::Process, ja))
        .text("siOption", WithoutAccessKey(MenuText(MenuItem::SIUnits, ja)))
        .text("mksOption", WithoutAccessKey(MenuText(MenuItem::MKSUnits, ja)))
        .text("chartTitle", MenuText(MenuItem::Chart, ja))
        .str();
}

std::string UnitsJson(const WebCalculator& calculator, const std::optional<std::string>& hText)
{
    // "h" is null when no new H text is given, so the page keeps its own text; the view carries
    // the labels in the new unit.
    return JsonObject().add("h", hText ? JsonString(*hText) : "null").add("view", ViewJson(calculator)).str();
}

std::string KeyJson(const KeyAnswer& answer)
{
    return JsonObject()
        .text("action", ActionName(answer.action))
        .add("texts", TextsJson(answer.texts))
        .add("focus", std::to_string(IndexOf(answer.focus)))
        .text("message", answer.message)
        .str();
}

std::string PressureDialogJson(const WebCalculator& calculator)
{
    const bool ja = calculator.Japanese();
    const bool si = calculator.SI();
    const auto text = [&](PressureText t) { return PressureDialogText(t, ja, si); };
    return JsonObject()
        .text("caption", text(PressureText::Caption))
        .text("pressure", text(PressureText::Pressure))
        .text("altitude", text(PressureText::Altitude))
        .text("standard", text(PressureText::Standard))
        .text("ok", text(PressureText::Ok))
        .text("cancel", text(PressureText::Cancel))
        .text("field", calculator.PressureFieldText())
        .str();
}

std::string PressureAppliedJson(const WebCalculator& calculator, bool ok, const std::string& problem, bool changed)
{
    // The view is built from the calculator as it now stands, so a changed pressure shows in its
    // pressureLine.
    return JsonObject()
        .add("ok", Bool(ok))
        .text("problem", problem)
        .add("changed", Bool(changed))
        .add("view", ViewJson(calculator))
        .str();
}

std::string ProcessOpenedJson(const WebCalculator& calculator, bool ok, const std::string& inlet,
                              const std::string& problem)
{
    const bool ja = calculator.Japanese();
    const auto text = [&](ProcessText t) { return ProcessDialogText(t, ja); };
    return JsonObject()
        .add("ok", Bool(ok))
        .text("inlet", inlet)
        .text("problem", problem)
        .text("caption", text(ProcessText::Caption))
        .text("outletDryBulb", text(ProcessText::OutletDryBulb))
        .text("outletRH", text(ProcessText::OutletRH))
        .text("flow", text(ProcessText::Flow))
        .text("calculate", text(ProcessText::Calculate))
        .text("close", text(ProcessText::Close))
        .str();
}

std::string ProcessJson(const ProcessAnswer& answer)
{
    JsonArray lines;
    for (const FigureLine& line : answer.lines)
        lines.add(JsonString(FigureLineText(line)));
    return JsonObject().add("ok", Bool(answer.ok)).text("problem", answer.problem).add("lines", lines.str()).str();
}

std::string OutletJson(bool ok, const std::string& dryBulb, const std::string& rh)
{
    return JsonObject().add("ok", Bool(ok)).text("dryBulb", dryBulb).text("rh", rh).str();
}

namespace {

using chart::svgColour;
using chart::svgNumber;

std::string PolylineJson(const chart::Polyline& line)
{
    // Points are "x,y" pairs joined by spaces, the form of an SVG points attribute, for example
    // "1,2 3,4".
    std::string points;
    for (const chart::PixelPoint& p : line.points) {
        if (!points.empty())
            points += ' ';
        points += svgNumber(p.x);
        points += ',';
        points += svgNumber(p.y);
    }
    // A filled line is sent as a polygon with its fill colour, and an open one as a polyline with
    // fill none.
    return JsonObject()
        .text("k", line.fill ? "polygon" : "polyline")
        .text("points", points)
        .text("fill", line.fill ? svgColour(*line.fill) : "none")
        .text("stroke", svgColour(line.pen.color))
        .text("width", svgNumber(line.pen.width))
        .text("dash", chart::svgDashArray(line.pen.dash, line.pen.width))
        .str();
}

std::string TextJson(const chart::Text& t)
{
    using chart::HAnchor;
    // Left, centre and right anchors map to SVG's start, middle and end.
    const char* anchor = t.hAnchor == HAnchor::Left ? "start" : t.hAnchor == HAnchor::Center ? "middle" : "end";
    std::string rotate;
    // A rotation turns the text about its own anchor point; with no rotation the rotate text stays
    // empty.
    if (t.rotation != 0.0) {
        rotate = "rotate(";
        rotate += svgNumber(t.rotation) + " " + svgNumber(t.at.x) + " " + svgNumber(t.at.y) + ")";
    }
    std::string halo = "null";
    // The halo is the band behind the text, sent as four number texts (x, y, width, height), or
    // null when there is no halo.
    if (t.halo) {
        const chart::SvgRect band = chart::svgHaloRect(t);
        halo = JsonArray()
                   .add(JsonString(svgNumber(band.x)))
                   .add(JsonString(svgNumber(band.y)))
                   .add(JsonString(svgNumber(band.width)))
                   .add(JsonString(svgNumber(band.height)))
                   .str();
    }
    return JsonObject()
        .text("k", "text")
        .text("x", svgNumber(t.at.x))
        .text("y", svgNumber(chart::svgBaseline(t)))
        .text("size", svgNumber(t.fontSize))
        .text("anchor", anchor)
        .add("bold", Bool(t.bold))
        .text("rotate", rotate)
        .text("fill", svgColour(t.color))
        .add("halo", halo)
        .text("text", t.text)
        .str();
}

std::string MarkerJson(const chart::Marker& m, bool current)
{
    return JsonObject()
        .text("k", "circle")
        .text("x", svgNumber(m.at.x))
        .text("y", svgNumber(m.at.y))
        .text("r", svgNumber(m.radius))
        .add("dot", Bool(m.shape == chart::MarkerShape::Dot))
        .text("colour", svgColour(m.color))
        .add("current", Bool(current))
        .str();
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
    // Without a shown state no mark is current. Otherwise the newest state point is found once and
    // compared by address below, so only that primitive gets current true.
    const chart::Marker* current = hasShownState ? NewestStatePoint(chart) : nullptr;
    JsonArray items;
    // Primitives of any other kind add no item.
    for (const chart::Primitive& p : chart.primitives) {
        if (const auto* line = std::get_if<chart::Polyline>(&p)) {
            // As the SVG file: a line of fewer points than it needs is not drawn.
            if (line->points.size() >= (line->fill ? 3u : 2u))
                items.add(PolylineJson(*line));
        } else if (const auto* text = std::get_if<chart::Text>(&p)) {
            items.add(TextJson(*text));
        } else if (const auto* marker = std::get_if<chart::Marker>(&p)) {
            items.add(MarkerJson(*marker, marker == current));
        }
    }
    return JsonObject()
        .text("width", svgNumber(chart.width))
        .text("height", svgNumber(chart.height))
        .text("background", svgColour(chart.background))
        .add("items", items.str())
        .str();
}

} // namespace hygrel::web
