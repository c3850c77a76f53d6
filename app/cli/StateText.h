// How the tool writes a complete state: the window's display formats for a
// table, the full doubles for CSV and JSON.
#pragma once

#include "Options.h"
#include "vapcore.h"

#include <string>

namespace vapcore_cli {

// The value of `code` in a state (DP stands in its own place here).
double ValueOf(const VapcoreState& state, int code);

// The shortest text that reads back as the same double; with decimalComma
// the point is written as a comma.
std::string FullDouble(double value, bool decimalComma = false);

// A property's value with its display format in the window.
std::string DisplayText(int code, double value);

std::string StateTable(const VapcoreState& state, const StateOptions& options);
std::string StateCsv(const VapcoreState& state, const StateOptions& options);
std::string StateJson(const VapcoreState& state, const StateOptions& options);

// A message for a failed result code of the state interface.
std::string StateFailure(int code);

} // namespace vapcore_cli
