// Fuzzes the engine's own exp, log and pow against MPFR. The first byte
// picks the function (exp, log, or pow with one of the engine's exponents)
// and whether the argument is folded into the engine's range and whether the
// accurate path is called on its own; the next eight bytes are the argument.
// Checks the correctly rounded result and, for finite arguments, that the
// flags invalid, division by zero and overflow are raised exactly when the
// result says they must be.
#include "Arguments.h"
#include "Elementary.h"
#include "Internal.h"
#include "MpfrReference.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b); }

[[noreturn]] void fail(const char* what, int which, double x, double got, double want)
{
    std::fprintf(stderr, "%s: function %d at %a: %a, expected %a\n", what, which, x, got, want);
    std::abort();
}

// Folds any finite x into the range the engine passes the function.
double fold(int which, double x)
{
    const double f = std::fabs(std::fmod(x, 1.0));
    if (which == 0)
        return -30.0 + 42.0 * f;
    if (which == 1)
        return 1.0 + 699.0 * f;
    return which == 7 ? 1.0 - 2.25577e-5 * (-1000.0 + 13000.0 * f) : f;
}

double exponentOf(int which) { return elementary_test::kExponents[(which - 2) % 6]; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 9)
        return 0;
    static elementary_test::Reference mpfr;
    const int which = data[0] % 8; // 0 exp, 1 log, 2..7 pow
    const bool folded = (data[0] & 0x40) != 0;
    const bool accurate = (data[0] & 0x80) != 0;
    double x;
    std::memcpy(&x, data + 1, sizeof x);
    if (folded && std::isfinite(x))
        x = fold(which, x);
    const double y = which >= 2 ? exponentOf(which) : 0.0;
    const double want = which == 0 ? mpfr.exp(x) : which == 1 ? mpfr.log(x) : mpfr.pow(x, y);

    if (accurate && std::isfinite(x) && std::isfinite(want) && std::fabs(want) >= 0x1p-1021 && x > 0.0) {
        using namespace elementary::detail;
        double got;
        if (which == 0) {
            got = expAccurate(x);
        } else if (x < 0x1p-1022 || x == 1.0) {
            return 0;
        } else if (which == 1) {
            got = logAccurate(logCore(x, 0));
        } else {
            got = powAccurate(x, y, logCore(x, 0), false);
        }
        if (!same(got, want))
            fail("accurate path misrounded", which, x, got, want);
        return 0;
    }

    std::feclearexcept(FE_ALL_EXCEPT);
    const double got = which == 0 ? elementary::exp(x) : which == 1 ? elementary::log(x) : elementary::pow(x, y);
    const int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (!same(got, want))
        fail("misrounded", which, x, got, want);
    if (std::isfinite(x)) {
        const bool poleOfLog = which == 1 && x == 0.0;
        const int expected = (std::isnan(got) ? FE_INVALID : 0) | (poleOfLog ? FE_DIVBYZERO : 0) |
                             (std::isinf(got) && !poleOfLog ? FE_OVERFLOW : 0);
        if (flags != expected)
            fail("flags differ", which, x, static_cast<double>(flags), static_cast<double>(expected));
    }
    if (elementary::detail::unresolvedCount() != 0)
        fail("unresolved in the accurate path", which, x, got, want);
    return 0;
}
