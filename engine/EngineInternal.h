// Helpers shared by the engine's source files; not part of the interface.
#pragma once

#include "EvaluationCounter.h"
#include "FaultGuard.h"
#include "HygrelClass.h"
#include "SteppingSearch.h"

#include <cstdint>

namespace vapcore {

inline constexpr std::int32_t kModeSI = 1;

// Largest rounding error of the computed humidity relative to its value,
// anywhere from -270 degC up to half the total pressure: the logarithm of
// the pressure carries at most about 1e-12 (its terms reach 1900 at -270
// degC), the humidity's divisor at most doubles it.
inline constexpr double kHumidityRelativeError = 1e-11;

// The fast searches vouch for their relations only with the constants the
// constructor sets (any total pressure from 1 mmHg to 1e6 mmHg): a caller
// may have changed the public members.
bool hasStandardConstants(const HygrelClass& e);

// Saturation pressure at `db` degC in the unit of `mode` (1: hPa, else mmHg),
// whatever the engine's Mode; counted and guarded like F_DB2PWS.
int saturationPressure(const HygrelClass& e, double db, std::int32_t mode, double& pws);

// The logarithm of the saturation pressure formula, hPa, at t degC below
// 100 degC (over ice below 0 degC), and its first and second derivatives
// per kelvin: for the searches' guesses, not for their trials.
double saturationLogHPa(double t, double& slope, double& curvature);

// An upper bound, in mmHg, of the saturation pressure at every temperature up
// to t degC, for t up to 100; NaN above.
double saturationPressureCeilingMmHg(double t);

// The highest temperature, below the formula switch at 100 degC, up to which
// a vapour pressure of rh percent of saturation stays at most half the total
// pressure (so the humidity stays at most the molar-mass ratio); NaN when
// no temperature above -270 degC qualifies.
double halfPressureTemperature(const HygrelClass& e, double rh);

// The same up to a vapour pressure of `share` of the total pressure, for a
// share up to kLargestPressureShare.
double pressureShareTemperature(const HygrelClass& e, double rh, double share);

// Up to 0.9 of the total pressure the humidity's divisor multiplies the
// relative error of the vapour pressure by at most ten.
inline constexpr double kLargestPressureShare = 0.9;
inline constexpr double kHumidityRelativeErrorNearBoiling = 5e-11;

// The search shape of the humidity at relative humidity rh as a function of
// the dry bulb (F_DBRH2AH(x, rh)), for trials from `lo` up to `reach`
// above the guess. Unknown when rh is not positive or the pressure unusable.
MonotoneRelation humidityShape(const HygrelClass& e, double rh, double lo, double guess, double reach);

// The search shape of the wet bulb found at relative humidity rh as a
// function of the dry bulb, against wet bulb wb (F_RHWB2DB).
MonotoneRelation dryBulbFromWetBulbShape(HygrelClass& e, double rh, double wb);

// A dry bulb at which rh percent of saturation gives humidity ah: close to
// the crossing (`close`) when the saturation formula could be inverted
// there, else rough.
double humidityCrossingGuess(const HygrelClass& e, double rh, double ah, bool& close);

// Absolute humidity from total and vapour pressure, both in mmHg. Returns
// false when the total pressure does not exceed the vapour pressure.
bool humidityFromPressures(const HygrelClass& e, double pa, double pw, double& ah, FaultGuard& guard);

} // namespace vapcore
