// Hard cases of exp, log and pow over the engine's ranges: arguments whose
// exact result lies close to (or exactly on) a halfway point between two
// doubles, where a result with a small error rounds the wrong way. Written
// by elementary_find_hard_cases (find_hard_cases.cpp), which measures each
// with MPFR at 400 bits; the last column is log2 of that distance in units
// in the last place of the result (-1 for an exact double, kOnHalfway for
// an exact halfway case). Found by a random scan over the ranges of
// Arguments.h (the closest few of 10^6 arguments per function, 2.5 10^5 per
// exponent of pow) and by families built to sit near halfway points (see
// find_hard_cases.cpp).
#pragma once

#include <limits>

namespace elementary_test {

enum class Function { Exp, Log, Pow };

inline constexpr double kOnHalfway = -std::numeric_limits<double>::infinity();

struct HardCase {
    Function f;
    double x;
    double y; // the exponent of pow
    double log2Distance;
};

inline constexpr HardCase kHardCases[] = {
    // random scan, 1000000 arguments per function and exponent, seed 7
    {Function::Exp, -0x1.89d5281995bbp+1, 0x0p+0, -22.2}, // random scan
    {Function::Exp, -0x1.98be65fe667ap-1, 0x0p+0, -19.7}, // random scan
    {Function::Exp, -0x1.19e0079788514p+4, 0x0p+0, -19.4}, // random scan
    {Function::Exp, -0x1.18245c8f5e4ap+1, 0x0p+0, -18.4}, // random scan
    {Function::Log, 0x1.eead9cf9b2dbap+7, 0x0p+0, -20.6}, // random scan
    {Function::Log, 0x1.465720fc1228p-264, 0x0p+0, -20.4}, // random scan
    {Function::Log, 0x1.1e740348cd01dp-626, 0x0p+0, -20.2}, // random scan
    {Function::Log, 0x1.15a479c6877dp+9, 0x0p+0, -18.6}, // random scan
    {Function::Pow, 0x1.c9a340e49da56p+953, 0x1.8p+0, -20.0}, // random scan
    {Function::Pow, 0x1.80a1d188c98fap-1, 0x1.8p+0, -19.0}, // random scan
    {Function::Pow, 0x1.bd93dc698855ep+939, 0x1.8p+1, -21.8}, // random scan
    {Function::Pow, 0x1.195fc89daa71p-6, 0x1.8p+1, -20.2}, // random scan
    {Function::Pow, 0x1.e7451554085fp-1, 0x1.cp+1, -20.7}, // random scan
    {Function::Pow, 0x1.4db924c34db88p-2, 0x1.cp+1, -18.7}, // random scan
    {Function::Pow, 0x1.1be2408c057d2p-5, 0x1p+2, -22.6}, // random scan
    {Function::Pow, 0x1.4aa4ecf21b29dp-2, 0x1p+2, -20.9}, // random scan
    {Function::Pow, 0x1.73cebb4eb162ap-2, 0x1.ep+2, -18.4}, // random scan
    {Function::Pow, 0x1.f58836703e4aap-5, 0x1.ep+2, -18.0}, // random scan
    {Function::Pow, 0x1.83761b7eefb12p-1, 0x1.50605681ecd4bp+2, -18.0}, // random scan
    {Function::Pow, 0x1.c5d4bec301bfdp-1, 0x1.50605681ecd4bp+2, -17.5}, // random scan
    // e^x next to the halfway point 1 + x
    {Function::Exp, 0x1.0000008p-28, 0x0p+0, -5.0}, // 1 + x halfway
    {Function::Exp, -0x1.0000004p-28, 0x0p+0, -4.0}, // 1 + x halfway
    {Function::Exp, 0x1.000002p-30, 0x0p+0, -9.0}, // 1 + x halfway
    {Function::Exp, -0x1.000001p-30, 0x0p+0, -8.0}, // 1 + x halfway
    {Function::Exp, 0x1.000008p-32, 0x0p+0, -13.0}, // 1 + x halfway
    {Function::Exp, -0x1.000004p-32, 0x0p+0, -12.0}, // 1 + x halfway
    {Function::Exp, 0x1.00002p-34, 0x0p+0, -17.0}, // 1 + x halfway
    {Function::Exp, -0x1.00001p-34, 0x0p+0, -16.0}, // 1 + x halfway
    {Function::Exp, 0x1.00008p-36, 0x0p+0, -21.0}, // 1 + x halfway
    {Function::Exp, -0x1.00004p-36, 0x0p+0, -20.0}, // 1 + x halfway
    {Function::Exp, 0x1.0002p-38, 0x0p+0, -25.0}, // 1 + x halfway
    {Function::Exp, -0x1.0001p-38, 0x0p+0, -24.0}, // 1 + x halfway
    {Function::Exp, 0x1.0008p-40, 0x0p+0, -29.0}, // 1 + x halfway
    {Function::Exp, -0x1.0004p-40, 0x0p+0, -28.0}, // 1 + x halfway
    {Function::Exp, 0x1.002p-42, 0x0p+0, -33.0}, // 1 + x halfway
    {Function::Exp, -0x1.001p-42, 0x0p+0, -32.0}, // 1 + x halfway
    {Function::Exp, 0x1.008p-44, 0x0p+0, -37.0}, // 1 + x halfway
    {Function::Exp, -0x1.004p-44, 0x0p+0, -36.0}, // 1 + x halfway
    {Function::Exp, 0x1.02p-46, 0x0p+0, -41.0}, // 1 + x halfway
    {Function::Exp, -0x1.01p-46, 0x0p+0, -40.0}, // 1 + x halfway
    {Function::Exp, 0x1.08p-48, 0x0p+0, -44.9}, // 1 + x halfway
    {Function::Exp, -0x1.04p-48, 0x0p+0, -44.0}, // 1 + x halfway
    {Function::Exp, 0x1.2p-50, 0x0p+0, -48.7}, // 1 + x halfway
    {Function::Exp, -0x1.1p-50, 0x0p+0, -47.8}, // 1 + x halfway
    // powers exactly on a halfway point or exactly a double
    {Function::Pow, 0x1.96608p-1, 0x1.8p+1, kOnHalfway}, // x^3 halfway
    {Function::Pow, 0x1.e0018p-1, 0x1.8p+1, kOnHalfway}, // x^3 halfway
    {Function::Pow, 0x1.ffff8p-1, 0x1.8p+1, kOnHalfway}, // x^3 halfway
    {Function::Pow, 0x1.428b1d302p-1, 0x1.8p+0, kOnHalfway}, // x^1.5 halfway
    {Function::Pow, 0x1.ffff00002p-1, 0x1.8p+0, kOnHalfway}, // x^1.5 halfway
    {Function::Pow, 0x1.1d02p-1, 0x1.cp+1, kOnHalfway}, // x^3.5 halfway
    {Function::Pow, 0x1.5542p-1, 0x1.cp+1, kOnHalfway}, // x^3.5 halfway
    {Function::Pow, 0x1.52p-1, 0x1.ep+2, -3.0}, // x^7.5 near
    {Function::Pow, 0x1p-2, 0x1.8p+0, -1.0}, // exactly a double
    {Function::Pow, 0x1.2p-1, 0x1.8p+0, -1.0}, // exactly a double
    {Function::Pow, 0x1p-2, 0x1.cp+1, -1.0}, // exactly a double
    {Function::Pow, 0x1.e4p-8, 0x1.ep+2, -1.0}, // exactly a double
    {Function::Pow, 0x1.2p-1, 0x1.ep+2, -1.0}, // exactly a double
    {Function::Pow, 0x1.8p-1, 0x1p+2, -1.0}, // exactly a double
    {Function::Pow, 0x1.cp-1, 0x1.8p+1, -1.0}, // exactly a double
};

} // namespace elementary_test
