// The engine's own exp, log and pow against MPFR: a random sample over the
// engine's ranges, the accurate paths on their own, the fast paths' error
// bounds, edge and special values, exact and halfway powers, the hard cases
// of HardCases.h, the IEEE flags, and the generated tables.
#include "Arguments.h"
#include "Elementary.h"
#include "ElementaryTables.h"
#include "HardCases.h"
#include "Internal.h"
#include "MpfrReference.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfenv>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

using elementary_test::Arguments;
using elementary_test::Function;
using elementary_test::kExponents;
using elementary_test::Reference;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMinNormal = std::numeric_limits<double>::min();
constexpr double kMinSub = std::numeric_limits<double>::denorm_min();

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b); }

std::string hex(double v)
{
    std::ostringstream s;
    s << std::hexfloat << v;
    return s.str();
}

double ours(Function f, double x, double y)
{
    switch (f) {
    case Function::Exp: return elementary::exp(x);
    case Function::Log: return elementary::log(x);
    default: return elementary::pow(x, y);
    }
}

double reference(Reference& r, Function f, double x, double y)
{
    switch (f) {
    case Function::Exp: return r.exp(x);
    case Function::Log: return r.log(x);
    default: return r.pow(x, y);
    }
}

// Counts the arguments whose result differs from MPFR's, reporting a few.
class Misrounded {
public:
    void check(Function f, double x, double y, double got, double want)
    {
        ++count_;
        if (sameBits(got, want))
            return;
        if (++wrong_ <= 5) {
            std::ostringstream line;
            line << "f" << static_cast<int>(f) << "(" << hex(x) << ", " << hex(y) << ") = " << hex(got)
                 << ", correctly rounded " << hex(want) << "\n";
            report_ += line.str();
        }
    }
    long wrong() const { return wrong_; }
    long count() const { return count_; }
    const std::string& report() const { return report_; }

private:
    long count_ = 0;
    long wrong_ = 0;
    std::string report_;
};

TEST(ElementaryFunctions, AgreeWithMpfrOnARandomSampleOfTheEnginesRanges)
{
    Reference mpfr;
    Arguments args(1);
    Misrounded tally;
    for (int i = 0; i < 100000; ++i) {
        const double x = args.expArgument();
        tally.check(Function::Exp, x, 0, elementary::exp(x), mpfr.exp(x));
        const double t = args.logArgument();
        tally.check(Function::Log, t, 0, elementary::log(t), mpfr.log(t));
    }
    for (double y : kExponents)
        for (int i = 0; i < 15000; ++i) {
            const double x = args.powBase(y);
            tally.check(Function::Pow, x, y, elementary::pow(x, y), mpfr.pow(x, y));
        }
    EXPECT_EQ(tally.wrong(), 0) << tally.report();
    EXPECT_EQ(elementary::detail::unresolvedCount(), 0u);
}

// The inline exp's first step works on the table row scaled by 2^e: where
// it decides, its result must be e^x correctly rounded, most of all at the
// ends of its range (|e| up to 866) and where e^x crosses 1 (e = 0, -1).
TEST(ElementaryFunctions, ScaledFirstStepOfExpIsCorrectWhereItDecides)
{
    using namespace elementary::detail;
    Reference mpfr;
    Arguments args(5);
    Misrounded tally;
    int decided = 0;
    const double ranges[][2] = {{-600.0, -590.0}, {590.0, 600.0}, {-600.0, 600.0}, {-0.7, 0.7}, {-1e-6, 1e-6}};
    for (const auto& range : ranges)
        for (int i = 0; i < 20000; ++i) {
            const double x = args.uniform(range[0], range[1]);
            double result;
            if (!expScaledQuickStep(x, result))
                continue;
            ++decided;
            tally.check(Function::Exp, x, 0, result, mpfr.exp(x));
        }
    for (double x : {-kExpScaledLimit, kExpScaledLimit, 0.0, -0.0, 0x1p-1074, -0x1p-1074}) {
        double result;
        if (expScaledQuickStep(x, result))
            tally.check(Function::Exp, x, 0, result, mpfr.exp(x));
    }
    EXPECT_EQ(tally.wrong(), 0) << tally.report();
    EXPECT_GT(decided, 99000); // about one argument in 350 is left to the next step
}

