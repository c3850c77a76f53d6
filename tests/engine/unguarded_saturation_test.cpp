// The saturation pressure without its fault bookkeeping (-100 to 100 degC)
// gives what the guarded path gives: the same result code and the same bits,
// in both units, at the range's edges, on either side of the formulas'
// switch at 0 degC, for a NaN, and when the change to mmHg overflows.
#include "EngineInternal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::uint64_t bitsOf(double x)
{
    std::uint64_t bits; // std::bit_cast, which not every platform's C++ library has yet
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

struct Answer {
    int code;
    std::uint64_t bits;
    bool operator==(const Answer&) const = default;
};

Answer unguarded(const HygrelClass& e, double db, std::int32_t mode)
{
    double pws = -1.0;
    const int code = vapcore::saturationPressure(e, db, mode, pws);
    return {code, code == 1 ? bitsOf(pws) : 0};
}

Answer guarded(const HygrelClass& e, double db, std::int32_t mode)
{
    double pws = -1.0;
    const int code = vapcore::guardedSaturationPressure(e, db, mode, pws);
    return {code, code == 1 ? bitsOf(pws) : 0};
}

std::vector<double> temperatures()
{
    std::vector<double> list = {-100.0, std::nextafter(-100.0, -kInfinity), std::nextafter(-100.0, 0.0), -50.0,
                                -1e-300, -0.0, 0.0, 1e-300, 20.0, 99.99, std::nextafter(100.0, 0.0), 100.0,
                                150.0, -273.15, -300.0, kNaN, kInfinity, -kInfinity};
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> range(-100.0, 100.0);
    for (int i = 0; i < 200000; ++i)
        list.push_back(range(random));
    return list;
}

TEST(UnguardedSaturation, GivesTheGuardedPathsCodeAndBits)
{
    HygrelClass engine;
    for (const double db : temperatures())
        for (const std::int32_t mode : {0, 1})
            ASSERT_EQ(unguarded(engine, db, mode), guarded(engine, db, mode)) << "db " << db << " mode " << mode;
}

TEST(UnguardedSaturation, AnOverflowingUnitChangeIsRefusedAsTheGuardedPathRefusesIt)
{
    HygrelClass engine;
    for (const double factor : {1e308, kInfinity, kNaN}) {
        engine.MmHgPerHPa = factor;
        EXPECT_EQ(unguarded(engine, 20.0, 0), guarded(engine, 20.0, 0)) << factor;
        EXPECT_EQ(unguarded(engine, 20.0, 0).code, -1) << factor;
        EXPECT_EQ(unguarded(engine, 20.0, 1).code, 1) << factor; // hPa needs no change
    }
}

TEST(UnguardedSaturation, LeavesTheCallersFaultRecordAlone)
{
    HygrelClass engine;
    for (const bool callers : {false, true}) {
        vapcore::faults::noted = callers;
        double pws = 0.0;
        EXPECT_EQ(vapcore::saturationPressure(engine, 20.0, 1, pws), 1);
        EXPECT_EQ(vapcore::faults::noted, callers);
    }
    vapcore::faults::noted = false;
}

} // namespace
