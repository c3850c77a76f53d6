#include "CalculatorModel.h"

#include "GivenValues.h"
#include "Numbers.h"
#include "vapcore.h"

namespace hygrel {

namespace {

// The state-interface property of each field index of the pair code.
constexpr int kPropertyOfFieldIndex[] = {VAPCORE_DB, VAPCORE_RH, VAPCORE_AH, VAPCORE_EN, VAPCORE_WB, VAPCORE_SV};
constexpr int kLastFieldIndex = 5;

} // namespace

CalculatorModel::CalculatorModel() { SetDisplayFormats(); }

bool CalculatorModel::SetTotalPressure(double mmHg)
{
    if (!(mmHg >= VAPCORE_LOWEST_PRESSURE_MMHG && mmHg <= VAPCORE_HIGHEST_PRESSURE_MMHG))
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

// The fields are read in the order of their indices, so the smaller index
// of a pair is always the first. The dew point stands in for X only while X
// does not count, and then only when the engine gives its humidity.
void CalculatorModel::Scan(const FieldTexts& texts)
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

    if (ReadNumber(texts.DB, ValDB))
        countField(0);
    if (ReadNumber(texts.RH, ValRH) && ValRH >= 0.0 && ValRH <= 100.0)
        countField(1);
    if (ReadNumber(texts.X, ValX))
        countField(2);
    if (first != 2 && second != 2 && ReadNumber(texts.DP, ValDP) &&
        vapcore::HumidityFromDewPoint(Engine, ValDP, ValX) == 1)
        countField(2);
    double typed = 0.0;
    if (ReadNumber(texts.H, typed)) {
        ValH = SIUnits ? KcalFromTypedKJ(typed) : typed;
        countField(3);
    }
    if (ReadNumber(texts.WB, ValWB))
        countField(4);
    if (ReadNumber(texts.V, ValV))
        countField(5);

    if (count > 2) {
        CalcReady = false;
    } else {
        PairCode = 10 * first + second;
        CalcReady = count == 2;
    }
}

bool CalculatorModel::IsFilled(const FieldTexts& texts)
{
    return !texts.DB.empty() && !texts.RH.empty() && !texts.X.empty() && !texts.H.empty() && !texts.WB.empty() &&
           !texts.V.empty();
}

// The pair goes through the state interface in the engine's own units: the
// values already hold kcal/kg and the humidity of a given dew point.
int CalculatorModel::ComputePair(int code)
{
    const int first = code / 10;
    const int second = code % 10;
    if (code < 1 || first >= second || second > kLastFieldIndex)
        return -1;
    const double given[] = {ValDB, ValRH, ValX, ValH, ValWB, ValV};
    VapcoreState state;
    if (vapcore_state(kPropertyOfFieldIndex[first], given[first], kPropertyOfFieldIndex[second], given[second],
                      VAPCORE_MKS, TotalPressure(), &state) != VAPCORE_OK)
        return -1;
    ValDB = state.DB;
    ValRH = state.RH;
    ValX = state.AH;
    ValH = state.EN;
    ValV = state.SV;
    ValWB = state.WB;
    ValDP = state.DP;
    return 1;
}

// The texts are made from the computed state before the first write: a
// write may re-run the scan, which re-reads every field holding a number,
// also one not written yet (an RH out of range, a dew point without a
// humidity), and would put that stale text back into its value, and into X
// for the dew point. Once X counts the dew point is not re-read, so the
// computed one is kept.
int CalculatorModel::Calculate(const FieldWriter& show)
{
    const int result = ComputePair(PairCode);
    if (result < 0)
        return result;
    const FieldTexts shown = ShownTexts();
    const double dp = ValDP;
    show(Field::DB, shown.DB);
    show(Field::RH, shown.RH);
    show(Field::X, shown.X);
    show(Field::H, shown.H);
    show(Field::WB, shown.WB);
    show(Field::V, shown.V);
    show(Field::DP, shown.DP);
    ValDP = dp;
    return result;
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

std::string CalculatorModel::HumidityText(double x) const { return PointToComma(FormatHumidity(x, FmtX, FmtXExp)); }

std::string CalculatorModel::EnthalpyText() const
{
    return PointToComma(FormatEnthalpy(ValH, SIUnits, FmtH, FmtHExp));
}

std::string CalculatorModel::DewPointText(double dp) const { return PointToComma(FormatFloat(FmtDP, dp)); }

std::optional<std::string> CalculatorModel::DewPointOfHumidityText(const std::string& xText)
{
    if (!ReadNumber(xText, ValX) || Engine.F_AH2DP(ValX, ValDP) != 1)
        return std::nullopt;
    return DewPointText(ValDP);
}

std::optional<std::string> CalculatorModel::HumidityOfDewPointText(const std::string& dpText)
{
    if (!ReadNumber(dpText, ValDP) || vapcore::HumidityFromDewPoint(Engine, ValDP, ValX) != 1)
        return std::nullopt;
    return HumidityText(ValX);
}

} // namespace hygrel