// The accurate paths decide only the rare close cases in ordinary use, so
// they are run here on their own, over the whole range and on subnormal
// results.
TEST(ElementaryFunctions, AccuratePathsAgreeWithMpfrOnTheirOwn)
{
    using namespace elementary::detail;
    Reference mpfr;
    Arguments args(2);
    Misrounded tally;
    for (int i = 0; i < 3000; ++i) {
        const double x = (i % 3 == 0) ? args.uniform(-745.2, -708.0) : args.uniform(-708.0, 709.78);
        tally.check(Function::Exp, x, 0, expAccurate(x), mpfr.exp(x));
        const double t = (i % 2 == 0) ? args.anyPositive() : args.uniform(0.99, 1.01);
        const bool sub = t < kMinNormal;
        const LogParts p = logCore(sub ? t * 0x1p54 : t, sub ? -54 : 0);
        if (t != 1.0)
            tally.check(Function::Log, t, 0, logAccurate(p), mpfr.log(t));
    }
    for (double y : kExponents)
        for (int i = 0; i < 500; ++i) {
            // The accurate path takes results of normal size only (larger
            // ones never reach it).
            const double x = (i % 2 == 0) ? args.uniform(0.0, 1.0) : args.uniform(1e-40, 1e40);
            const LogParts p = logCore(x, 0);
            tally.check(Function::Pow, x, y, powAccurate(x, y, p, false), mpfr.pow(x, y));
        }
    EXPECT_EQ(tally.wrong(), 0) << tally.report();
    EXPECT_EQ(unresolvedCount(), 0u);
}

// The logarithm's reduction by integer arithmetic on the bits: x = m 2^e
// exactly, m inside the row it names, mh + ml = m with mh of 42 bits, for
// arguments across the whole normal range and on the rows' edges.
TEST(ElementaryFunctions, LogReductionFindsTheRowOfEveryArgument)
{
    using namespace elementary::detail;
    using namespace elementary::tables;
    Arguments args(6);
    std::vector<double> xs = {kMinNormal, std::numeric_limits<double>::max(), 1.0, 0.5, 2.0, std::sqrt(0.5),
                              std::sqrt(2.0), std::nextafter(1.0, 0.0), std::nextafter(1.0, 2.0)};
    for (int i = 0; i <= kLogRows; ++i) {
        const double start = fromBits(kLogOffsetBits + (static_cast<std::uint64_t>(i) << 43));
        for (int scale : {-1022, -1, 0, 1, 1023})
            for (double m : {start, std::nextafter(start, 0.0)})
                xs.push_back(std::ldexp(m, scale));
    }
    for (int i = 0; i < 20000; ++i)
        xs.push_back(args.anyPositive());
    for (double x : xs) {
        if (!(x >= kMinNormal && x <= std::numeric_limits<double>::max()))
            continue;
        const Reduced r = reduce(x, 0);
        ASSERT_GE(r.row, 0) << x;
        ASSERT_LT(r.row, kLogRows) << x;
        EXPECT_EQ(std::ldexp(r.m, r.e), x) << x;
        EXPECT_GE(r.m, fromBits(kLogOffsetBits + (static_cast<std::uint64_t>(r.row) << 43))) << x;
        EXPECT_LT(r.m, fromBits(kLogOffsetBits + (static_cast<std::uint64_t>(r.row + 1) << 43))) << x;
        EXPECT_EQ(r.mh + r.ml, r.m) << x;
        EXPECT_EQ(bitsOf(r.mh) & 0x7ff, 0u) << x;
    }
}

// |computed - exact| in units of `unit`, the exact value from MPFR at 300 bits.
double errorIn(double hi, double lo, const mpfr_t exact, double unit)
{
    mpfr_t d;
    mpfr_init2(d, 300);
    mpfr_set_d(d, hi, MPFR_RNDN);
    mpfr_add_d(d, d, lo, MPFR_RNDN);
    mpfr_sub(d, d, exact, MPFR_RNDN);
    mpfr_div_d(d, d, unit, MPFR_RNDN);
    const double r = std::fabs(mpfr_get_d(d, MPFR_RNDN));
    mpfr_clear(d);
    return r;
}

