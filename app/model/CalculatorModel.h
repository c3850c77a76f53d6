// The calculator without its window: the state vector, which two fields are
// given and the engine method of their pair, the unit system, the total
// pressure, how every value is read from and shown in a field, and what the
// keys of the fields do. Every front end (the window, the command-line tool,
// a web page) holds one model, hands it the texts of its fields and the keys
// pressed in them, and shows the texts it gives back.
#pragma once

#include "FieldText.h"
#include "HygrelClass.h"
#include "vapcore.h"

#include <optional>
#include <string>

namespace hygrel {

// The seven fields, in tab order.
enum class Field { DB, RH, X, DP, H, WB, V };

// The texts of the seven fields as the user sees them.
struct FieldTexts {
    std::string DB, RH, X, DP, H, WB, V;

    std::string& of(Field field);
    const std::string& of(Field field) const;
    bool operator==(const FieldTexts&) const = default;
};

// What a calculation gives the front end.
struct Calculation {
    // VAPCORE_OK, or a negative code of the state interface (the front end
    // then clears its fields).
    int code = VAPCORE_NO_STATE;
    // On success, the seven texts to show; write them as they are.
    FieldTexts texts;
    // On success, the state as computed, before any rounding for display:
    // degC, %, kg/kg', kcal/kg, m3/kg, degC, degC.
    VapcoreState state{};

    bool ok() const { return code == VAPCORE_OK; }
};

// A key pressed in a field, as far as the field rules tell keys apart.
enum class FieldKey {
    Enter,
    Up,
    Down,
    Left,
    Right,
    Shift,
    Control,
    Copy,    // Ctrl+C
    Editing, // anything else: a character, Backspace, Delete, ...
};

// What a key does before it reaches the field.
enum class KeyDownRule {
    Ignore,        // the key changes nothing here (modifiers, Left, Right)
    FocusPrevious, // Up: the field before, from the first to the last
    FocusNext,     // Down: the field after, from the last to the first
    CopyText,      // the field's whole text to the clipboard; the key ends here
    ClearThenEdit, // a complete result is shown: clear every field, keep the
                   // focus in this one, then let the key edit it
    Edit,          // the key goes on to the field
};

// What Enter does in a field; the focus then moves to the next field in
// every case.
enum class EnterRule {
    Calculate,    // two fields count: calculate and show the state
    ShowDewPoint, // in X: show the dew point of the typed humidity in DP
    ShowHumidity, // in DP: show the humidity of the typed dew point in X
    MoveOn,       // nothing but the focus
};

// DB, RH, X, H, WB and V all hold text (the dew point is not looked at):
// a complete result is shown and the next editing key starts over.
bool IsFilled(const FieldTexts& texts);

// The rule of a key going down in a field whose texts are `texts`.
KeyDownRule RuleOfKeyDown(FieldKey key, const FieldTexts& texts);

// The rule of Enter in `field`; `calcReady` says that exactly two fields
// count (CalculatorModel::CalcReady).
EnterRule RuleOfEnter(Field field, bool calcReady);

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
    // Air at another total pressure [mmHg], as far as the library accepts it
    // (vapcore_check_pressure: 300 to 1100); false, changing nothing, for any
    // other figure.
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
    // and decides which fields count, the pair code and CalcReady. A value
    // counts when the library accepts it as given (vapcore_check_value): an
    // RH outside 0 to 100 % does not.
    void Scan(const FieldTexts& texts);

    // The rule of Enter in `field` as the fields stand after the last scan.
    EnterRule RuleOfEnterIn(Field field) const { return RuleOfEnter(field, CalcReady); }

    // The complete state of the pair `code` into the values; 1, or -1 (the
    // values untouched) for a failure or a code that names no pair.
    int ComputePair(int code);
    // Computes the pair of the last scan, once. On success the values hold
    // what the returned texts say, as read back by the scan (so a unit switch
    // converts what the user sees), with the computed dew point kept;
    // CalcReady is false and PairCode still names the pair. On failure the
    // values are untouched; the front end clears (Clear).
    Calculation Calculate();
    // Clears: every value 0, no field counts (PairCode -11). Returns the
    // empty texts to show.
    FieldTexts Clear();
    // The texts of the current values.
    FieldTexts ShownTexts() const;
    // A state computed in kcal/kg with its enthalpy in the unit system shown
    // (kJ/kg in SI), as the state interface gives it.
    VapcoreState InShownUnits(const VapcoreState& kcalState) const;

    // Display rules; every text with the regional decimal comma.
    std::string HumidityText(double x) const; // x [kg/kg']
    std::string EnthalpyText() const;         // of ValH, in the unit system shown
    std::string DewPointText(double dp) const; // dp [degC]

    // The unit switch: SIUnits := `si`. Returns the new text of the H field
    // when it holds a number (ValH in the new unit), else nothing (the text
    // stays). A new text is read back as the scan reads it.
    std::optional<std::string> SwitchUnits(bool si, const FieldTexts& texts);

    // Enter in X: reads the X text into ValX and gives the text of its dew
    // point for DP (also into ValDP); nothing when X holds no number or has
    // no dew point.
    std::optional<std::string> DewPointOfHumidityText(const FieldTexts& texts);
    // Enter in DP: reads the DP text into ValDP and gives the X text of the
    // humidity of air saturated at it (also into ValX; the shown text is then
    // read back as the scan reads it); nothing when DP holds no number or the
    // engine finds no humidity.
    std::optional<std::string> HumidityOfDewPointText(const FieldTexts& texts);

    // How many states the model has asked the engine for (ComputePair and
    // Calculate), and how many input scans it has run; a front end that
    // echoed its own writes back would raise these.
    long StatesComputed() const { return statesComputed_; }
    long Scans() const { return scans_; }

private:
    // ComputePair with the state interface's result code.
    int computeState(int code);
    void readFields(const FieldTexts& texts);
    // The humidity [kg/kg'] of air saturated at the dew point `dp` [degC]
    // into `ah`; false when the engine finds none (`ah` may then hold what
    // the humidity relation wrote).
    bool humidityOfDewPoint(double dp, double& ah);

    long statesComputed_ = 0;
    long scans_ = 0;
};

} // namespace hygrel
