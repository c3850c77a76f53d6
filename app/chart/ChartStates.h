// The states the calculator has computed, kept as a trail of the last few,
// and the texts of the seven values shown beside the newest one.
#pragma once

#include "ChartSettings.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace hygrel::chart {

// The state vector as the engine gives it: enthalpy in kcal/kg whatever
// unit the chart shows.
struct MoistAirState {
    double dryBulb = 0.0;          // degC
    double relativeHumidity = 0.0; // %
    double humidity = 0.0;         // kg/kg'
    double enthalpy = 0.0;         // kcal/kg
    double volume = 0.0;           // m3/kg
    double wetBulb = 0.0;          // degC
    double dewPoint = 0.0;         // degC
};

class StateTrail {
public:
    static constexpr std::size_t kDefaultLength = 8;
    explicit StateTrail(std::size_t length = kDefaultLength);

    // Appends a state, dropping the oldest beyond the trail's length. A state
    // with a value that is not finite is refused (false) and changes nothing.
    bool add(const MoistAirState& state);
    void clear() { states_.clear(); }
    const std::deque<MoistAirState>& states() const { return states_; }
    std::size_t length() const { return length_; }

private:
    std::size_t length_;
    std::deque<MoistAirState> states_;
};

// The seven values in the calculator's display formats, one line each, in
// the order DB, RH, X, H, WB, V, DP; enthalpy in the chart's unit.
std::vector<std::string> stateValueLines(const MoistAirState& state, UnitSystem units, Language language);

} // namespace hygrel::chart