// The rounding tests of the fast paths are only as good as the error bounds
// they use: the measured error must stay below them.
TEST(ElementaryFunctions, FastPathsStayWithinTheirErrorBounds)
{
    using namespace elementary::detail;
    Arguments args(3);
    Arguments lows(4);
    mpfr_t exact;
    mpfr_init2(exact, 300);
    double worstExp = 0, worstLog = 0, worstQuickExp = 0, worstQuickLog = 0, worstScaledExp = 0, worstInlineLog = 0;
    for (int i = 0; i < 20000; ++i) {
        const double x = args.uniform(-707.0, 709.0);
        int e;
        mpfr_set_d(exact, x, MPFR_RNDN);
        mpfr_exp(exact, exact, MPFR_RNDN);
        const DD q = expQuick(x, 0.0, e);
        mpfr_mul_2si(exact, exact, -e, MPFR_RNDN);
        worstQuickExp = std::fmax(worstQuickExp, errorIn(q.hi, q.lo, exact, kExpQuickError));
        // The scaled step's sum is 2^e times larger, and its test leaves one
        // unit of 2^-64 to its own roundings.
        if (std::fabs(x) <= kExpScaledLimit) {
            const ScaledExp s = expScaledSum(x);
            const double unscaled = kExpScaledQuickError / s.err; // 2^-e
            EXPECT_EQ(s.err * unscaled, kExpScaledQuickError) << x;
            worstScaledExp = std::fmax(worstScaledExp, errorIn(s.v.hi * unscaled, s.v.lo * unscaled, exact,
                                                               kExpScaledQuickError - 0x1p-64));
        }
        const DD v = expCore(x, 0.0, e);
        worstExp = std::fmax(worstExp, errorIn(v.hi, v.lo, exact, kExpCoreError));
        // pow gives the first step a low part up to 2^-15 (unnormalised).
        const double xl = lows.uniform(-0x1p-15, 0x1p-15);
        mpfr_set_d(exact, x, MPFR_RNDN);
        mpfr_add_d(exact, exact, xl, MPFR_RNDN); // exact at 300 bits
        mpfr_exp(exact, exact, MPFR_RNDN);
        const DD qLow = expQuick(x, xl, e);
        mpfr_mul_2si(exact, exact, -e, MPFR_RNDN);
        worstQuickExp = std::fmax(worstQuickExp, errorIn(qLow.hi, qLow.lo, exact, kExpQuickError));
        const double t = (i % 3 == 0) ? args.anyPositive() : (i % 3 == 1) ? args.uniform(0.999, 1.001) : args.uniform(0.7, 1.42);
        if (t < kMinNormal || t == 1.0)
            continue;
        mpfr_set_d(exact, t, MPFR_RNDN);
        mpfr_log(exact, exact, MPFR_RNDN);
        const LogParts p = logCore(t, 0);
        worstLog = std::fmax(worstLog, errorIn(p.log.hi, p.log.lo, exact, p.err));
        double err;
        const DD ql = logQuick(t, err);
        worstQuickLog = std::fmax(worstQuickLog, errorIn(ql.hi, ql.lo, exact, err));
        // The inline sum's test leaves 2^-63 to its own roundings.
        const DD inl = logInlineSum(t);
        worstInlineLog = std::fmax(worstInlineLog, errorIn(inl.hi, inl.lo, exact, kLogInlineError - 0x1p-63));
    }
    mpfr_clear(exact);
    EXPECT_LT(worstQuickExp, 1.0) << "largest error of exp's first step, in units of its bound";
    EXPECT_LT(worstScaledExp, 1.0) << "largest error of exp's scaled first step, in units of its bound";
    EXPECT_LT(worstExp, 1.0) << "largest error of exp's second step, in units of its bound";
    EXPECT_LT(worstQuickLog, 1.0) << "largest error of log's first step, in units of its bound";
    EXPECT_LT(worstInlineLog, 1.0) << "largest error of the inline log's sum, in units of its bound";
    EXPECT_LT(worstLog, 1.0) << "largest error of log's second step, in units of its bound";
    std::printf("largest errors in units of the bounds: exp %.3g (scaled %.3g), %.3g; log %.3g (inline %.3g), %.3g\n",
                worstQuickExp, worstScaledExp, worstExp, worstQuickLog, worstInlineLog, worstLog);
}

struct EdgeCase {
    Function f;
    double x;
    double y;
};

