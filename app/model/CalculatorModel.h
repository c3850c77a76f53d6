// The calculator without its window: the state vector, which two fields are
// given and the engine method of their pair, the unit system, the total
// pressure, and how every value is read from and shown in a field. The main
// window forwards its handlers here; the command-line tool uses it as is.
#pragma once

#include "FieldText.h"
#include "HygrelClass.h"

#include <functional>
#include <optional>
#include <string>

namespace hygrel {

// The seven fields, in tab order.
enum class Field { DB, RH, X, DP, H, WB, V };

// The texts of the seven fields as the user sees them.
struct FieldTexts {
    std::string DB, RH, X, DP, H, WB, V;
};

// Writes one field's text; each write may re-run the input scan.
using FieldWriter = std::function<void(Field, const std::string&)>;

class CalculatorModel {
public:
    // Standard air, 760 mmHg; the display formats set, every value 0.
    CalculatorModel();

    HygrelClass Engine;        // unit mode 0: mmHg and kcal/kg
    bool DecimalComma = false; // fields use a decimal comma
    // The state vector: degC, %, kg/kg', kcal/kg (always), degC, m3/kg, degC.
    double ValDB = 0.0;
    double ValRH = 0.0;
    double ValX = 0.0;
    double ValH = 0.0;
    double ValWB = 0.0;
    double ValV = 0.0;
    double ValDP = 0.0;
    // 10 x first + second field index of the two given fields (DB 0, RH 1,
    // X or DP 2, H 3, WB 4, V 5), as left by the last scan.
    int PairCode = 0;
    std::string FmtDB;
    std::string FmtRH;
    std::string FmtX;
    std::string FmtXExp;
    std::string FmtH;
    std::string FmtHExp;
    std::string FmtWB;
    std::string FmtV;
    std::string FmtVExp;
    std::string FmtDP;
    bool SIUnits = false;   // enthalpy shown and typed in kJ/kg
    bool CalcReady = false; // exactly two fields count

    // Total pressure of the air, mmHg.
    double TotalPressure() const { return Engine.PTotal; }
    // Air at another total pressure [mmHg], 300 to 1100; false, changing
    // nothing, for any other figure.
    bool SetTotalPressure(double mmHg);

    void SetDisplayFormats();
    // Every value to 0; the texts are the front end's.
    void ClearValues();

    // A field text as a number: a regional comma read as a point, then the
    // number test; false, leaving `value` alone, when it is no number.
    bool ReadNumber(const std::string& text, double& value) const;
    // A formatted number with the regional decimal comma.
    std::string PointToComma(const std::string& text) const;

    // The input scan: reads every field that holds a number into its value
    // and decides which fields count, the pair code and CalcReady.
    void Scan(const FieldTexts& texts);
    // DB, RH, X, H, WB and V all hold text (the dew point is not looked at):
    // a complete result is shown and the next editing key starts over.
    static bool IsFilled(const FieldTexts& texts);

    // The complete state of the pair `code` into the values; 1, or -1 (the
    // values untouched) for a failure or a code that names no pair.
    int ComputePair(int code);
    // Computes the pair of the last scan and, on success, shows the state:
    // writes DB, RH, X, H, WB, V and DP in this order through `show`, then
    // keeps the computed dew point. Returns the result code.
    int Calculate(const FieldWriter& show);
    // The texts of the current values.
    FieldTexts ShownTexts() const;

    // Display rules; every text with the regional decimal comma.
    std::string HumidityText(double x) const;
    std::string EnthalpyText() const; // of ValH, in the unit system shown
    std::string DewPointText(double dp) const;

    // Enter in X: reads the X text into ValX and gives the text of its dew
    // point (also into ValDP); nothing when X holds no number or has no
    // dew point.
    std::optional<std::string> DewPointOfHumidityText(const std::string& xText);
    // Enter in DP: reads the DP text into ValDP and gives the X text of the
    // humidity of air saturated at it (also into ValX); nothing when DP holds
    // no number or the engine finds no humidity.
    std::optional<std::string> HumidityOfDewPointText(const std::string& dpText);
};

} // namespace hygrel
