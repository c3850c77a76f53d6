// vapcore chart: the psychrometric chart with marked states, as SVG.
#pragma once

#include "ChartSettings.h"
#include "ChartStates.h"
#include "Options.h"

#include <optional>
#include <string>

namespace vapcore_cli {

// The chart's description from the command line; the language from the
// locale when none is given (Japanese for ja_JP, as for the window).
hygrel::chart::ChartSettings ChartSettingsOf(const ChartOptions& options);

// Whether the locale environment (LC_ALL, then LANG) names Japan's
// Japanese, ja_JP.
bool LocaleIsJapanese();

// The state of a mark as the state command computes it, in the engine's
// units (enthalpy in kcal/kg); nothing when the calculator finds no state.
std::optional<hygrel::chart::MoistAirState> MarkState(const ChartMark& mark, const AirOptions& air);

// Checks the description and computes every mark, then writes the chart.
// Throws UsageError for a description or a mark outside the chart, and
// FileError when the file cannot be written. Returns the exit status: 0,
// or 3 when a mark has no state (nothing is then written).
int RunChart(const ChartOptions& options);

} // namespace vapcore_cli
