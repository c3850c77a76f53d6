// What the hint files share: bounds of the saturation pressure and humidity,
// the saturation formula's slopes, and the vouched range of the humidity at
// a relative humidity. For the hints only, never for a result.
#pragma once

#include "HygrelClass.h"
#include "fast/Hints.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace vapcore {

// Largest rounding error of the computed humidity relative to its value,
// anywhere from -270 degC up to half the total pressure: the logarithm of
// the pressure carries at most about 1e-12 (its terms reach 1900 at -270
// degC), the humidity's divisor at most doubles it.
inline constexpr double kHumidityRelativeError = 1e-11;

// Up to 0.9 of the total pressure the humidity's divisor multiplies the
// relative error of the vapour pressure by at most ten.
inline constexpr double kLargestPressureShare = 0.9;
inline constexpr double kHumidityRelativeErrorNearBoiling = 5e-11;

// x within [lo, hi], for a number x (a NaN is passed on).
inline double clampedTo(double x, double lo, double hi)
{
    return (x < lo) ? lo : (x > hi) ? hi : x;
}

// The sixteen constants the relations use lie in two runs of the object,
// MmHgPerAt to LatentFusion and KJPerKcal to TolCoarse (PStandard and
// PTotal between them are not among them).
inline constexpr std::size_t kStandardConstantsFirstRun = 12;
inline constexpr std::size_t kStandardConstantsSecondRun = 4;
static_assert(offsetof(HygrelClass, LatentFusion) ==
              offsetof(HygrelClass, MmHgPerAt) + (kStandardConstantsFirstRun - 1) * sizeof(double));
static_assert(offsetof(HygrelClass, TolCoarse) ==
              offsetof(HygrelClass, KJPerKcal) + (kStandardConstantsSecondRun - 1) * sizeof(double));

struct StandardConstantBits {
    std::uint64_t word[kStandardConstantsFirstRun + kStandardConstantsSecondRun];
};

// The bits of the constants the constructor sets (SaturationHints.cpp).
extern const StandardConstantBits kStandardConstantBits;

// The fast searches vouch for their relations only with the constants the
// constructor sets (any total pressure from 1 mmHg to 1e6 mmHg): a caller
// may have changed the public members. Their bits are compared, in one
// test: for these numbers, none zero or NaN, the same as comparing their
// values. Inline: every search asks once.
inline bool hasStandardConstants(const HygrelClass& e)
{
    StandardConstantBits bits;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&e);
    std::memcpy(bits.word, bytes + offsetof(HygrelClass, MmHgPerAt), kStandardConstantsFirstRun * sizeof(double));
    std::memcpy(bits.word + kStandardConstantsFirstRun, bytes + offsetof(HygrelClass, KJPerKcal),
                kStandardConstantsSecondRun * sizeof(double));
    std::uint64_t any = 0;
    for (std::size_t i = 0; i < kStandardConstantsFirstRun + kStandardConstantsSecondRun; ++i)
        any |= bits.word[i] ^ kStandardConstantBits.word[i];
    return any == 0 && e.PTotal >= 1.0 && e.PTotal <= 1e6;
}

// The logarithm of the saturation pressure formula, hPa, at t degC below
// 100 degC (over ice below 0 degC), and its first and second derivatives
// per kelvin: for the searches' guesses, not for their trials.
double saturationLogHPa(double t, double& slope, double& curvature);

// The logarithm of the saturation pressure formula, hPa, its slope and
// curvature (as saturationLogHPa), and the pressure itself, along the steps
// of a guess: the logarithm of tk and the exponential are taken afresh only
// after a step of more than 1e-3 relative (0.02 in the pressure's logarithm)
// and carried over smaller steps by short series. For the guesses only.
class SaturationAlongSteps {
public:
    double logHPa(double t, double& slope, double& curvature);
    double hPa(double logHPa);

private:
    double tk0_ = NAN;
    double logTk0_ = 0.0;
    double log0_ = NAN;
    double exp0_ = 0.0;
};