// Special values as the C functions give them, and finite edges (the
// overflow and underflow thresholds, subnormals, the largest double, one
// and its neighbours) as MPFR rounds them.
TEST(ElementaryFunctions, EdgeAndSpecialValues)
{
    struct Special {
        Function f;
        double x, y, want;
    };
    const Special specials[] = {
        {Function::Exp, kInf, 0, kInf},      {Function::Exp, -kInf, 0, 0.0},     {Function::Exp, kNaN, 0, kNaN},
        {Function::Exp, 0.0, 0, 1.0},        {Function::Exp, -0.0, 0, 1.0},      {Function::Exp, 1000, 0, kInf},
        {Function::Exp, -1000, 0, 0.0},      {Function::Exp, -0x1.0080040404p+689, 0, 0.0},
        {Function::Exp, -kMax, 0, 0.0},      {Function::Exp, kMax, 0, kInf},     {Function::Log, 0.0, 0, -kInf},     {Function::Log, -0.0, 0, -kInf},
        {Function::Log, -1.0, 0, kNaN},      {Function::Log, -kInf, 0, kNaN},    {Function::Log, kInf, 0, kInf},
        {Function::Log, kNaN, 0, kNaN},      {Function::Log, 1.0, 0, 0.0},       {Function::Pow, kNaN, 0.0, 1.0},
        {Function::Pow, 1.0, kNaN, 1.0},     {Function::Pow, kNaN, 1.5, kNaN},   {Function::Pow, 0.5, kNaN, kNaN},
        {Function::Pow, -0.5, 1.5, kNaN},    {Function::Pow, 0.0, 1.5, 0.0},     {Function::Pow, -0.0, 3.0, -0.0},
        {Function::Pow, -0.0, 4.0, 0.0},     {Function::Pow, 0.0, -1.5, kInf},   {Function::Pow, -0.0, -3.0, -kInf},
        {Function::Pow, kInf, 1.5, kInf},    {Function::Pow, kInf, -1.5, 0.0},   {Function::Pow, -kInf, 3.0, -kInf},
        {Function::Pow, -kInf, 4.0, kInf},   {Function::Pow, -kInf, -3.0, -0.0}, {Function::Pow, 0.5, kInf, 0.0},
        {Function::Pow, 2.0, kInf, kInf},    {Function::Pow, 0.5, -kInf, kInf},  {Function::Pow, -1.0, kInf, 1.0},
        {Function::Pow, -2.0, 3.0, -8.0},    {Function::Pow, -2.0, 4.0, 16.0},   {Function::Pow, 1e300, 7.5, kInf},
        {Function::Pow, 1e-300, 7.5, 0.0},   {Function::Pow, -1e300, 3.0, -kInf}, {Function::Pow, 2.0, 1e20, kInf},
        {Function::Pow, 0.5, 1e20, 0.0},
    };
    for (const Special& s : specials)
        EXPECT_TRUE(sameBits(ours(s.f, s.x, s.y), s.want))
            << static_cast<int>(s.f) << "(" << hex(s.x) << ", " << hex(s.y) << ") = " << hex(ours(s.f, s.x, s.y));

    const EdgeCase edges[] = {
        {Function::Exp, 0x1.62e42fefa39efp+9, 0}, {Function::Exp, 0x1.62e42fefa39f0p+9, 0},
        {Function::Exp, -0x1.6232bdd7abcd2p+9, 0}, {Function::Exp, -0x1.6232bdd7abcd3p+9, 0},
        {Function::Exp, -0x1.74385446d71c3p+9, 0}, {Function::Exp, -0x1.74385446d71c4p+9, 0},
        {Function::Exp, -0x1.74910d52d3051p+9, 0}, {Function::Exp, -0x1.74910d52d3052p+9, 0},
        {Function::Exp, -745.0, 0},               {Function::Exp, 0x1p-54, 0},
        {Function::Exp, -0x1p-54, 0},             {Function::Exp, 0x1p-53, 0},
        {Function::Exp, -0x1p-53, 0},             {Function::Exp, kMinSub, 0},
        {Function::Exp, 1.0, 0},                  {Function::Exp, -1.0, 0},
        {Function::Exp, 0x1.62e42fefa39efp-1, 0}, {Function::Exp, -0x1.62e42fefa39efp-1, 0},
        {Function::Log, kMinSub, 0},              {Function::Log, kMinNormal, 0},
        {Function::Log, kMax, 0},                 {Function::Log, 0x1.fffffffffffffp-1, 0},
        {Function::Log, 0x1.0000000000001p+0, 0}, {Function::Log, 2.0, 0},
        {Function::Log, 22064000.0, 0},           {Function::Log, 0x1.6a09e667f3bcdp+0, 0},
        {Function::Log, 0x1.6a09e667f3bcep+0, 0}, {Function::Log, 0x1.4p-1074, 0},
        {Function::Pow, kMinSub, 1.5},         {Function::Pow, kMinNormal, 1.5},
        {Function::Pow, 0x1.fffffffffffffp-1, 7.5}, {Function::Pow, 1e-10, 5.25588},
        {Function::Pow, 0x1.0000000000001p+0, 5.25588}, {Function::Pow, kMax, 0.125},
        {Function::Pow, 0x1p-140, 7.5},        {Function::Pow, 0x1p-144, 7.5},
        {Function::Pow, 0x1.5p-140, 7.5},      {Function::Pow, 0x1.8p+340, 3.0},
        {Function::Pow, 1.0 - 2.25577e-5 * 12000, 5.25588}, {Function::Pow, -3.0, 3.0},
    };
    Reference mpfr;
    Misrounded tally;
    for (const EdgeCase& c : edges)
        tally.check(c.f, c.x, c.y, ours(c.f, c.x, c.y), reference(mpfr, c.f, c.x, c.y));
    EXPECT_EQ(tally.wrong(), 0) << tally.report();
}

