// The engine's checked arithmetic (Real) and its fault record: every
// operation and elementary function notes a fault exactly when the IEEE
// status flags would raise division by zero, overflow or invalid, over
// every pair of the special and extreme values; the guards keep the
// caller's record as the flags' guard kept the caller's flags.
#include "CheckedFormulas.h"
#include "FaultGuard.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using vapcore::FaultGuard;
using vapcore::Real;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kMin = std::numeric_limits<double>::min();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
const double kQuietNaN = std::numeric_limits<double>::quiet_NaN();
const double kSignallingNaN = std::numeric_limits<double>::signaling_NaN();

const double kOperands[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 710.0, -745.5, 1e308, kMax, -kMax, kMin, kTiny,
                            -kTiny, kInf, -kInf, kQuietNaN, -kQuietNaN, kSignallingNaN};

enum class Op { Add, Subtract, Multiply, Divide, Exp, Log, Pow };

const char* nameOf(Op op)
{
    switch (op) {
    case Op::Add: return "+";
    case Op::Subtract: return "-";
    case Op::Multiply: return "*";
    case Op::Divide: return "/";
    case Op::Exp: return "exp";
    case Op::Log: return "log";
    case Op::Pow: return "pow";
    }
    return "?";
}

// Whether the checked operation noted a fault, and its result.
bool checkedFaults(Op op, double a, double b, double& result)
{
    FaultGuard guard;
    Real r;
    switch (op) {
    case Op::Add: r = Real(a) + b; break;
    case Op::Subtract: r = a - Real(b); break;
    case Op::Multiply: r = Real(a) * Real(b); break;
    case Op::Divide: r = Real(a) / b; break;
    case Op::Exp: r = expOf(Real(a)); break;
    case Op::Log: r = logOf(Real(a)); break;
    case Op::Pow: r = powOf(Real(a), b); break;
    }
    result = r;
    return guard.faulted();
}

#if defined(FE_DIVBYZERO) && defined(FE_OVERFLOW) && defined(FE_INVALID) && !defined(__EMSCRIPTEN__)
#define HAVE_STATUS_FLAGS 1

// Whether the same plain operation raises a fault flag, and its result.
bool flagsFault(Op op, double a, double b, double& result)
{
    volatile double va = a;
    volatile double vb = b;
    volatile double r = 0.0;
    std::feclearexcept(FE_ALL_EXCEPT);
    switch (op) {
    case Op::Add: r = va + vb; break;
    case Op::Subtract: r = va - vb; break;
    case Op::Multiply: r = va * vb; break;
    case Op::Divide: r = va / vb; break;
    case Op::Exp: r = std::exp(va); break;
    case Op::Log: r = std::log(va); break;
    case Op::Pow: r = std::pow(va, vb); break;
    }
    const bool fault = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID) != 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    result = r;
    return fault;
}
#endif

