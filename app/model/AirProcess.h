// What the front ends show of an air process: how a flow is written, the
// figures a line each with their unit (heats in kW in SI, kcal/h in MKS),
// and a refusal in the language of the front end. The processes themselves
// are the library's (vapcore_processes.h); nothing here computes air.
#pragma once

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
// unit, not above 0), `flow` then untouched. A comma is read as the decimal
// point when decimalComma is set.
bool ReadFlow(std::string_view text, bool decimalComma, Flow& flow, std::string& problem);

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

} // namespace hygrel
