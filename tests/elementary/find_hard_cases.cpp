// Searches for hard cases of exp, log and pow over the engine's ranges:
// arguments whose exact result lies closest to a halfway point between two
// doubles, measured with MPFR at 400 bits. Two sources:
//   a random scan (Arguments.h) that keeps the closest few per function;
//   families built to sit near halfway points: e^x for x = +-(2^-k + 2^-53
//   or 2^-54), where 1 + x is itself a halfway point and e^x - 1 - x
//   (about x^2/2) is all that separates them; x^3 and x^1.5, x^3.5, x^7.5 at
//   arguments whose power is exactly a halfway point or exactly a double.
// Prints C++ table rows for HardCases.h.
//   elementary_find_hard_cases [random arguments per function] [seed]
#include "Arguments.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Found {
    double x;
    double y;
    double log2Distance; // log2 of the distance to the halfway point, in ulps; -inf when on it
};

// The distance of f(x, y) from the nearest halfway point, in units in the
// last place of the result, as log2 (or -inf when exactly on one).
double halfwayDistance(int function, double x, double y)
{
    mpfr_t a, b, r, t;
    mpfr_inits2(400, a, b, r, t, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(a, x, MPFR_RNDN);
    mpfr_set_d(b, y, MPFR_RNDN);
    if (function == 0)
        mpfr_exp(r, a, MPFR_RNDN);
    else if (function == 1)
        mpfr_log(r, a, MPFR_RNDN);
    else
        mpfr_pow(r, a, b, MPFR_RNDN);
    mpfr_abs(r, r, MPFR_RNDN);
    double result = 0.0;
    if (mpfr_zero_p(r) || mpfr_get_exp(r) < -1021) {
        result = 0.0; // zero or subnormal: not searched
    } else {
        mpfr_mul_2si(t, r, 53 - mpfr_get_exp(r), MPFR_RNDN); // in [2^52, 2^53)
        mpfr_frac(t, t, MPFR_RNDN);
        mpfr_sub_d(t, t, 0.5, MPFR_RNDN);
        mpfr_abs(t, t, MPFR_RNDN);
        result = mpfr_zero_p(t) ? -INFINITY : std::log2(mpfr_get_d(t, MPFR_RNDN));
    }
    mpfr_clears(a, b, r, t, static_cast<mpfr_ptr>(nullptr));
    return result;
}

void keep(std::vector<Found>& best, Found f, std::size_t count)
{
    best.push_back(f);
    std::sort(best.begin(), best.end(), [](const Found& p, const Found& q) { return p.log2Distance < q.log2Distance; });
    if (best.size() > count)
        best.pop_back();
}

void print(const char* name, const char* how, const Found& f)
{
    if (std::isinf(f.log2Distance))
        std::printf("    {%s, %a, %a, kOnHalfway}, // %s\n", name, f.x, f.y, how);
    else
        std::printf("    {%s, %a, %a, %.1f}, // %s\n", name, f.x, f.y, f.log2Distance, how);
}

const char* const kNames[] = {"Function::Exp", "Function::Log", "Function::Pow"};

} // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 1000000L;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 7u;
    elementary_test::Arguments args(seed);

    std::printf("    // random scan, %ld arguments per function and exponent, seed %llu\n", count, seed);
    for (int function = 0; function < 2; ++function) {
        std::vector<Found> best;
        for (long i = 0; i < count; ++i) {
            const double x = function == 0 ? args.expArgument() : args.logArgument();
            keep(best, {x, 0.0, halfwayDistance(function, x, 0.0)}, 4);
        }
        for (const Found& f : best)
            print(kNames[function], "random scan", f);
    }
    for (double y : elementary_test::kExponents) {
        std::vector<Found> best;
        for (long i = 0; i < count / 4; ++i) {
            const double x = args.powBase(y);
            keep(best, {x, y, halfwayDistance(2, x, y)}, 2);
        }
        for (const Found& f : best)
            print(kNames[2], "random scan", f);
    }

    std::printf("    // e^x next to the halfway point 1 + x\n");
    for (int k = 28; k <= 50; k += 2) {
        const double up = std::ldexp(1.0, -k) + std::ldexp(1.0, -53);
        const double down = -(std::ldexp(1.0, -k) + std::ldexp(1.0, -54));
        print(kNames[0], "1 + x halfway", {up, 0.0, halfwayDistance(0, up, 0.0)});
        print(kNames[0], "1 + x halfway", {down, 0.0, halfwayDistance(0, down, 0.0)});
    }

    std::printf("    // powers exactly on a halfway point or exactly a double\n");
    const double m3[] = {208065.0, 245763.0, 262143.0}; // odd, m^3 has 54 bits
    for (double m : m3) {
        const double x = std::ldexp(m, -18);
        print(kNames[2], "x^3 halfway", {x, 3.0, halfwayDistance(2, x, 3.0)});
    }
    const double s1[] = {208065.0, 262143.0}; // odd s, s^3 with 54 bits: x = s^2, x^1.5 halfway
    for (double s : s1) {
        const double x = std::ldexp(s * s, -36);
        print(kNames[2], "x^1.5 halfway", {x, 1.5, halfwayDistance(2, x, 1.5)});
    }
    const double s7[] = {191.0, 209.0}; // s^7 with 54 bits: x = s^2, x^3.5 halfway
    for (double s : s7) {
        const double x = std::ldexp(s * s, -16);
        print(kNames[2], "x^3.5 halfway", {x, 3.5, halfwayDistance(2, x, 3.5)});
    }
    const double s15[] = {13.0}; // 13^15 has 56 bits: x^7.5 for x = 169/256 is no double, but near one
    for (double s : s15) {
        const double x = std::ldexp(s * s, -8);
        print(kNames[2], "x^7.5 near", {x, 7.5, halfwayDistance(2, x, 7.5)});
    }
    const double exact[][2] = {{0.25, 1.5}, {0.5625, 1.5}, {0.25, 3.5}, {0x1.e4p-8, 7.5}, {0.5625, 7.5}, {0.75, 4.0}, {0.875, 3.0}};
    for (const auto& e : exact)
        print(kNames[2], "exactly a double", {e[0], e[1], halfwayDistance(2, e[0], e[1])});
    return 0;
}
