// The exponential, the natural logarithm and the power the engine and its
// search hints compute with: every call goes through these three, so the
// functions behind them change here and nowhere else. CheckedArithmetic.h
// adds their checked forms on Real.
#pragma once

#include <cmath>

namespace vapcore {

inline double expOf(double x) noexcept { return std::exp(x); }

inline double logOf(double x) noexcept { return std::log(x); }

// x to the power y; the engine raises only to constant exponents.
inline double powOf(double x, double y) noexcept { return std::pow(x, y); }

} // namespace vapcore
