#include "CalculatorModel.h"

#include "Numbers.h"

namespace hygrel {

namespace {

// The state-interface property of each field index of the pair code.
constexpr int kPropertyOfFieldIndex[] = {VAPCORE_DB, VAPCORE_RH, VAPCORE_AH, VAPCORE_EN, VAPCORE_WB, VAPCORE_SV};
constexpr int kLastFieldIndex = 5;

// Whether the library accepts `value` as given for `property`.
bool Accepted(int property, double value) { return vapcore_check_value(property, value) == VAPCORE_OK; }

} // namespace

std::string& FieldTexts::of(Field field)
{
    return const_cast<std::string&>(static_cast<const FieldTexts&>(*this).of(field));
}

const std::string& FieldTexts::of(Field field) const
{
    switch (field) {
    case Field::DB: return DB;
    case Field::RH: return RH;
    case Field::X: return X;
    case Field::DP: return DP;
    case Field::H: return H;
    case Field::WB: return WB;
    case Field::V: return V;
    }
    return DB;
}

bool IsFilled(const FieldTexts& texts)
{
    return !texts.DB.empty() && !texts.RH.empty() && !texts.X.empty() && !texts.H.empty() && !texts.WB.empty() &&
           !texts.V.empty();
}

// Enter is an editing key here: after a complete result it clears too.
KeyDownRule RuleOfKeyDown(FieldKey key, const FieldTexts& texts)
{
    switch (key) {
    case FieldKey::Shift:
    case FieldKey::Control:
    case FieldKey::Left:
    case FieldKey::Right: return KeyDownRule::Ignore;
    case FieldKey::Up: return KeyDownRule::FocusPrevious;
    case FieldKey::Down: return KeyDownRule::FocusNext;
    case FieldKey::Copy: return KeyDownRule::CopyText;
    case FieldKey::Enter:
    case FieldKey::Editing: break;
    }
    return IsFilled(texts) ? KeyDownRule::ClearThenEdit : KeyDownRule::Edit;
}

// After a calculation the fields already show the computed state:
// recomputing X or DP from their rounded texts would show another state, so
// the shortcuts run only when Enter does not calculate.
EnterRule RuleOfEnter(Field field, bool calcReady)
{
    if (calcReady)
        return EnterRule::Calculate;
    if (field == Field::X)
        return EnterRule::ShowDewPoint;
    if (field == Field::DP)
        return EnterRule::ShowHumidity;
    return EnterRule::MoveOn;
}

CalculatorModel::CalculatorModel() { SetDisplayFormats(); }

bool CalculatorModel::SetTotalPressure(double mmHg)
{
    if (vapcore_check_pressure(mmHg) != VAPCORE_OK)
        return false;
    Engine = HygrelClass(mmHg);
    return true;
}

void CalculatorModel::SetDisplayFormats()
{
    FmtDB = "0.00";
    FmtRH = "0.00";
    FmtX = "0.00000";
    FmtXExp = "0.0e+00";
    FmtH = "0.00";
    FmtHExp = "0.0e+00";
    FmtWB = "0.00";
    FmtV = "0.0000";
    FmtVExp = "0.0e+00";
    FmtDP = "0.00";
}

void CalculatorModel::ClearValues()
{
    ValDP = 0.0;
    ValWB = 0.0;
    ValV = 0.0;
    ValH = 0.0;
    ValX = 0.0;
    ValRH = 0.0;
    ValDB = 0.0;
}

bool CalculatorModel::ReadNumber(const std::string& text, double& value) const
{
    return ReadFieldNumber(text, DecimalComma, value);
}

std::string CalculatorModel::PointToComma(const std::string& text) const
{
    return hygrel::PointToComma(text, DecimalComma);
}

void CalculatorModel::Scan(const FieldTexts& texts)
{
    ++scans_;
    readFields(texts);
}

// The fields are read in the order of their indices, so the smaller index
// of a pair is always the first. The dew point stands in for X only while X
// does not count, and then only when the engine gives its humidity.
void CalculatorModel::readFields(const FieldTexts& texts)
{
    int first = -1;
    int second = -1;
    int count = 0;
    auto countField = [&](int index) {
        if (count == 0)
            first = index;
        else
            second = index;
        ++count;
    };

    if (ReadNumber(texts.DB, ValDB) && Accepted(VAPCORE_DB, ValDB))
        countField(0);
    if (ReadNumber(texts.RH, ValRH) && Accepted(VAPCORE_RH, ValRH))
        countField(1);
    if (ReadNumber(texts.X, ValX) && Accepted(VAPCORE_AH, ValX))
        countField(2);
    if (first != 2 && second != 2 && ReadNumber(texts.DP, ValDP) && Accepted(VAPCORE_DP, ValDP) &&
        humidityOfDewPoint(ValDP, ValX))
        countField(2);
    double typed = 0.0;
    if (ReadNumber(texts.H, typed)) {
        ValH = SIUnits ? KcalFromTypedKJ(typed) : typed;
        if (Accepted(VAPCORE_EN, ValH))
            countField(3);
    }
    if (ReadNumber(texts.WB, ValWB) && Accepted(VAPCORE_WB, ValWB))
        countField(4);
    if (ReadNumber(texts.V, ValV) && Accepted(VAPCORE_SV, ValV))
        countField(5);

    if (count > 2) {
        CalcReady = false;
    } else {
        PairCode = 10 * first + second;
        CalcReady = count == 2;
    }
}

// The engine's two relations in the calculator's order: the saturation
// pressure at the dew point is the vapour pressure of the air.
bool CalculatorModel::humidityOfDewPoint(double dp, double& ah)
{
    double pressure = 0.0;
    return Engine.F_DB2PWS(dp, pressure) == 1 && Engine.F_PW2AH(pressure, ah) == 1;
}

// The pair goes through the state interface in the engine's own units: the
// values already hold kcal/kg and the humidity of a given dew point.
int CalculatorModel::ComputePair(int code) { return computeState(code) == VAPCORE_OK ? 1 : -1; }

int CalculatorModel::computeState(int code)
{
    const int first = code / 10;
    const int second = code % 10;
    if (code < 1 || first >= second || second > kLastFieldIndex)
        return VAPCORE_BAD_PAIR;
    const double given[] = {ValDB, ValRH, ValX, ValH, ValWB, ValV};
    VapcoreState state;
    ++statesComputed_;
    const int result = vapcore_state(kPropertyOfFieldIndex[first], given[first], kPropertyOfFieldIndex[second],
                                     given[second], VAPCORE_MKS, TotalPressure(), &state);
    if (result != VAPCORE_OK)
        return result;
    ValDB = state.DB;
    ValRH = state.RH;
    ValX = state.AH;
    ValH = state.EN;
    ValV = state.SV;
    ValWB = state.WB;
    ValDP = state.DP;
    return VAPCORE_OK;
}

// The front end shows the texts without reading them back, so the model
// reads them itself, once, as the scan reads a field: the values become
// what the user sees (the dew point excepted, as X counts and the dew point
// is then not read). More than two fields count afterwards, so CalcReady is
// false and the pair code stays.
Calculation CalculatorModel::Calculate()
{
    Calculation result;
    result.code = computeState(PairCode);
    if (!result.ok())
        return result;
    result.state = VapcoreState{ValDB, ValRH, ValX, ValH, ValV, ValWB, ValDP};
    result.texts = ShownTexts();
    const double dp = ValDP;
    readFields(result.texts);
    ValDP = dp;
    return result;
}

FieldTexts CalculatorModel::Clear()
{
    const FieldTexts empty;
    readFields(empty);
    ClearValues();
    return empty;
}

FieldTexts CalculatorModel::ShownTexts() const
{
    FieldTexts t;
    t.DB = PointToComma(FormatFloat(FmtDB, ValDB));
    t.RH = PointToComma(FormatFloat(FmtRH, ValRH));
    t.X = HumidityText(ValX);
    t.DP = DewPointText(ValDP);
    t.H = EnthalpyText();
    t.WB = PointToComma(FormatFloat(FmtWB, ValWB));
    t.V = PointToComma(FormatVolume(ValV, FmtV, FmtVExp));
    return t;
}

VapcoreState CalculatorModel::InShownUnits(const VapcoreState& kcalState) const
{
    VapcoreState shown = kcalState;
    if (SIUnits)
        shown.EN = KJFromKcal(kcalState.EN);
    return shown;
}

std::string CalculatorModel::HumidityText(double x) const { return PointToComma(FormatHumidity(x, FmtX, FmtXExp)); }

std::string CalculatorModel::EnthalpyText() const
{
    return PointToComma(FormatEnthalpy(ValH, SIUnits, FmtH, FmtHExp));
}

std::string CalculatorModel::DewPointText(double dp) const { return PointToComma(FormatFloat(FmtDP, dp)); }

// A field without a number keeps its text: the value last read from it may
// be stale (the user emptied the field), and writing it back would bring
// back a removed entry and spoil a pair that is ready to calculate.
std::optional<std::string> CalculatorModel::SwitchUnits(bool si, const FieldTexts& texts)
{
    SIUnits = si;
    double shown = 0.0;
    if (!ReadNumber(texts.H, shown))
        return std::nullopt;
    FieldTexts after = texts;
    after.H = EnthalpyText();
    if (after.H != texts.H)
        readFields(after);
    return after.H;
}

// X counts once it holds a number, so showing the dew point changes nothing
// the scan would read.
std::optional<std::string> CalculatorModel::DewPointOfHumidityText(const FieldTexts& texts)
{
    if (!ReadNumber(texts.X, ValX) || Engine.F_AH2DP(ValX, ValDP) != 1)
        return std::nullopt;
    return DewPointText(ValDP);
}

// Once X counts the dew point is not read again, so ValDP keeps the typed one.
std::optional<std::string> CalculatorModel::HumidityOfDewPointText(const FieldTexts& texts)
{
    if (!ReadNumber(texts.DP, ValDP) || !humidityOfDewPoint(ValDP, ValX))
        return std::nullopt;
    FieldTexts after = texts;
    after.X = HumidityText(ValX);
    if (after.X != texts.X)
        readFields(after);
    return after.X;
}

} // namespace hygrel