// x^3 and x^1.5, x^3.5, x^4 and x^7.5 land exactly on a double or exactly
// halfway between two for families of arguments: odd m with m^3 of 54 bits,
// perfect squares whose root's power has 53 or 54 bits, small integers.
TEST(ElementaryFunctions, PowersExactlyOnADoubleOrHalfway)
{
    Reference mpfr;
    Misrounded tally;
    for (double m = 208065; m < 262144; m += 2 * 97) // m^3 of 54 bits: halfway cases
        for (int k : {-18, -40, 0, 30})
            tally.check(Function::Pow, std::ldexp(m, k), 3.0, elementary::pow(std::ldexp(m, k), 3.0),
                        mpfr.pow(std::ldexp(m, k), 3.0));
    for (double s = 3; s < 262144; s += 2 * 131) // x = s^2: x^1.5 = s^3, x^3.5 = s^7, x^7.5 = s^15
        for (double y : {1.5, 3.5, 7.5})
            for (int k : {-36, -20, 0}) {
                const double x = std::ldexp(s * s, k);
                tally.check(Function::Pow, x, y, elementary::pow(x, y), mpfr.pow(x, y));
            }
    for (double s : {191.0, 193.0, 209.0, 211.0, 11.0, 9.0, 7.0}) // s^7 of 54 bits; s^15 of at most 52
        for (double y : {3.5, 7.5}) {
            const double x = std::ldexp(s * s, -16);
            tally.check(Function::Pow, x, y, elementary::pow(x, y), mpfr.pow(x, y));
        }
    for (double m = 1; m < 12000; m += 37) // m^4 exact up to 53 bits, halfway or inexact beyond
        tally.check(Function::Pow, std::ldexp(m, -14), 4.0, elementary::pow(std::ldexp(m, -14), 4.0),
                    mpfr.pow(std::ldexp(m, -14), 4.0));
    EXPECT_EQ(tally.wrong(), 0) << tally.report();
    EXPECT_GT(tally.count(), 3000);
}

// Exponents with 2y a whole number from 1 to 16 have a path of their own
// for x from 2^-64 to 2^64: every one of them, across that range and beyond
// its edges, and negative x where y is whole.
TEST(ElementaryFunctions, PowersOfHalvesAgreeWithMpfrAcrossTheirRange)
{
    Reference mpfr;
    Misrounded tally;
    Arguments args(5);
    for (int n = 1; n <= 16; ++n) {
        const double y = n / 2.0;
        for (int i = 0; i < 1500; ++i) {
            double x = std::ldexp(args.uniform(1.0, 2.0), static_cast<int>(args.uniform(-70.0, 70.0)));
            if (n % 2 == 0 && i % 4 == 0)
                x = -x;
            tally.check(Function::Pow, x, y, elementary::pow(x, y), mpfr.pow(x, y));
        }
        for (double edge : {0x1p-64, 0x1p64, std::nextafter(0x1p-64, 0.0), std::nextafter(0x1p64, 1e300)})
            tally.check(Function::Pow, edge, y, elementary::pow(edge, y), mpfr.pow(edge, y));
    }
    EXPECT_EQ(tally.wrong(), 0) << tally.report();
}

TEST(ElementaryFunctions, HardCasesAreRoundedCorrectly)
{
    Reference mpfr;
    Misrounded tally;
    for (const auto& c : elementary_test::kHardCases)
        tally.check(c.f, c.x, c.y, ours(c.f, c.x, c.y), reference(mpfr, c.f, c.x, c.y));
    EXPECT_EQ(tally.wrong(), 0) << tally.report();
    EXPECT_EQ(elementary::detail::unresolvedCount(), 0u);
}

