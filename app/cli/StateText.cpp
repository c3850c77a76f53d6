/*
 * Turns a state-calculator request into text. ComputeOnModel types the given values into a
 * CalculatorModel as the window's fields and runs its scan and calculation. StateTable then lays
 * out the texts the window would show, while StateCsv and StateJson write every property from the
 * state as full doubles. StateFailure turns a failing result code into a message.
 */
#include "StateText.h"

#include "CalculatorModel.h"
#include "FieldText.h"
#include "Numbers.h"

#include <cmath>

namespace vapcore_cli {

namespace {

bool isGiven(int code, const StateOptions& options)
{
    // A property counts as given when any entry in options.given has its code.
    for (const GivenValue& given : options.given)
        if (given.property->code == code)
            return true;
    return false;
}

std::string pressureText(const AirOptions& air)
{
    // For 101.325 kPa and 760 mmHg this gives "101.325 kPa (760.0 mmHg)".
    return FormatFloat("0.000", air.pressureKPa) + " kPa (" + FormatFloat("0.0", air.pressureMmHg) + " mmHg)";
}

// The field of the window that shows a property.
std::string* fieldText(hygrel::FieldTexts& texts, int code)
{
    switch (code) {
    case VAPCORE_DB:
        return &texts.DB;
    case VAPCORE_RH:
        return &texts.RH;
    case VAPCORE_AH:
        return &texts.X;
    case VAPCORE_DP:
        return &texts.DP;
    case VAPCORE_EN:
        return &texts.H;
    case VAPCORE_WB:
        return &texts.WB;
    default:
        // The default branch also catches VAPCORE_SV and any other code, so every code maps to
        // some field.
        return &texts.V;
    }
}

std::string padded(std::string text, std::size_t width)
{
    // A text that is already `width` characters or longer comes back unchanged.
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

} // namespace

double ValueOf(const VapcoreState& state, int code)
{
    switch (code) {
    case VAPCORE_DB:
        return state.DB;
    case VAPCORE_RH:
        return state.RH;
    case VAPCORE_AH:
        return state.AH;
    case VAPCORE_EN:
        return state.EN;
    case VAPCORE_SV:
        return state.SV;
    case VAPCORE_WB:
        return state.WB;
    default:
        // The default branch returns the dew point for VAPCORE_DP and for any code not listed.
        return state.DP;
    }
}

std::string FullDouble(double value, bool decimalComma)
{
    const std::string shown = ShortestText(value);
    return hygrel::PointToComma(shown, decimalComma);
}

hygrel::Calculation ComputeOnModel(const StateOptions& options, hygrel::CalculatorModel& model)
{
    model.SIUnits = options.air.si;
    // A pressure the model refuses stops here with VAPCORE_BAD_PRESSURE, before any field is
    // typed.
    if (!model.SetTotalPressure(options.air.pressureMmHg)) {
        hygrel::Calculation refused;
        refused.code = VAPCORE_BAD_PRESSURE;
        return refused;
    }
    hygrel::FieldTexts typed;
    for (const GivenValue& given : options.given)
        *fieldText(typed, given.property->code) = FullDouble(given.value);
    model.Scan(typed);
    // When the scan finds no complete pair (fewer or more than two usable fields), a default
    // Calculation comes back without computing anything.
    if (!model.CalcReady)
        return {};
    return model.Calculate();
}

// `shown` is taken by value because fieldText needs a writable FieldTexts.
std::string StateTable(hygrel::FieldTexts shown, const StateOptions& options)
{
    std::string table;
    for (const Property& property : Properties()) {
        table += property.name;
        // Each name is padded with blanks to three characters, and each value is right-aligned in
        // ten, so the units line up in one column.
        table.append(3 - std::string_view(property.name).size(), ' ');
        table += padded(*fieldText(shown, property.code), 10);
        table += ' ';
        table += UnitOf(property.code, options.air.si);
        if (isGiven(property.code, options))
            table += "  (given)";
        table += '\n';
    }
    table += "at " + pressureText(options.air) + "\n";
    return table;
}

// The CSV has one header row and one value row in Properties() order. FullDouble is called without
// a decimal comma, so commas only ever separate columns.
std::string StateCsv(const VapcoreState& state)
{
    std::string header;
    std::string values;
    for (const Property& property : Properties()) {
        if (!header.empty()) {
            header += ',';
            values += ',';
        }
        header += property.name;
        values += FullDouble(ValueOf(state, property.code));
    }
    return header + "\n" + values + "\n";
}

std::string StateJson(const VapcoreState& state, const StateOptions& options)
{
    std::string json = "{";
    for (const Property& property : Properties()) {
        json += "\"";
        json += property.name;
        // Every property is followed by ", ", and the "units" key that comes after each one keeps
        // the object well formed.
        json += "\": " + FullDouble(ValueOf(state, property.code)) + ", ";
    }
    json += "\"units\": \"";
    json += options.air.si ? "SI" : "MKS";
    json += "\", \"pressure_kPa\": " + FullDouble(options.air.pressureKPa);
    json += ", \"pressure_mmHg\": " + FullDouble(options.air.pressureMmHg) + "}\n";
    return json;
}

std::string StateFailure(int code)
{
    switch (code) {
    case VAPCORE_BAD_PAIR:
        return "the two properties do not make a pair with a state";
    case VAPCORE_BAD_VALUE:
        return "a given value is not a finite number";
    case VAPCORE_BAD_PRESSURE:
        return "the total pressure is outside what the engine accepts";
    // The default branch covers VAPCORE_NO_STATE and any other code.
    default:
        return "no state of moist air has these two values";
    }
}

} // namespace vapcore_cli
