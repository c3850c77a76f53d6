// The engine's results depend on every multiply and add being rounded on its
// own. Some compilers (the aarch64 one among them) fuse a * b + c into one
// multiply-add by default; the project's flags forbid that on every build.
// This program is compiled with those same flags and fails where they do not
// reach the compiler.
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Kept out of line and fed from volatile values so that the compiler cannot
// fold the arithmetic away at compile time.
[[gnu::noinline]] double productPlus(double a, double b, double c) { return a * b + c; }

TEST(Contraction, MultiplyAndAddAreRoundedApart)
{
    // (1 + 2^-30)(1 - 2^-30) = 1 - 2^-60 rounds to 1, so the separate
    // operations give exactly 0; a fused multiply-add gives -2^-60.
    volatile double a = 1.0 + std::ldexp(1.0, -30);
    volatile double b = 1.0 - std::ldexp(1.0, -30);
    volatile double c = -1.0;
    EXPECT_EQ(productPlus(a, b, c), 0.0);
}

TEST(Contraction, DoublesAreNotWidened)
{
    // 1 + 2^-53 is halfway between 1 and the next double; rounded to double
    // at each step, adding it twice leaves 1. Kept in a wider format, the
    // two halves add up to the next double.
    volatile double one = 1.0;
    volatile double half = std::ldexp(1.0, -53);
    const double sum = (one + half) + half;
    EXPECT_EQ(sum, 1.0);
}

} // namespace
