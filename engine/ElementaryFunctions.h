// The exponential, the natural logarithm and the power the engine and its
// search hints compute with: every call goes through these three, so the
// functions behind them change here and nowhere else. They are the base
// layer's own, correctly rounded to nearest, so every platform computes the
// same bits. CheckedArithmetic.h adds their checked forms on Real.
#pragma once

#include "Elementary.h"

namespace vapcore {

inline double expOf(double x) noexcept { return elementary::exp(x); }

inline double logOf(double x) noexcept { return elementary::log(x); }

// x to the power y; the engine raises only to constant exponents.
inline double powOf(double x, double y) noexcept { return elementary::pow(x, y); }

} // namespace vapcore
