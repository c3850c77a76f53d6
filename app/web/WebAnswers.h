// The web calculator's answers as JSON texts for the page, and the page's
// field texts read back.
#pragma once

#include "AirProcess.h"
#include "ChartPrimitives.h"
#include "WebCalculator.h"

#include <optional>
#include <string>

namespace hygrel::web {

// Seven texts with a line feed between them (fewer leave the rest empty).
FieldTexts ReadFieldTexts(const std::string& joined);

// A JSON string literal of UTF-8 text.
std::string JsonString(const std::string& text);

// The page's words: labels of the fields, the pressure line, the buttons,
// the unit system's options.
std::string ViewJson(const WebCalculator& calculator);
std::string UnitsJson(const WebCalculator& calculator, const std::optional<std::string>& hText);
std::string KeyJson(const KeyAnswer& answer);
std::string PressureDialogJson(const WebCalculator& calculator);
std::string PressureAppliedJson(const WebCalculator& calculator, bool ok, const std::string& problem,
                                bool changed);
std::string ProcessOpenedJson(const WebCalculator& calculator, bool ok, const std::string& inlet,
                              const std::string& problem);
std::string ProcessJson(const ProcessAnswer& answer);
std::string OutletJson(bool ok, const std::string& dryBulb, const std::string& rh);
// The chart's primitives with every number as the SVG file writes it; the
// newest state's mark is "current" when the fields show that state.
std::string ChartJson(const chart::Chart& chart, bool hasShownState);

} // namespace hygrel::web
