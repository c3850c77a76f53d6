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
// and computes their pair, once: the code of the state interface
// (VAPCORE_NO_STATE when the window would find no pair to compute), the
// texts the window would show and the state in kcal/kg.
hygrel::Calculation ComputeOnModel(const StateOptions& options, hygrel::CalculatorModel& model);

// The state of the given pair as the calculator window shows it (`shown`,
// the texts of a successful calculation), one property a line with its
// unit, the given ones marked.
std::string StateTable(hygrel::FieldTexts shown, const StateOptions& options);
std::string StateCsv(const VapcoreState& state);
std::string StateJson(const VapcoreState& state, const StateOptions& options);

// A message for a failed result code of the state interface.
std::string StateFailure(int code);

} // namespace vapcore_cli
