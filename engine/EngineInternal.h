// Helpers shared by the engine's source files; not part of the interface.
#pragma once

#include "EvaluationCounter.h"
#include "FaultGuard.h"
#include "HygrelClass.h"
#include "Phase.h"
#include "SteppingSearch.h"
#include "fast/MethodHints.h"

#include <cstdint>

namespace vapcore {

inline constexpr std::int32_t kModeSI = 1;

// Saturation pressure at `db` degC in the unit of `mode` (1: hPa, else mmHg),
// whatever the engine's Mode; counted and guarded like F_DB2PWS.
int saturationPressure(const HygrelClass& e, double db, std::int32_t mode, double& pws);

// Absolute humidity from total and vapour pressure, both in mmHg. Returns
// false when the total pressure does not exceed the vapour pressure.
bool humidityFromPressures(const HygrelClass& e, double pa, double pw, double& ah, FaultGuard& guard);

} // namespace vapcore
