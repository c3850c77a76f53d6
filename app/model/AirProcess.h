// What the front ends show of an air process: how a flow is written, the
// figures a line each with their unit (heats in kW in SI, kcal/h in MKS),
// and a refusal in the language of the front end. The processes themselves
// are the library's (vapcore_processes.h); nothing here computes air.
#pragma once

#include "CalculatorModel.h"
#include "vapcore_processes.h"

#include <string>
#include <string_view>
#include <vector>

namespace hygrel {

// A flow as typed: "3000" or "3000m3/h" (a volume at the inlet, m3/h) or
// "3000kg/h" (dry air, kg/h); blanks allowed before the unit.
struct Flow {
    double value = 0.0;
    int unit = VAPCORE_FLOW_M3H; // VAPCORE_FLOW_M3H or VAPCORE_FLOW_KGH
};

// Reads a flow; false with `problem` saying why (not a number, an unknown
// unit, not above 0; in Japanese when asked), `flow` then untouched. A comma
// is read as the decimal point when decimalComma is set.
bool ReadFlow(std::string_view text, bool decimalComma, Flow& flow, std::string& problem, bool japanese = false);

// One figure as shown: its label, its value as text and its unit.
struct FigureLine {
    std::string label;
    std::string value;
    std::string unit;
};

// The figures of a process, in this order: dry air [kg/h], total,
// sensible and latent heat [kW in SI, kcal/h in MKS], sensible heat ratio,
// water [kg/h]. A missing ratio shows "-".
std::vector<FigureLine> ProcessFigureLines(const VapcoreProcessFigures& figures, bool si, bool japanese);

// One figure as one line: "label  value unit" ("label  value" without a unit).
std::string FigureLineText(const FigureLine& line);

// The figures as one text, a line each: "label  value unit".
std::string ProcessFiguresText(const VapcoreProcessFigures& figures, bool si, bool japanese);

// Why a process was refused, in English (the library's words) or Japanese.
std::string RefusalText(int reason, bool japanese);

// The label of a process figure in the language shown, for front ends that
// lay figures out themselves: "dry air", "total heat", "sensible heat",
// "latent heat", "SHR", "water".
enum class Figure { DryAir, Total, Sensible, Latent, Ratio, Water };
std::string FigureLabel(Figure figure, bool japanese);
// The unit of a figure: kg/h, kW or kcal/h, "" for the ratio.
std::string FigureUnit(Figure figure, bool si);
// The value of a figure in the unit shown, as FigureUnit names it.
double FigureValue(const VapcoreProcessFigures& figures, Figure figure, bool si);

// The process dialog of the window: from the calculator's current state to
// an outlet typed as its dry bulb and relative humidity, with a flow.
struct ProcessEntry {
    std::string outletDryBulb; // degC, as typed
    std::string outletRH;      // %, as typed
    std::string flow;          // as ReadFlow reads it
    double pressureMmHg = VAPCORE_STANDARD_PRESSURE_MMHG;
    bool si = true;
    bool japanese = false;
    bool decimalComma = false;
};

struct ProcessAnswer {
    bool ok = false;
    std::string problem;             // why not, in the entry's language
    VapcoreState inlet{};            // SI, complete
    VapcoreState outlet{};           // SI, complete
    VapcoreProcessFigures figures{};
    std::vector<FigureLine> lines;   // the figures as shown, then the coil's
    // A process that takes water out is a coil: its apparatus dew point
    // (SI, complete) and bypass factor, when its line meets saturation.
    bool coil = false;
    VapcoreState adp{};
    double bypassFactor = 0.0;
};

// The process from `inlet` (its DB and AH are read) to the entry's outlet;
// when it takes water out, also the coil that does it (lines "ADP" [degC]
// and "BF").
ProcessAnswer ComputeProcessEntry(const VapcoreState& inlet, const ProcessEntry& entry);

// The outlet fields' texts for a point of the chart (dry bulb [degC] and
// humidity [kg/kg']): its dry bulb and relative humidity as the calculator
// shows them; false when the point is no state.
bool OutletTextsAt(double dryBulb, double humidity, double pressureMmHg, bool decimalComma, std::string& dryBulbText,
                   std::string& rhText);

// One line naming a state given by its DB and AH, at a total pressure
// [mmHg]: "DB 30.00 °C  RH 60.00 %"; "" when it is no state.
std::string StateSummary(const VapcoreState& state, double pressureMmHg, bool decimalComma);

// The texts the calculator's fields would show for a state a process gives
// (SI, enthalpy in kJ/kg), in the unit system shown.
FieldTexts ProcessStateTexts(const VapcoreState& siState, bool si, bool decimalComma = false);

} // namespace hygrel
