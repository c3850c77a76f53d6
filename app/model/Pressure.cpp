/*
 * Converts and checks the calculator's total pressure. mmHg and kPa convert through the two
 * standard figures, so 760 mmHg is 101.325 kPa and is stored as 101325 Pa. The library's pressure
 * check decides what is taken, whether the figure is a typed pressure, an altitude or a stored
 * value. The dialog's texts are read into mmHg, and the field and top-line texts are made back
 * from mmHg.
 */
#include "Pressure.h"

#include "Elementary.h"
#include "FieldText.h"
#include "Numbers.h"
#include "vapcore.h"

#include <cmath>

namespace hygrel {

namespace {

// An empty text, or one of spaces and tabs only, is blank; the altitude is then ignored and the
// pressure text is read instead.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// Two decimals without the zeros that end them: 626.5, 760.
std::string ShortDecimals(double value)
{
    std::string text = FormatFloat("0.00", value);
    // The "0.00" pattern gives two decimals, so the stripping stops at the point at the latest:
    // 760.00 loses its zeros and then its point, giving 760, and 626.50 gives 626.5.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace

double KPaFromMmHg(double mmHg) { return mmHg * kStandardPressureKPa / kStandardPressureMmHg; }
double MmHgFromKPa(double kPa) { return kPa * kStandardPressureMmHg / kStandardPressureKPa; }

double KPaAtAltitude(double metres) { return kStandardPressureKPa * elementary::pow(1.0 - 2.25577e-5 * metres, 5.25588); }

bool PressureAccepted(double mmHg) { return vapcore_check_pressure(mmHg) == VAPCORE_OK; }

std::int64_t PascalsOfPressure(double mmHg)
{
    return static_cast<std::int64_t>(std::llround(KPaFromMmHg(mmHg) * 1000.0));
}

double PressureOfStoredPascals(std::optional<std::int64_t> pascals)
{
    // A missing or standard value returns exactly 760 rather than a converted figure, so the
    // equality test with 760 in PressureLineText still finds the standard pressure.
    if (!pascals || *pascals == kStandardPressurePascals)
        return kStandardPressureMmHg;
    const double mmHg = MmHgFromKPa(static_cast<double>(*pascals) / 1000.0);
    if (PressureAccepted(mmHg))
        return mmHg;
    // A limit itself may be stored a fraction of a pascal beyond it (1100
    // mmHg is 146654.6 Pa, stored as 146655): it still means that limit.
    for (const double limit : {VAPCORE_LOWEST_PRESSURE_MMHG, VAPCORE_HIGHEST_PRESSURE_MMHG})
        if (std::abs(KPaFromMmHg(limit) * 1000.0 - static_cast<double>(*pascals)) <= 0.5)
            return limit;
    return kStandardPressureMmHg;
}

PressureProblem ReadPressureEntry(const PressureEntry& entry, double& mmHg)
{
    double value = 0.0;
    // A non-blank altitude wins over the pressure text. An unreadable altitude is reported as out
    // of range too, and mmHg is written only on success.
    if (!IsBlank(entry.altitudeText)) {
        if (!ReadFieldNumber(entry.altitudeText, entry.decimalComma, value))
            return PressureProblem::AltitudeRange;
        const double atAltitude = MmHgFromKPa(KPaAtAltitude(value));
        if (!PressureAccepted(atAltitude))
            return PressureProblem::AltitudeRange;
        mmHg = atAltitude;
        return PressureProblem::None;
    }
    if (!ReadFieldNumber(entry.pressureText, entry.decimalComma, value))
        return PressureProblem::PressureRange;
    // In SI the typed figure is kPa, so 101.325 becomes 760 mmHg before the check.
    const double typed = entry.siUnits ? MmHgFromKPa(value) : value;
    if (!PressureAccepted(typed))
        return PressureProblem::PressureRange;
    mmHg = typed;
    return PressureProblem::None;
}

std::string PressureProblemText(PressureProblem problem, bool japanese, bool siUnits)
{
    switch (problem) {
    case PressureProblem::None: return "";
    case PressureProblem::PressureRange:
        if (japanese)
            return siUnits ? "気圧は40.0～146.65kPaの数値で入力してください"
                           : "気圧は300～1100mmHgの数値で入力してください";
        return siUnits ? "Enter a pressure from 40.0 to 146.65 kPa." : "Enter a pressure from 300 to 1100 mmHg.";
    case PressureProblem::AltitudeRange:
        return japanese ? "標高の気圧が40.0～146.65kPaの範囲外です"
                        : "The pressure at this altitude is outside 40.0 to 146.65 kPa.";
    }
    return "";
}

std::string PressureFieldText(double mmHg, bool siUnits, bool decimalComma)
{
    const std::string text = siUnits ? FormatFloat("0.000", KPaFromMmHg(mmHg)) : ShortDecimals(mmHg);
    return PointToComma(text, decimalComma);
}

std::string PressureLineText(double mmHg, bool japanese, bool siUnits, bool decimalComma)
{
    const std::string lead = japanese ? "二つの状態値を入力(" : "Input 2 parameters(";
    std::string figure;
    // The comparison is exact: only a pressure of exactly 760, as PressureOfStoredPascals gives
    // for a missing or standard value, keeps the designed text.
    if (mmHg == kStandardPressureMmHg)
        figure = siUnits ? (decimalComma ? "101,325kPa" : "101.325kPa") : "760mmHg";
    else if (siUnits)
        figure = PointToComma(FormatFloat("0.000", KPaFromMmHg(mmHg)), decimalComma) + "kPa";
    else
        figure = FormatFloat("0", mmHg) + "mmHg";
    return lead + figure + ")";
}

} // namespace hygrel
