// Builds the chart's drawing primitives from its description and the trail
// of computed states. Every curve comes from the engine's relations at the
// chart's total pressure.
#pragma once

#include "ChartPrimitives.h"
#include "ChartProcess.h"
#include "ChartSettings.h"
#include "ChartStates.h"

namespace hygrel::chart {

struct BuildStats {
    long relationCalls = 0; // calls of engine methods while building
};

// A description that fails checkChartSettings gives a chart holding only the
// reason, as a Message text; nothing else is drawn.
Chart buildChart(const ChartSettings& settings, const StateTrail& trail = StateTrail(), BuildStats* stats = nullptr);
// The same with a process drawn over it (see ChartProcess.h).
Chart buildChart(const ChartSettings& settings, const StateTrail& trail, const ProcessPicture& process,
                 BuildStats* stats = nullptr);

} // namespace hygrel::chart
