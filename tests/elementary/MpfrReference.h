// Correctly rounded exp, log and pow from MPFR: the reference the engine's
// own functions are tested against (tests only).
#pragma once

#include <mpfr.h>

namespace elementary_test {

// MPFR with the exponent range of doubles, subnormals included.
class Reference {
public:
    Reference()
    {
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
        mpfr_init2(x_, 53);
        mpfr_init2(y_, 53);
        mpfr_init2(r_, 53);
    }
    ~Reference()
    {
        mpfr_clear(x_);
        mpfr_clear(y_);
        mpfr_clear(r_);
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    double exp(double x) { return unary(x, mpfr_exp); }
    double log(double x) { return unary(x, mpfr_log); }
    double pow(double x, double y)
    {
        mpfr_set_d(x_, x, MPFR_RNDN);
        mpfr_set_d(y_, y, MPFR_RNDN);
        const int t = mpfr_pow(r_, x_, y_, MPFR_RNDN);
        return finish(t);
    }

private:
    double unary(double x, int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t))
    {
        mpfr_set_d(x_, x, MPFR_RNDN);
        const int t = f(r_, x_, MPFR_RNDN);
        return finish(t);
    }
    double finish(int ternary)
    {
        mpfr_subnormalize(r_, ternary, MPFR_RNDN);
        return mpfr_get_d(r_, MPFR_RNDN);
    }

    mpfr_t x_, y_, r_;
};

} // namespace elementary_test
