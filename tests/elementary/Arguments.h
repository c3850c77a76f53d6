// Random arguments over the ranges the engine and the model pass to exp,
// log and pow (tests only).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace elementary_test {

// The exponents of pow the engine (1.5 .. 7.5, saturation above 100 degC)
// and the altitude formula (5.25588) use.
inline constexpr double kExponents[] = {1.5, 3.0, 3.5, 4.0, 7.5, 5.25588};

class Arguments {
public:
    explicit Arguments(std::uint64_t seed) : rng_(seed) {}

    // exp: the log-pressure formulas give -25 .. +10 from near 0 K to the
    // critical point; a quarter of the draws cover the whole finite range.
    double expArgument()
    {
        if (pick() < 0.75)
            return uniform(-30.0, 12.0);
        return uniform(-746.0, 710.0);
    }
    // log: kelvin temperatures (half around ambient, half any positive
    // double, subnormals included) .
    double logArgument()
    {
        if (pick() < 0.5)
            return uniform(1.0, 700.0);
        return anyPositive();
    }
    // pow: tau = 1 - T/647.096 in (0, 1) for the engine's exponents, the base
    // 1 - 2.25577e-5 h of the altitude formula for -1000 .. 12000 m.
    double powBase(double y)
    {
        if (y == 5.25588)
            return 1.0 - 2.25577e-5 * uniform(-1000.0, 12000.0);
        if (pick() < 0.9)
            return uniform(0.0, 1.0);
        return anyPositive();
    }
    // Any positive finite double, every binade alike.
    double anyPositive()
    {
        for (;;) {
            // Integer tests only: a comparison with a NaN would raise a flag.
            const std::uint64_t bits = rng_() & 0x7fffffffffffffffu;
            if (bits == 0 || (bits >> 52) == 0x7ff)
                continue;
            double x;
            std::memcpy(&x, &bits, sizeof x);
            return x;
        }
    }
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }

private:
    double pick() { return uniform(0.0, 1.0); }
    std::mt19937_64 rng_;
};

} // namespace elementary_test