// Through memcpy: the WebAssembly build's C++ library has no std::bit_cast.
std::uint64_t bits(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Same bits, or both NaN (a NaN's sign and payload are the processor's).
bool sameResult(double a, double b) { return bits(a) == bits(b) || (std::isnan(a) && std::isnan(b)); }

#ifdef HAVE_STATUS_FLAGS
// Every operation over every pair of operands, and the elementary functions
// at every operand (the power at each exponent the engine uses). The flags
// of the elementary functions are compared where the C library raises them
// as the standard says (the GNU one); the Windows runtime's leave some out.
TEST(CheckedArithmetic, NotesAFaultExactlyWhenTheStatusFlagsWould)
{
#ifdef __GLIBC__
    constexpr bool kCompareFunctions = true;
#else
    constexpr bool kCompareFunctions = false;
#endif
    int compared = 0;
    const auto compare = [&](Op op, double a, double b) {
        double checkedResult = 0.0;
        double plainResult = 0.0;
        const bool checked = checkedFaults(op, a, b, checkedResult);
        const bool flagged = flagsFault(op, a, b, plainResult);
        EXPECT_EQ(checked, flagged) << std::hexfloat << a << " " << nameOf(op) << " " << b;
        EXPECT_TRUE(sameResult(checkedResult, plainResult)) << std::hexfloat << a << " " << nameOf(op) << " " << b;
        ++compared;
    };
    for (const double a : kOperands) {
        for (const double b : kOperands) {
            for (const Op op : {Op::Add, Op::Subtract, Op::Multiply, Op::Divide})
                compare(op, a, b);
        }
        if (!kCompareFunctions)
            continue;
        compare(Op::Exp, a, 0.0);
        compare(Op::Log, a, 0.0);
        for (const double exponent : {1.5, 3.0, 3.5, 4.0, 7.5})
            compare(Op::Pow, a, exponent);
    }
    EXPECT_EQ(compared, 19 * 19 * 4 + (kCompareFunctions ? 19 * 7 : 0));
}
#endif

// The same rule named case by case, also where the machine has no flags.
TEST(CheckedArithmetic, NamedFaultsAndNonFaults)
{
    struct Case {
        const char* what;
        Op op;
        double a;
        double b;
        bool fault;
    };
    const Case cases[] = {
        {"division by zero", Op::Divide, 1.0, 0.0, true},
        {"0 / 0", Op::Divide, 0.0, 0.0, true},
        {"inf - inf", Op::Subtract, kInf, kInf, true},
        {"0 * inf", Op::Multiply, 0.0, kInf, true},
        {"overflow of a product", Op::Multiply, kMax, 2.0, true},
        {"overflow of a sum", Op::Add, kMax, kMax, true},
        {"exp overflows", Op::Exp, 710.0, 0.0, true},
        {"log of 0", Op::Log, 0.0, 0.0, true},
        {"log of -0", Op::Log, -0.0, 0.0, true},
        {"log of a negative number", Op::Log, -1.0, 0.0, true},
        {"a negative number to the power 1.5", Op::Pow, -1.0, 1.5, true},
        {"a signalling NaN", Op::Add, kSignallingNaN, 1.0, true},
        {"an infinite operand", Op::Add, kInf, 1.0, false},
        {"a quiet NaN", Op::Multiply, kQuietNaN, 0.0, false},
        {"1 / inf", Op::Divide, 1.0, kInf, false},
        {"inf / 0", Op::Divide, kInf, 0.0, false},
        {"exp underflows", Op::Exp, -800.0, 0.0, false},
        {"exp of -inf", Op::Exp, -kInf, 0.0, false},
        {"log of inf", Op::Log, kInf, 0.0, false},
        {"0 to the power 1.5", Op::Pow, 0.0, 1.5, false},
        {"a subnormal result", Op::Multiply, kMin, 0.5, false},
    };
    for (const Case& c : cases) {
        double result = 0.0;
        EXPECT_EQ(checkedFaults(c.op, c.a, c.b, result), c.fault) << c.what;
    }
}

// A guard starts clear, sees the faults of its own scope only, and gives
// its caller's record back: an inner guard's fault never reaches the outer
// one, and the outer one's fault survives the inner guard.
TEST(CheckedArithmetic, GuardsKeepTheirCallersRecord)
{
    double zero = 0.0;
    FaultGuard outer;
    {
        FaultGuard inner;
        const Real r = Real(1.0) / zero;
        EXPECT_TRUE(inner.faulted());
        EXPECT_TRUE(inner.faulted(r));
    }
    EXPECT_FALSE(outer.faulted());
    const Real overflow = Real(kMax) * 2.0;
    EXPECT_TRUE(outer.faulted());
    {
        FaultGuard inner;
        EXPECT_FALSE(inner.faulted());
        EXPECT_FALSE(inner.faulted(1.0));
        EXPECT_TRUE(inner.faulted(overflow)) << "a value that is not finite fails its check";
    }
    EXPECT_TRUE(outer.faulted()) << "the inner guard gave the outer record back";
}

// An ordered comparison with a NaN is a fault of the guard it goes through;
// one without a NaN is not.
TEST(CheckedArithmetic, OrderedComparisonsWithANaNFault)
{
    {
        FaultGuard guard;
        EXPECT_TRUE(guard.greater(2.0, 1.0));
        EXPECT_FALSE(guard.less(2.0, 1.0));
        EXPECT_TRUE(guard.greaterEqual(kInf, kInf));
        EXPECT_FALSE(guard.faulted());
    }
    for (const double nan : {kQuietNaN, kSignallingNaN}) {
        FaultGuard guard;
        EXPECT_FALSE(guard.greater(nan, 1.0));
        EXPECT_TRUE(guard.faulted());
    }
}

// Whether `expression` checked once (checkedExpression) notes a fault in a
// fresh guard, and its result.
template <class Expression, class... Arguments>
bool faultsCheckedOnce(Expression expression, double& result, Arguments... arguments)
{
    FaultGuard guard;
    result = vapcore::checkedExpression(expression, arguments...);
    return guard.faulted();
}

// The same, every operation checked on its own.
template <class Expression, class... Arguments>
bool faultsOperationByOperation(Expression expression, double& result, Arguments... arguments)
{
    FaultGuard guard;
    result = expression(Real(arguments)...);
    return guard.faulted();
}

// Calls `visit` with every tuple of `arity` values, each one of `values`.
template <class Visit>
void forEveryTuple(const std::vector<double>& values, std::size_t arity, Visit visit)
{
    std::vector<double> tuple(arity);
    std::vector<std::size_t> index(arity, 0);
    for (;;) {
        for (std::size_t i = 0; i < arity; ++i)
            tuple[i] = values[index[i]];
        visit(tuple);
        std::size_t i = 0;
        while (i < arity && ++index[i] == values.size())
            index[i++] = 0;
        if (i == arity)
            return;
    }
}

// Holds the expression checked once to its operations checked one by one
// for every tuple of `values` as its `Arity` arguments: the same record and
// the same bits. Returns how many tuples faulted.
template <std::size_t Arity, class Expression>
int expectCheckedOnceAsOperationByOperation(const char* what, Expression expression, const std::vector<double>& values)
{
    int faults = 0;
    forEveryTuple(values, Arity, [&](const std::vector<double>& t) {
        const auto call = [&](auto faults_, double& result) {
            return [&]<std::size_t... I>(std::index_sequence<I...>) {
                return faults_(expression, result, t[I]...);
            }(std::make_index_sequence<Arity>{});
        };
        double once = 0.0;
        double each = 0.0;
        const bool onceFaulted = call([](auto... a) { return faultsCheckedOnce(a...); }, once);
        const bool eachFaulted = call([](auto... a) { return faultsOperationByOperation(a...); }, each);
        faults += eachFaulted;
        if (onceFaulted != eachFaulted || !sameResult(once, each)) {
            std::ostringstream arguments;
            arguments << std::hexfloat;
            for (const double v : t)
                arguments << v << " ";
            ADD_FAILURE() << what << " at " << arguments.str() << ": once " << onceFaulted << " " << once
                          << ", each " << eachFaulted << " " << each;
        }
    });
    return faults;
}

// Every expression the engine checks once notes a fault exactly when its
// operations checked one by one would, with the same result, over ordinary,
// extreme and special arguments in every combination: an overflow or an
// invalid operation inside the expression is never lost.
TEST(CheckedArithmetic, ExpressionsCheckedOnceNoteWhatTheirOperationsWould)
{
    using namespace vapcore::formulas;
    const std::vector<double> specials = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 1e200, -1e200, 1e-200, kMax, -kMax,
                                          kMin, kTiny, kInf, -kInf, kQuietNaN, kSignallingNaN};
    // Temperatures in kelvin, from the ordinary to the absurd.
    const std::vector<double> kelvins = {273.15, 0.5, 1.0, 1e-3, 1e-300, kTiny, 1e300, kMax, 0.0, -0.0, -1.0,
                                         -kMax, kInf, -kInf, kQuietNaN, kSignallingNaN};
    int faults = 0;
    faults += expectCheckedOnceAsOperationByOperation<1>(
        "ice", [](auto t) { return vapcore::iceLogHPa(t); }, kelvins);
    faults += expectCheckedOnceAsOperationByOperation<1>(
        "water", [](auto t) { return vapcore::waterLogHPa(t); }, kelvins);
    faults += expectCheckedOnceAsOperationByOperation<3>(
        "humid heat", [](auto... x) { return humidHeat(x...); }, specials);
    faults += expectCheckedOnceAsOperationByOperation<2>(
        "vapour pressure", [](auto... x) { return vapourPressureAtHumidity(x...); }, specials);
    faults += expectCheckedOnceAsOperationByOperation<4>(
        "humidity", [](auto... x) { return humidityOfPressures(x...); }, specials);
    faults += expectCheckedOnceAsOperationByOperation<4>(
        "relative humidity", [](auto... x) { return relativeHumidity(x...); }, specials);
    // Eight arguments: fewer values each, ordinary ones of the relation's
    // size among the extremes.
    const std::vector<double> fewer = {0.5, 597.0, 0.0, 1e300, -kMax, kInf, kQuietNaN};
    faults += expectCheckedOnceAsOperationByOperation<8>(
        "wet-bulb dry bulb", [](auto... x) { return wetBulbDryBulb(x...); }, fewer);
    EXPECT_GT(faults, 1000) << "the cases include many faults";
}

// Each thread has its own record: a fault on one thread is not another's.
TEST(CheckedArithmetic, EachThreadHasItsOwnRecord)
{
    FaultGuard guard;
    bool otherFaulted = false;
    std::thread other([&] {
        FaultGuard theirs;
        const Real r = Real(kMax) * kMax;
        otherFaulted = theirs.faulted(r);
    });
    other.join();
    EXPECT_TRUE(otherFaulted);
    EXPECT_FALSE(guard.faulted());
}

} // namespace
