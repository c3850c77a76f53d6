// The web page's calculator as plain C functions for JavaScript (exported
// by name from the WebAssembly module and called with ccall). Texts go in
// as UTF-8 C strings, the seven field texts as one string with a line feed
// between them (a field holds no line feed); every answer is one JSON text,
// valid until the next call.
#include "WebAnswers.h"

#include "SvgWriter.h"
#include "WebCalculator.h"

#include <string>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#define HYGREL_WEB_API extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define HYGREL_WEB_API extern "C"
#endif

namespace {

hygrel::web::WebCalculator& calculator()
{
    static hygrel::web::WebCalculator one;
    return one;
}

std::string& answer()
{
    static std::string text;
    return text;
}

const char* give(std::string text)
{
    answer() = std::move(text);
    return answer().c_str();
}

std::string textOf(const char* text) { return text ? text : ""; }

} // namespace

using namespace hygrel::web;

// The page's words in a language and unit system (japanese, si: 0 or 1).
HYGREL_WEB_API const char* hygrel_web_start(int japanese, int si)
{
    calculator().SetLanguage(japanese != 0);
    calculator().SetUnits(si != 0, {});
    return give(ViewJson(calculator()));
}

// The language switched: the page's words again.
HYGREL_WEB_API const char* hygrel_web_set_language(int japanese)
{
    calculator().SetLanguage(japanese != 0);
    return give(ViewJson(calculator()));
}

// The unit system switched as the window's menu does: the words, and "h",
// the H field's new text (null when it keeps its text).
HYGREL_WEB_API const char* hygrel_web_set_units(int si, const char* texts)
{
    const auto h = calculator().SetUnits(si != 0, ReadFieldTexts(textOf(texts)));
    return give(UnitsJson(calculator(), h));
}

// A field's text changed.
HYGREL_WEB_API void hygrel_web_changed(const char* texts) { calculator().Changed(ReadFieldTexts(textOf(texts))); }

// A key going down in a field (0 DB ... 6 V, in tab order); key: 0 Enter,
// 1 Up, 2 Down, 3 Left, 4 Right, 5 Shift, 6 Control, 7 Ctrl+C, 8 any other
// key, 9 Tab, 10 Shift+Tab.
HYGREL_WEB_API const char* hygrel_web_key(int field, int key, const char* texts)
{
    if (field < 0 || field > 6 || key < 0 || key > 10)
        return give("{\"action\":\"pass\"}");
    const KeyAnswer a = calculator().KeyDown(static_cast<hygrel::Field>(field), static_cast<PageKey>(key),
                                             ReadFieldTexts(textOf(texts)));
    return give(KeyJson(a));
}

// The pressure dialog opens: its words and the pressure in use.
HYGREL_WEB_API const char* hygrel_web_pressure_open() { return give(PressureDialogJson(calculator())); }

// The pressure dialog's OK with the texts of its two fields, or (standard
// 1) its Standard button.
HYGREL_WEB_API const char* hygrel_web_pressure_apply(const char* pressure, const char* altitude, int standard)
{
    const double before = calculator().TotalPressure();
    std::string problem;
    bool ok = true;
    if (standard)
        calculator().ApplyStandardPressure();
    else
        ok = calculator().ApplyPressureEntry(textOf(pressure), textOf(altitude), problem);
    return give(PressureAppliedJson(calculator(), ok, problem, calculator().TotalPressure() != before));
}

// The process dialog opens from the state the fields show.
HYGREL_WEB_API const char* hygrel_web_process_open(const char* texts)
{
    std::string inlet;
    std::string problem;
    const bool ok = calculator().OpenProcess(ReadFieldTexts(textOf(texts)), inlet, problem);
    return give(ProcessOpenedJson(calculator(), ok, inlet, problem));
}

// The process to an outlet (dry bulb, RH) with a flow, as typed.
HYGREL_WEB_API const char* hygrel_web_process(const char* dryBulb, const char* rh, const char* flow)
{
    return give(ProcessJson(calculator().ComputeProcess(textOf(dryBulb), textOf(rh), textOf(flow))));
}

// The outlet texts of a point of the chart [pixels of the last chart].
HYGREL_WEB_API const char* hygrel_web_process_outlet_at(double x, double y)
{
    std::string dryBulb;
    std::string rh;
    const bool ok = calculator().OutletAt(x, y, dryBulb, rh);
    return give(OutletJson(ok, dryBulb, rh));
}

// The chart at a size [pixels] as a flat list of primitives.
HYGREL_WEB_API const char* hygrel_web_chart(double width, double height)
{
    return give(ChartJson(calculator().Chart(width, height), calculator().HasShownState()));
}

// The chart at a size [pixels] as an SVG document, as the window saves it.
HYGREL_WEB_API const char* hygrel_web_chart_svg(double width, double height)
{
    return give(hygrel::chart::writeSvg(calculator().Chart(width, height)));
}

// A click on the chart at a pixel of the last chart drawn.
HYGREL_WEB_API const char* hygrel_web_chart_click(double x, double y)
{
    KeyAnswer a;
    if (!calculator().ClickChart(x, y, a))
        return give("{\"action\":\"pass\"}");
    return give(KeyJson(a));
}