// The three flags the engine's fault oracle watches: raised exactly where
// the C functions raise them, never for an ordinary argument.
TEST(ElementaryFunctions, RaiseInvalidDivisionByZeroAndOverflowExactlyWhereCDoes)
{
    constexpr int I = FE_INVALID, Z = FE_DIVBYZERO, O = FE_OVERFLOW;
    struct FlagCase {
        Function f;
        double x, y;
        int flags;
    };
    const double sNaN = std::numeric_limits<double>::signaling_NaN();
    const FlagCase cases[] = {
        {Function::Exp, 1.0, 0, 0},          {Function::Exp, -30.0, 0, 0},      {Function::Exp, 709.78, 0, 0},
        {Function::Exp, 709.8, 0, O},        {Function::Exp, kMax, 0, O},       {Function::Exp, kInf, 0, 0},
        {Function::Exp, -kInf, 0, 0},        {Function::Exp, -745.0, 0, 0},     {Function::Exp, -kMax, 0, 0},
        {Function::Exp, kNaN, 0, 0},         {Function::Exp, sNaN, 0, I},       {Function::Exp, kMinSub, 0, 0},
        {Function::Log, 1.0, 0, 0},          {Function::Log, 0.0, 0, Z},        {Function::Log, -0.0, 0, Z},
        {Function::Log, -1.0, 0, I},         {Function::Log, -kInf, 0, I},      {Function::Log, -kMinSub, 0, I},
        {Function::Log, kInf, 0, 0},         {Function::Log, kNaN, 0, 0},       {Function::Log, sNaN, 0, I},
        {Function::Log, kMinSub, 0, 0},      {Function::Log, kMax, 0, 0},       {Function::Log, 300.0, 0, 0},
        {Function::Pow, 0.5, 1.5, 0},        {Function::Pow, -0.5, 1.5, I},     {Function::Pow, -0.5, 5.25588, I},
        {Function::Pow, 0.0, -1.5, Z},       {Function::Pow, -0.0, -3.0, Z},    {Function::Pow, 1e300, 7.5, O},
        {Function::Pow, 1e-300, 7.5, 0},     {Function::Pow, -2.0, 3.0, 0},     {Function::Pow, kNaN, 1.5, 0},
        {Function::Pow, 0.0, 1.5, 0},        {Function::Pow, kInf, 3.5, 0},     {Function::Pow, 2.0, 1e20, O},
        {Function::Pow, 0.5, 1e20, 0},       {Function::Pow, 0x1.fffffffffffffp1023, 1.5, O},
        {Function::Pow, 0x1.0p-1074, 1.5, 0}, {Function::Pow, 0.73, 5.25588, 0},
    };
    for (const FlagCase& c : cases) {
        volatile double x = c.x, y = c.y;
        std::feclearexcept(FE_ALL_EXCEPT);
        const double r = ours(c.f, x, y);
        const int raised = std::fetestexcept(I | Z | O);
        EXPECT_EQ(raised, c.flags) << static_cast<int>(c.f) << "(" << hex(c.x) << ", " << hex(c.y) << ") = " << hex(r);
    }

    Arguments args(4);
    std::feclearexcept(FE_ALL_EXCEPT);
    for (int i = 0; i < 50000; ++i) {
        elementary::exp(args.uniform(-745.0, 709.0));
        elementary::log(args.anyPositive());
        for (double y : kExponents)
            elementary::pow(args.uniform(1e-30, 1e30), y); // no overflow: x^7.5 < 1e225
    }
    EXPECT_EQ(std::fetestexcept(I | Z | O), 0) << "a flag raised for an ordinary argument";
}

