// Compares the engine's own exp, log and pow with MPFR on the hard cases of
// HardCases.h and on many random arguments over the engine's ranges (10^7
// per function, and per exponent of pow, by default) and prints how many
// are misrounded and how long it took. Not part of the test
// command: scripts/check-elementary.sh runs it.
//   elementary_check [count per function] [seed]
#include "Arguments.h"
#include "Elementary.h"
#include "HardCases.h"
#include "Internal.h"
#include "MpfrReference.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// Bitwise equality, so +0 and -0 count as different, while any two NaNs count as the same whatever
// their sign or payload.
bool same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b);
}

struct Tally {
    long count = 0;
    long wrong = 0;
};

void report(const char* name, const Tally& t, Clock::time_point start)
{
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%-18s %10ld arguments  %ld misrounded  %.1f s\n", name, t.count, t.wrong, seconds);
    std::fflush(stdout);
}

// %a prints exact bits, so a result one unit in the last place off is visible. exp and log pass 0
// as y.
void note(const char* name, double x, double y, double got, double want)
{
    std::printf("  %s(%a, %a) = %a, correctly rounded %a\n", name, x, y, got, want);
}

} // namespace

int main(int argc, char** argv)
{
    // The count applies to each group separately: exp, log, and each of the six exponents of pow.
    const long count = argc > 1 ? std::atol(argv[1]) : 10000000L;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261213u;
    // Constructing the reference sets MPFR's global exponent range to that of doubles, which its
    // subnormalized results rely on.
    elementary_test::Reference mpfr;
    elementary_test::Arguments args(seed);
    const auto begin = Clock::now();
    long wrong = 0;

    {
        Tally t;
        const auto start = Clock::now();
        // The hard cases come first and do not depend on the seed, so every run checks them.
        for (const auto& c : elementary_test::kHardCases) {
            ++t.count;
            const bool isExp = c.f == elementary_test::Function::Exp;
            const bool isLog = c.f == elementary_test::Function::Log;
            const double got = isExp ? elementary::exp(c.x) : isLog ? elementary::log(c.x) : elementary::pow(c.x, c.y);
            const double want = isExp ? mpfr.exp(c.x) : isLog ? mpfr.log(c.x) : mpfr.pow(c.x, c.y);
            // Every misrounded result is counted, but only the first ten of each group are
            // printed.
            if (!same(got, want) && ++t.wrong <= 10)
                note("hard case", c.x, c.y, got, want);
        }
        report("hard cases", t, start);
        wrong += t.wrong;
    }
    {
        Tally t;
        const auto start = Clock::now();
        // t.count advances in the loop header, so it ends equal to count.
        for (long i = 0; i < count; ++i, ++t.count) {
            const double x = args.expArgument();
            const double got = elementary::exp(x), want = mpfr.exp(x);
            if (!same(got, want) && ++t.wrong <= 10)
                note("exp", x, 0, got, want);
        }
        report("exp", t, start);
        wrong += t.wrong;
    }
    {
        Tally t;
        const auto start = Clock::now();
        for (long i = 0; i < count; ++i, ++t.count) {
            const double x = args.logArgument();
            const double got = elementary::log(x), want = mpfr.log(x);
            if (!same(got, want) && ++t.wrong <= 10)
                note("log", x, 0, got, want);
        }
        report("log", t, start);
        wrong += t.wrong;
    }
    for (double y : elementary_test::kExponents) {
        Tally t;
        const auto start = Clock::now();
        for (long i = 0; i < count; ++i, ++t.count) {
            // The base depends on the exponent. For 5.25588 it is the altitude formula's base, and
            // for the others mostly a number in (0, 1).
            const double x = args.powBase(y);
            const double got = elementary::pow(x, y), want = mpfr.pow(x, y);
            if (!same(got, want) && ++t.wrong <= 10)
                note("pow", x, y, got, want);
        }
        char name[32];
        std::snprintf(name, sizeof name, "pow(x, %g)", y);
        report(name, t, start);
        wrong += t.wrong;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    // unresolvedCount accumulates over every call in the run. The exit status is 1 if any result
    // was misrounded or any accurate path was left undecided.
    std::printf("total: %ld misrounded, %llu unresolved in the accurate paths, %.1f s\n", wrong,
                static_cast<unsigned long long>(elementary::detail::unresolvedCount()), seconds);
    return wrong == 0 && elementary::detail::unresolvedCount() == 0 ? 0 : 1;
}
