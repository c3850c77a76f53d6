// A process drawn on the chart: an arrow from state to state, a coil's line
// on to its apparatus dew point, or the line between two streams mixed with
// the mixed air marked; and a panel of the process's figures.
#pragma once

#include "ChartStates.h"

#include <optional>
#include <string>
#include <vector>

namespace hygrel::chart {

enum class ProcessShape {
    Arrow, // from -> to
    Coil,  // from -> to, and on from `to` to the apparatus dew point
    Mix,   // the line from `from` to `second`, the mixed air `to` marked on it
};

struct ProcessPicture {
    ProcessShape shape = ProcessShape::Arrow;
    MoistAirState from;                 // the inlet, or the first stream
    MoistAirState to;                   // the outlet, or the mixed air
    std::optional<MoistAirState> adp;   // Coil: the apparatus dew point
    std::optional<MoistAirState> second; // Mix: the second stream
    std::vector<std::string> figures;   // the panel's lines, as the front end words them
};

// The length of the arrow's head, and the half-angle between its wings.
inline constexpr double kArrowHeadLength = 12.0; // pixels
inline constexpr double kArrowHeadHalfAngle = 25.0; // degrees

} // namespace hygrel::chart