// The saturation formula's pressure at t degC (over ice below 0), hPa, with
// the slope and curvature of its logarithm per kelvin, from -100 to 99 degC:
// the formula's computed pressure at the nearest whole temperature of t's
// side of 0 degC (kept with the bounds by whole degrees and worked out once)
// times the exponential of the change of the logarithm from there, by
// series; off the exact formula by the rounding at that whole temperature
// and less than 1e-14 relative more. NaN outside. For guesses only.
double saturationNearWholeDegree(double t, double& slope, double& curvature);

// An upper bound, in mmHg, of the saturation pressure at every temperature up
// to t degC, for t up to 100; NaN above.
double saturationPressureCeilingMmHg(double t);

// An upper bound of the humidity of air at rh percent of saturation at any
// temperature up to t degC under total pressure pa mmHg; NaN where unknown.
double saturationHumidityCeiling(double pa, double rh, double t);

// The highest temperature, below the formula switch at 100 degC, up to which
// a vapour pressure of rh percent of saturation stays at most half the total
// pressure (so the humidity stays at most the molar-mass ratio); NaN when
// no temperature above -270 degC qualifies.
double halfPressureTemperature(const HygrelClass& e, double rh);

// The same up to a vapour pressure of `share` of the total pressure, for a
// share up to kLargestPressureShare.
double pressureShareTemperature(const HygrelClass& e, double rh, double share);

// A whole temperature up to which the same holds: the one above `wanted`
// (0 when wanted is below 0 degC) when it qualifies, found by one look-up,
// else pressureShareTemperature. Lower than that where it qualifies, but
// as sound: the ceilings of the saturation pressure rise with t.
double pressureShareTemperatureAtLeast(const HygrelClass& e, double rh, double share, double wanted);

// The humidity at relative humidity rh (%) as a function of the dry bulb
// (F_DBRH2AH(x, rh)), vouched for trials from `lo` degC up to `reach` K
// above the crossing, guessed at `guess` degC, put into `hints`; the target
// is left to the caller. Null (and nothing put) when rh is not positive or
// the pressure unusable.
VouchedRange* vouchHumidity(SearchHints& hints, const HygrelClass& e, double rh, double lo, double guess,
                            double reach);

// Near temperature t degC (within kLocalWindow of it, t below 100 degC and
// more than 1 K above absolute zero): a bound of the relative rounding error
// of the computed saturation humidity (F_PW2AH of F_DB2PWS, or F_DBRH2AH at
// 100 %, in either unit mode) against the exact one at total pressure pa
// mmHg; NaN where the saturation pressure may reach 0.9 of pa. Far tighter
// than kHumidityRelativeError at ordinary temperatures.
inline constexpr double kLocalWindow = 1e-3;
double saturationHumidityRelativeError(double pa, double t);

// A lower bound of the slope, per kelvin, of the logarithm of the saturation
// pressure formula between any two temperatures within `window` K of t
// degC (window at most kLocalWindow); 0 when the window meets the switch
// from ice to water at 0 degC or 100 degC, or lies within 1 K of absolute
// zero.
double saturationLogSlopeAtLeast(double t, double window);

// Where the window of `window` K round t degC meets the switch from ice to
// water at 0 degC (t - window < 0 <= t + window): a lower bound of the rise
// per kelvin of the logarithm of the saturation pressure formula from any
// temperature of the window to any higher one, the jump at 0 degC included
// (the formula over water lies above the one over ice there). Only for a
// relation that rises with the saturation pressure at the same temperature,
// as the saturation humidity does; 0 elsewhere, and for a window above
// kLocalWindow.
double saturationLogRiseAcrossFreezingAtLeast(double t, double window);

// Both bounds round t at once, for a proof round a guess: `slope` as
// saturationLogSlopeAtLeast(t, window) and `relative` as
// saturationHumidityRelativeError(pa, t), each as sound and at most a
// little less tight. From -100 to 99 degC they are kept by whole degrees,
// each over its degree widened by kLocalWindow on either side, and looked
// up; elsewhere they are those two functions.
void saturationBoundsNear(double pa, double t, double window, double& slope, double& relative);

// A dry bulb, degC, at which rh percent of saturation gives humidity ah
// (kg/kg'): close to the crossing (`close`) when the saturation formula
// could be inverted there, else rough.
double humidityCrossingGuess(const HygrelClass& e, double rh, double ah, bool& close);

} // namespace vapcore
