// The hostile inputs every engine test, the differential harness and the
// fuzz seeds give the engine: non-numbers, infinities, the extremes of
// double, subnormals, temperatures at and below absolute zero, and values
// at the edges of the engine's ranges. Plain data, no engine: the harness,
// which names no engine class, reads it too.
#pragma once

#include <iterator>
#include <limits>
#include <string_view>

namespace hostile {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();
inline constexpr double kMax = std::numeric_limits<double>::max();
inline constexpr double kSubnormal = std::numeric_limits<double>::denorm_min();
inline constexpr double kSmallestNormal = std::numeric_limits<double>::min();
// The humidity searches start at -TolCoarse and stop refining at TolCoarse.
inline constexpr double kTolCoarse = 2.5e-6;

struct Value {
    const char* name;
    double value;
};

// Each value goes into every input of every method, alone and in both
// inputs at once.
inline constexpr Value kValues[] = {
    {"NaN", kNaN},
    {"-NaN", -kNaN},
    {"+inf", kInf},
    {"-inf", -kInf},
    {"largest double", kMax},
    {"-largest double", -kMax},
    {"1e308", 1e308},
    {"-1e308", -1e308},
    {"+subnormal", kSubnormal},
    {"-subnormal", -kSubnormal},
    {"largest subnormal", 0x0.fffffffffffffp-1022},
    {"smallest normal", kSmallestNormal},
    {"-smallest normal", -kSmallestNormal},
    {"+0", 0.0},
    {"-0", -0.0},
    {"1e-300", 1e-300},
    {"-1e-300", -1e-300},
    {"1e300", 1e300},
    {"-1e300", -1e300},
    {"1e20", 1e20},
    {"-1e20", -1e20},
    {"1e6", 1e6},
    {"-1e6", -1e6},
    {"-300, below absolute zero", -300.0},
    {"-273.15, absolute zero", -273.15},
    {"-273.14, a saturation pressure that underflows to 0", -273.14},
    {"-265, a saturation pressure near the smallest double", -265.0},
    {"-1, a negative humidity, volume or relative humidity", -1.0},
    {"20000, a humidity above 10000", 20000.0},
    {"10000", 10000.0},
    {"373.946, the critical point", 373.946},
    {"99.974, the boiling point at 760 mmHg", 99.974},
    {"1e-8", 1e-8},
    {"TolCoarse", kTolCoarse},
    {"-TolCoarse", -kTolCoarse},
};

inline constexpr std::size_t kValueCount = std::size(kValues);

// The extremes, given in both inputs in every combination.
inline constexpr double kExtremes[] = {kNaN, kInf, -kInf, 1e308, -1e308, 0.0};

// Calls a wide scan found slow (tests/differential/slow_input_scan.cpp):
// humidity searches over a wet bulb that no wet-bulb search at their dry bulb
// or volume reaches, and over a volume so small that every trial gives the
// same dry bulb. Each names a relation (F_), a state method (C_, its two
// given properties in the order of its name) or a flat function (V_).
struct Call {
    std::string_view method;
    double a;
    double b;
};

inline constexpr Call kFoundSlow[] = {
    {"F_DBWB2AH", -1849.0, 20.0},    {"F_DBWB2AH", -1600.0, 20.0},   {"F_DBWB2AH", -1300.0, 218.0},
    {"F_DBWB2AH", -1300.0, 20.0},    {"F_DBWB2AH", 526.0, 218.0},    {"F_SVWB2AH", 0.79, 1e308},
    {"F_SVWB2AH", -1e300, 5.0},      {"F_SVWB2AH", 0.79, 200.0},     {"F_DBSV2AH", -300.0, kSubnormal},
    {"F_DBSV2AH", -1e308, -kSubnormal}, {"F_DBSV2AH", 20.0, kSubnormal}, {"C_DBWB", -1850.0, 1e300},
    {"C_DBWB", -1700.0, 50.0},       {"C_DBSV", -300.0, kSubnormal}, {"C_DBSV", 1e-300, 1e150},
    {"C_ENSV", -1e200, -1.0},        {"V_DBWB2AH", -1850.0, 300.0},  {"V_DBWB2AH", -200.0, 218.0},
    {"V_DBSV2AH", -1850.0, -kSubnormal}, {"V_SVEN2DB", 100.0, -1e308}, {"F_RHWB2DB", 1.0, 1.0},
    {"F_SVEN2DB", -1e-100, -1e100},  {"F_DBWB2AH", -1850.0, -270.0}, {"C_DBWB", -1e250, 1e-300},
    {"V_DBWB2AH", -1850.0, kInf},    {"C_ENSV", 9.2, 1e308},         {"F_SVWB2AH", -3000.0, 50.0},
    {"F_SVWB2AH", -3000.0, 90.0},    {"F_SVWB2AH", -300.0, 0.0},     {"F_SVWB2AH", -3000.0, 0.0},
    {"F_SVWB2AH", -3000.0, -0.0},    {"F_SVWB2AH", -5000.0, 1e-300}, {"V_SVWB2AH", -3000.0, 0.0},
    {"C_WBSV", 0.0, -3000.0},        {"F_SVWB2AH", -3000.0, -1e-10}, {"F_SVWB2AH", -3000.0, -1e-7},
    {"F_SVWB2AH", -3000.0, -1e-300}, {"F_SVWB2AH", -1000.0, -kSubnormal}, {"F_SVWB2AH", -3000.0, -1e-30},
    {"F_SVWB2AH", -3000.0, -1e-16},  {"F_SVWB2AH", -1000.0, -1e-20}, {"F_DBWB2AH", -1400.0, -1e-16},
    {"F_DBWB2AH", -1400.0, 0.0},     {"F_DBWB2AH", -1530.0, -1e-20}, {"F_DBWB2AH", -1534.0, -0.2},
    {"F_DBWB2AH", -1530.0, -1.0},    {"V_DBWB2AH", -1360.0, 1e-16},  {"C_DBWB", -1500.0, -1e-16},
    {"F_SVWB2AH", -3000.0, kInf},    {"C_WBSV", kInf, -3000.0},      {"V_SVWB2AH", -1000.0, kInf},
};

// Runs `each(a, b)` for every hostile value in the first input with the
// ordinary second, in the second with the ordinary first, and in both;
// a one-input method (`inputs` 1) gets only the first.
template <class Each>
void forEachHostilePair(int inputs, double ordinaryA, double ordinaryB, Each each)
{
    for (const Value& h : kValues) {
        each(h.value, ordinaryB, h.name, "first input");
        if (inputs < 2)
            continue;
        each(ordinaryA, h.value, h.name, "second input");
        each(h.value, h.value, h.name, "both inputs");
    }
}

} // namespace hostile
