// The total pressure of the calculator's air: conversions between mmHg, kPa,
// pascals and altitude, which pressures the calculator takes, how it is
// stored in the settings, and the top line that states it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hygrel {

inline constexpr double kStandardPressureMmHg = 760.0;
inline constexpr double kStandardPressureKPa = 101.325;
inline constexpr std::int64_t kStandardPressurePascals = 101325;

// kPa from mmHg and back, through the standard atmosphere's two figures.
double KPaFromMmHg(double mmHg);
double MmHgFromKPa(double kPa);
// The pressure of the standard atmosphere at an altitude [m], kPa:
// 101.325 * (1 - 2.25577e-5 * h)^5.25588.
double KPaAtAltitude(double metres);

// Whether the calculator takes a total pressure [mmHg]: as far as the
// library accepts it (vapcore_check_pressure), 300 to 1100 mmHg, which is
// 40.0 to 146.65 kPa.
bool PressureAccepted(double mmHg);

// The settings value "Pressure": pascals, rounded to the nearest.
std::int64_t PascalsOfPressure(double mmHg);
// The pressure [mmHg] a stored value means: none, 101325 or a value outside
// what the calculator accepts is the standard 760 mmHg exactly; a value
// within half a pascal of a limit is that limit.
double PressureOfStoredPascals(std::optional<std::int64_t> pascals);

// What the pressure dialog was given: a pressure in the unit system's unit
// (kPa in SI, mmHg in MKS) or, when the altitude text is not blank, an
// altitude in metres. A decimal comma is read where the window reads one.
struct PressureEntry {
    std::string pressureText;
    std::string altitudeText;
    bool siUnits = true;
    bool decimalComma = false;
};

enum class PressureProblem { None, PressureRange, AltitudeRange };

// The pressure [mmHg] an entry gives, or the reason it is refused.
PressureProblem ReadPressureEntry(const PressureEntry& entry, double& mmHg);
// The refusal in the window's language.
std::string PressureProblemText(PressureProblem problem, bool japanese, bool siUnits);

// The pressure as the dialog's field shows it: kPa with three decimals in
// SI, mmHg with at most two decimals in MKS; the regional decimal comma.
std::string PressureFieldText(double mmHg, bool siUnits, bool decimalComma);

// The top line of the window. The standard pressure keeps the window's
// designed texts; another pressure is stated in kPa with three decimals
// (SI) or in whole mmHg (MKS).
std::string PressureLineText(double mmHg, bool japanese, bool siUnits, bool decimalComma);

} // namespace hygrel
