// The calculator's words in Japanese and English: the labels of the seven
// fields, the menu, the pressure and process dialogs, and why a state was
// refused. The window and the web page show the same texts from here.
#pragma once

#include "CalculatorModel.h"

#include <string>

namespace hygrel {

// The label of a field, as the window shows it beside the field. The
// enthalpy's label names the unit system's unit (kJ/kg in SI, kcal/kg).
std::string FieldLabel(Field field, bool japanese, bool si);

// The popup menu's items ("&" marks the access key).
enum class MenuItem { MKSUnits, SIUnits, StayOnTop, Pressure, Chart, Process, About };
std::string MenuText(MenuItem item, bool japanese);

// The pressure dialog.
enum class PressureText { Caption, Pressure, Altitude, Standard, Ok, Cancel };
// Pressure: the total pressure's label with the unit system's unit.
std::string PressureDialogText(PressureText text, bool japanese, bool si);

// The process dialog.
enum class ProcessText { Caption, Inlet, OutletDryBulb, OutletRH, Flow, Calculate, Close, InletFirst };
// Inlet is the lead of the inlet's line; InletFirst says a complete state
// must be calculated before a process is opened.
std::string ProcessDialogText(ProcessText text, bool japanese);

// Why a calculation gave no state: `code` is a failure code of the state
// interface (VAPCORE_NO_STATE ... VAPCORE_OUT_OF_RANGE); "" for VAPCORE_OK.
std::string StateRefusalText(int code, bool japanese);
// Why a typed value does not count (vapcore_check_value's code for the
// field's value): the field named by its short name, e.g. "RH: outside 0 to
// 100 %"; "" for VAPCORE_OK.
std::string ValueRefusalText(Field field, int code, bool japanese);

} // namespace hygrel
