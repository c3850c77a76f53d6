// Helpers shared by the engine's source files; not part of the interface.
#pragma once

#include "EvaluationCounter.h"
#include "FaultGuard.h"
#include "HygrelClass.h"
#include "Phase.h"
#include "SaturationFormulas.h"
#include "SteppingSearch.h"
#include "fast/MethodHints.h"

#include <cstdint>

namespace vapcore {

inline constexpr std::int32_t kModeSI = 1;

// The saturation pressure with its guard: every temperature.
int guardedSaturationPressure(const HygrelClass& e, double db, std::int32_t mode, double& pws);

// The saturation pressure in hPa from -100 to 100 degC (tk from 173.15 to
// 373.15 K) without the fault bookkeeping, which finds nothing there: every
// quotient, product, logarithm and exponential of the two formulas is a
// moderate number, so no operation can fault. The same operations in the
// same order as the guarded path, on plain doubles. False outside the range
// or for a NaN (both comparisons fail).
inline bool unguardedSaturationHPa(double db, double& hPa)
{
    constexpr double kLowest = -100.0;
    constexpr double kHighest = 100.0;
    if (!(db >= kLowest && db < kHighest))
        return false;
    const double tk = db + kCelsiusToKelvin;
    hPa = expOf(overWater(db) ? waterLogHPa(tk) : iceLogHPa(tk));
    return true;
}

// Saturation pressure at `db` degC in the unit of `mode` (1: hPa, else mmHg),
// whatever the engine's Mode; counted and guarded like F_DB2PWS. Between
// -100 and 100 degC it takes the unguarded path, unless the change to mmHg
// is not finite (a constant set out of its range), which the guarded path
// then reports.
inline int saturationPressure(const HygrelClass& e, double db, std::int32_t mode, double& pws)
{
    VAPCORE_COUNT(F_DB2PWS);
#ifndef VAPCORE_HARDWARE_FAULT_ORACLE
    double hPa;
    if (unguardedSaturationHPa(db, hPa)) {
        const double result = (mode == kModeSI) ? hPa : e.MmHgPerHPa * hPa;
        if (std::isfinite(result)) [[likely]] {
            pws = result;
            return 1;
        }
    }
#endif
    return guardedSaturationPressure(e, db, mode, pws);
}

// Absolute humidity from total and vapour pressure, both in mmHg. Returns
// false when the total pressure does not exceed the vapour pressure.
bool humidityFromPressures(const HygrelClass& e, double pa, double pw, double& ah, FaultGuard& guard);

} // namespace vapcore