// Every constant and table entry of ElementaryTables.h against MPFR.
TEST(ElementaryFunctions, GeneratedTablesMatchMpfr)
{
    using namespace elementary::tables;
    mpfr_t t, u;
    mpfr_inits2(600, t, u, static_cast<mpfr_ptr>(nullptr));
    const auto within = [&](const mpfr_t exact, double hi, double lo, double rel, double last = 0.0) {
        mpfr_set_d(u, hi, MPFR_RNDN);
        mpfr_add_d(u, u, lo, MPFR_RNDN);
        mpfr_add_d(u, u, last, MPFR_RNDN);
        mpfr_sub(u, u, exact, MPFR_RNDN);
        mpfr_div(u, u, exact, MPFR_RNDN);
        return std::fabs(mpfr_get_d(u, MPFR_RNDN)) <= rel;
    };
    const auto fixedWithin = [&](const mpfr_t exact, const elementary::Fixed& f) {
        mpfr_set_ui(u, 0, MPFR_RNDN);
        for (int i = elementary::kFixedWords - 1; i >= 0; --i) {
            mpfr_add_ui(u, u, f.w[i], MPFR_RNDN);
            mpfr_div_2ui(u, u, 32, MPFR_RNDN);
        }
        mpfr_mul_2ui(u, u, 32, MPFR_RNDN);
        mpfr_sub(u, exact, u, MPFR_RNDN);
        mpfr_mul_2ui(u, u, 256, MPFR_RNDN);
        return mpfr_cmp_ui(u, 0) >= 0 && mpfr_cmp_ui(u, 1) < 0; // truncated: 0 <= exact - table < 2^-256
    };
    mpfr_const_log2(t, MPFR_RNDN);
    EXPECT_TRUE(within(t, kLn2Hi, kLn2Lo, 0x1p-100));
    EXPECT_TRUE(fixedWithin(t, kLn2Fixed));
    mpfr_div_ui(t, t, 128, MPFR_RNDN);
    EXPECT_TRUE(fixedWithin(t, kLn2By128Fixed));
    mpfr_div_ui(t, t, 8, MPFR_RNDN);
    EXPECT_TRUE(within(t, kLn2By1024A, kLn2By1024B, 0x1p-120, kLn2By1024C));
    EXPECT_TRUE(within(t, kLn2By1024A, kLn2By1024Rest, 0x1p-85));
    for (int j = 0; j < 1024; ++j) {
        mpfr_set_si(t, j, MPFR_RNDN);
        mpfr_div_ui(t, t, 1024, MPFR_RNDN);
        mpfr_exp2(t, t, MPFR_RNDN);
        EXPECT_TRUE(within(t, kExp2[j][0], kExp2[j][1], 0x1p-105)) << j;
        EXPECT_EQ(kExp2[j][0], mpfr_get_d(t, MPFR_RNDN)) << j;
        // The inline step's row: the same hi, and (2^(j/1024) - hi)/hi to nearest.
        EXPECT_EQ(kExp2Relative[j][0], kExp2[j][0]) << j;
        mpfr_sub_d(t, t, kExp2[j][0], MPFR_RNDN);
        mpfr_div_d(t, t, kExp2[j][0], MPFR_RNDN);
        EXPECT_EQ(kExp2Relative[j][1], mpfr_get_d(t, MPFR_RNDN)) << j;
    }
    for (int j = 0; j < 128; ++j) {
        mpfr_set_si(t, j, MPFR_RNDN);
        mpfr_div_ui(t, t, 128, MPFR_RNDN);
        mpfr_exp2(t, t, MPFR_RNDN);
        EXPECT_TRUE(fixedWithin(t, kExp2Fixed[j])) << j;
    }
    // The logarithm's rows: c = 2/(m_low + m_high) to a multiple of 2^-10
    // (1 in the row of 1, which holds 1 and reaches 2^-10 either side at
    // most); -ln c with its high part a multiple of 2^-42; every |m c - 1|
    // of the row below 2^-9.2 (the error bounds' premise), and the high
    // part outweighing it (the fast two-sum of the logarithm's first step).
    const auto rowStart = [](int i) {
        const std::uint64_t bits = kLogOffsetBits + (static_cast<std::uint64_t>(i) << 43);
        double m;
        std::memcpy(&m, &bits, sizeof m);
        return m;
    };
    EXPECT_NEAR(rowStart(0), std::sqrt(0.5), 0x1p-11);
    EXPECT_EQ(rowStart(kLogRows), 2.0 * rowStart(0));
    // inRowOfOne (FastSteps.h) tests these bounds on x itself.
    EXPECT_EQ(rowStart(kLogCentre), 1.0 - 0x1p-11);
    EXPECT_EQ(rowStart(kLogCentre + 1), 1.0 + 0x1p-10);
    EXPECT_EQ(kLogInverse[kLogCentre], 1.0);
    EXPECT_EQ(kLogOfInverse[kLogCentre][0], 0.0);
    EXPECT_EQ(kLogOfInverse[kLogCentre][1], 0.0);
    double widestU = 0.0;
    for (int i = 0; i < kLogRows; ++i) {
        const double c = kLogInverse[i];
        const double lowM = rowStart(i);
        const double highM = rowStart(i + 1); // the first m of the next row: a bound
        if (i != kLogCentre) {
            mpfr_set_d(t, lowM, MPFR_RNDN);
            mpfr_add_d(t, t, highM, MPFR_RNDN);
            mpfr_ui_div(t, 2 * 1024, t, MPFR_RNDN);
            mpfr_rint(t, t, MPFR_RNDN);
            mpfr_div_ui(t, t, 1024, MPFR_RNDN);
            EXPECT_EQ(c, mpfr_get_d(t, MPFR_RNDN)) << i;
        }
        const double* minusLogC = kLogOfInverse[i];
        EXPECT_EQ(std::ldexp(minusLogC[0], 42), std::nearbyint(std::ldexp(minusLogC[0], 42))) << i;
        const double largestU = std::fmax(std::fabs(lowM * c - 1.0), std::fabs(highM * c - 1.0));
        widestU = std::fmax(widestU, largestU);
        EXPECT_LT(std::log2(largestU), -9.2) << i;
        if (i == kLogCentre)
            continue;
        mpfr_set_d(t, c, MPFR_RNDN);
        mpfr_log(t, t, MPFR_RNDN);
        mpfr_neg(t, t, MPFR_RNDN);
        EXPECT_TRUE(within(t, minusLogC[0], minusLogC[1], 0x1p-86)) << i; // lo below 2^-43, to nearest
        EXPECT_GE(std::ilogb(minusLogC[0]), std::ilogb(largestU * (1 + 0x1p-40))) << i;
    }
    std::printf("widest |m c - 1| of the logarithm's rows: 2^%.3f\n", std::log2(widestU));
    // The first step's points: p inside its row, c = 1/p to nearest with
    // |p c - 1| < 2^-63, ln p as hi (a multiple of 2^-42) + lo, every
    // |(m - p) c| of the row at most 2^-10 (the bound's premise) and the high
    // part outweighing it (the fast two-sum); p = c = 1 in the row of 1.
    EXPECT_EQ(kLogPoint[kLogCentre][0], 1.0);
    EXPECT_EQ(kLogPoint[kLogCentre][1], 1.0);
    EXPECT_EQ(kLogPoint[kLogCentre][2], 0.0);
    EXPECT_EQ(kLogPoint[kLogCentre][3], 0.0);
    double widestPointU = 0.0;
    for (int i = 0; i < kLogRows; ++i) {
        const double* point = kLogPoint[i];
        const double p = point[0];
        const double c = point[1];
        const double lowM = rowStart(i);
        const double highM = rowStart(i + 1);
        EXPECT_GE(p, lowM) << i;
        EXPECT_LT(p, highM) << i;
        mpfr_set_d(t, p, MPFR_RNDN);
        mpfr_ui_div(t, 1, t, MPFR_RNDN);
        EXPECT_EQ(c, mpfr_get_d(t, MPFR_RNDN)) << i;
        mpfr_set_d(t, p, MPFR_RNDN);
        mpfr_mul_d(t, t, c, MPFR_RNDN); // exact at 600 bits
        mpfr_sub_ui(t, t, 1, MPFR_RNDN);
        EXPECT_LT(std::fabs(mpfr_get_d(t, MPFR_RNDN)), 0x1p-63) << i;
        EXPECT_EQ(std::ldexp(point[2], 42), std::nearbyint(std::ldexp(point[2], 42))) << i;
        // m - p is exact (Sterbenz), the product within half an ulp (exact
        // for c = 1): a bound with a margin; m < highM, so |u| <= 2^-10.
        const double margin = (c == 1.0) ? 1.0 : 1 + 0x1p-50;
        const double largestU = std::fmax(p - lowM, highM - p) * c * margin;
        widestPointU = std::fmax(widestPointU, largestU);
        EXPECT_LE(largestU, 0x1p-10) << i;
        if (i == kLogCentre)
            continue;
        mpfr_set_d(t, p, MPFR_RNDN);
        mpfr_log(t, t, MPFR_RNDN);
        EXPECT_TRUE(within(t, point[2], point[3], 0x1p-86)) << i;
        EXPECT_GE(std::ilogb(point[2]), std::ilogb(largestU)) << i;
    }
    std::printf("widest |(m - p) c| of the first step's rows: 2^%.3f\n", std::log2(widestPointU));
    mpfr_clears(t, u, static_cast<mpfr_ptr>(nullptr));
}

} // namespace
