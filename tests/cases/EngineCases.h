// Shared pieces of the engine tests: reference figures checked to the digits
// they are written with, the exact grid points of the stepping search, and a
// comparison of every engine member, beside the relations and complete-state
// methods as table entries (EngineTables.h) and the inputs every test shares
// (OrdinaryInputs.h, HostileInputs.h).
#pragma once

#include "EngineTables.h"
#include "HostileInputs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

namespace engine_cases {

inline constexpr std::int32_t kMKS = 0;
inline constexpr std::int32_t kSI = 1;


inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- Reference figures ----------------------------------------------------------

// "13.81517" stands for 13.81517 +- 0.000005, "9.63e6" for 9.63e6 +- 5e3.
inline double halfUnitOfLastDigit(std::string_view text)
{
    const std::string s(text);
    const std::size_t exponentAt = s.find_first_of("eE");
    const std::string mantissa = s.substr(0, exponentAt);
    const int exponent = exponentAt == std::string::npos ? 0 : std::atoi(s.c_str() + exponentAt + 1);
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    return 0.5 * std::pow(10.0, exponent - decimals);
}

// EXPECT_PRED_FORMAT2(matchesFigure, x, "13.81517").
inline ::testing::AssertionResult matchesFigure(const char* actualExpr, const char*, double actual,
                                                const char* text)
{
    const double value = std::strtod(text, nullptr);
    // The slack covers only the binary representation of the figure itself.
    if (std::fabs(actual - value) <= halfUnitOfLastDigit(text) * (1.0 + 1e-9))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualExpr << " = " << ::testing::PrintToString(actual)
                                         << " does not match " << text << " to its digits";
}

// EXPECT_PRED_FORMAT2(matchesFiveDigits, x, 50.0): equal to five significant
// digits, |x - ref| <= half a unit of the fifth digit of ref.
inline ::testing::AssertionResult matchesFiveDigits(const char* actualExpr, const char*, double actual,
                                                    double reference)
{
    const double magnitude = std::floor(std::log10(std::fabs(reference)));
    const double halfUnit = 0.5 * std::pow(10.0, magnitude - 4.0);
    if (std::fabs(actual - reference) <= halfUnit)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualExpr << " = " << ::testing::PrintToString(actual)
                                         << " differs from " << ::testing::PrintToString(reference)
                                         << " in its first five significant digits";
}

// One reference value: a relation at given inputs in a unit mode, its result
// code and its output, either to the digits written or exactly.
enum class Check { Digits, Exact };

struct Reference {
    const char* what;
    Relation relation;
    std::int32_t mode;
    double a;
    double b;
    int code;
    const char* expected;
    Check check = Check::Digits;
};

inline void expectReference(const Reference& r)
{
    SCOPED_TRACE(std::string(r.relation.name) + " " + r.what + (r.mode == kSI ? " (SI)" : ""));
    HygrelClass engine;
    engine.Mode = r.mode;
    double out = kSentinel;
    EXPECT_EQ(r.relation(engine, r.a, r.b, out), r.code);
    if (r.check == Check::Exact)
        EXPECT_EQ(out, std::strtod(r.expected, nullptr));
    else
        EXPECT_PRED_FORMAT2(matchesFigure, out, r.expected);
    EXPECT_EQ(engine.Mode, r.mode);
}

template <class Table>
void expectReferences(const Table& table)
{
    for (const Reference& r : table)
        expectReference(r);
}

// Every member, compared exactly.
inline ::testing::AssertionResult sameMembers(const HygrelClass& a, const HygrelClass& b)
{
    const double HygrelClass::*doubles[] = {
        &HygrelClass::MmHgPerAt,    &HygrelClass::T0,         &HygrelClass::MolarMassAir,
        &HygrelClass::MolarMassWater, &HygrelClass::GasConstAir, &HygrelClass::GasConstVapour,
        &HygrelClass::CpAir,        &HygrelClass::CpVapour,   &HygrelClass::CWater,
        &HygrelClass::CIce,         &HygrelClass::LatentVap0, &HygrelClass::LatentFusion,
        &HygrelClass::PStandard,    &HygrelClass::PTotal,     &HygrelClass::KJPerKcal,
        &HygrelClass::MmHgPerHPa,   &HygrelClass::TolFine,    &HygrelClass::TolCoarse,
    };
    if (a.Mode != b.Mode)
        return ::testing::AssertionFailure() << "Mode " << a.Mode << " != " << b.Mode;
    for (std::size_t i = 0; i < std::size(doubles); ++i) {
        if (a.*doubles[i] != b.*doubles[i])
            return ::testing::AssertionFailure() << "double member #" << i + 2 << " differs";
    }
    return ::testing::AssertionSuccess();
}

// ---- Grid points of the stepping search --------------------------------------

// The trial value a stepping search ends on when it accepts `accepted[i]`
// upward steps at the i-th step size and then overshoots, computed with the
// same additions, withdrawals and step refinements as the search itself, so
// the result is the exact double the search yields (not the nearest double of
// the decimal grid point).
inline double gridPoint(double start, double firstStep, double threshold, std::initializer_list<int> accepted)
{
    double x = start;
    double h = firstStep;
    auto digit = accepted.begin();
    while (h > threshold) {
        const int steps = digit != accepted.end() ? *digit++ : 0;
        for (int i = 0; i < steps; ++i)
            x = x + h;
        x = x + h; // the overshooting trial ...
        x = x - h; // ... withdrawn
        h = h * 0.1;
    }
    return x;
}

// The humidity searches: start -TolCoarse, steps 0.01 down to 1e-5.
inline double humidityGridPoint(std::initializer_list<int> accepted)
{
    const HygrelClass e;
    return gridPoint(-e.TolCoarse, 0.01, e.TolCoarse, accepted);
}

// The temperature searches: start -270, steps 10 down to 1e-8.
inline double temperatureGridPoint(std::initializer_list<int> accepted)
{
    const HygrelClass e;
    return gridPoint(-270.0, 10.0, e.TolFine, accepted);
}

// The state C_DBRH computes from a dry bulb and a relative humidity.
inline State stateFromDryBulbAndHumidity(double db, double rh, std::int32_t mode = kMKS)
{
    HygrelClass engine;
    engine.Mode = mode;
    State s{};
    s[DB] = db;
    s[RH] = rh;
    EXPECT_EQ(engine.C_DBRH(s[DB], s[RH], s[AH], s[EN], s[SV], s[WB], s[DP]), 1);
    return s;
}

} // namespace engine_cases
