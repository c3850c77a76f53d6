// How the tool writes a complete state: the window's display formats for a
// table, the full doubles for CSV and JSON.
#pragma once

#include "CalculatorModel.h"
#include "Options.h"
#include "vapcore.h"

#include <string>

namespace vapcore_cli {

// The value of `code` in a state (DP stands in its own place here).
double ValueOf(const VapcoreState& state, int code);

// The shortest text that reads back as the same double; with decimalComma
// the point is written as a comma.
std::string FullDouble(double value, bool decimalComma = false);

// Types the given values into the calculator model as the window's fields
// and computes their pair; false when the window would find no state.
bool ComputeOnModel(const StateOptions& options, hygrel::CalculatorModel& model);

// The state of the given pair as the calculator window shows it, one
// property a line with its unit, the given ones marked; empty when the
// window would find no state.
std::string StateTable(const StateOptions& options);
std::string StateCsv(const VapcoreState& state);
std::string StateJson(const VapcoreState& state, const StateOptions& options);

// A message for a failed result code of the state interface.
std::string StateFailure(int code);

} // namespace vapcore_cli
