// The caller's floating-point environment around every relation, every
// complete-state method and every flat function. The engine tracks its
// faults itself and never reads or writes the environment, so:
// - flags the caller has raised are never cleared and change no result;
// - the control settings (rounding mode, exception masks, the SSE unit's
//   flush-to-zero and denormals-are-zero modes) stay as the caller set them;
// - a fault inside a method (division by zero, overflow, invalid operation,
//   on any hostile input) fails the call whatever flags the caller had.
// The engine's own arithmetic raises flags as any arithmetic does (inexact
// almost always, a fault's flag on hostile inputs); they reach the caller,
// since taking them back would mean writing the caller's status.
#include "EngineCases.h"
#include "FlatCases.h"

#include <bit>
#include <cfenv>
#include <cstdint>
#include <string>
#include <tuple>

namespace {

using namespace engine_cases;
using flat_cases::Flat;
using flat_cases::kFlatFunctions;

constexpr int kFaultFlags = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

// The five flags of the standard. Where the run-time has more (the x87
// denormal-operand flag of the 32-bit Windows build), they are left out: a
// 32-bit call returns its double on the x87 stack, and loading a subnormal
// result there raises that flag in the caller, after the library is done.
constexpr int kStandardFlags = kFaultFlags | FE_UNDERFLOW | FE_INEXACT;

// The caller's flags before a call: none, the harmless ones, some, the
// faults alone and all.
const int kPresets[] = {0, FE_INEXACT, FE_OVERFLOW | FE_INEXACT, kFaultFlags, kStandardFlags};

// Over the hostile inputs, fewer: a flag added, one cleared, a partial set
// put back wrongly.
const int kHostilePresets[] = {0, FE_OVERFLOW | FE_INEXACT, kStandardFlags};

// The control settings of the caller's environment: the rounding mode and,
// where the layout is known, the x87 control word and the SSE control bits
// (every bit of MXCSR but the six flags).
auto controlSettings()
{
#if defined(__x86_64__) && defined(__GLIBC__)
    std::fenv_t env;
    std::fegetenv(&env);
    return std::make_tuple(std::fegetround(), static_cast<unsigned>(env.__control_word), env.__mxcsr & ~0x3Fu);
#else
    return std::make_tuple(std::fegetround(), 0u, 0u);
#endif
}

// Raises exactly `preset`, runs `call` and reads the flags before anything
// else can touch them; the call must leave the control settings alone.
template <class Call>
int flagsAfter(int preset, Call call)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    if (preset != 0)
        std::feraiseexcept(preset);
    const auto control = controlSettings();
    call();
    const int flags = std::fetestexcept(kStandardFlags);
    EXPECT_EQ(controlSettings(), control) << "the call changed the caller's control settings";
    std::feclearexcept(FE_ALL_EXCEPT);
    return flags;
}

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

void expectFlagsKept(int preset, int after)
{
    EXPECT_EQ(after & preset, preset) << "a flag of the caller was cleared";
}

TEST(CallerFlags, NeitherChangeAnOrdinaryRelationsResultNorGetCleared)
{
    for (const Relation& r : kRelations) {
        const ordinary::Relation& in = r.ordinary();
        for (const std::int32_t mode : {kMKS, kSI}) {
            HygrelClass engine;
            engine.Mode = mode;
            double clean = kSentinel;
            int cleanCode = 0;
            flagsAfter(0, [&] { cleanCode = r(engine, in.a, in.b, clean); });
            ASSERT_EQ(cleanCode, 1) << r.name;
            for (const int preset : kPresets) {
                SCOPED_TRACE(std::string(r.name) + (mode == kSI ? " (SI)" : "") + ", caller's flags " +
                             std::to_string(preset));
                double out = kSentinel;
                int code = 0;
                const int after = flagsAfter(preset, [&] { code = r(engine, in.a, in.b, out); });
                EXPECT_EQ(code, cleanCode);
                EXPECT_EQ(bits(out), bits(clean));
                expectFlagsKept(preset, after);
            }
        }
    }
}

TEST(CallerFlags, NeitherChangeAnOrdinaryStateNorGetCleared)
{
    for (const CompleteMethod& m : kCompleteMethods) {
        HygrelClass engine;
        State clean = ordinaryGivenPair(m);
        int cleanCode = 0;
        flagsAfter(0, [&] { cleanCode = m(engine, clean); });
        ASSERT_EQ(cleanCode, m.alwaysFails() ? -1 : 1) << m.name;
        for (const int preset : kPresets) {
            SCOPED_TRACE(std::string(m.name) + ", caller's flags " + std::to_string(preset));
            State s = ordinaryGivenPair(m);
            int code = 0;
            expectFlagsKept(preset, flagsAfter(preset, [&] { code = m(engine, s); }));
            EXPECT_EQ(code, cleanCode);
            for (int p = 0; p < PropertyCount; ++p)
                EXPECT_EQ(bits(s[p]), bits(clean[p])) << kPropertyNames[p];
        }
    }
}

TEST(CallerFlags, NeitherChangeAnOrdinaryFlatResultNorGetCleared)
{
    for (const Flat& f : kFlatFunctions) {
        double clean = 0.0;
        flagsAfter(0, [&] { clean = f.atOrdinaryInputs(); });
        ASSERT_NE(clean, 0.0) << f.name;
        for (const int preset : kPresets) {
            SCOPED_TRACE(std::string(f.name) + ", caller's flags " + std::to_string(preset));
            double result = 0.0;
            expectFlagsKept(preset, flagsAfter(preset, [&] { result = f.atOrdinaryInputs(); }));
            EXPECT_EQ(bits(result), bits(clean));
        }
    }
}

// On hostile inputs the call keeps the caller's flags and gives the same
// result code and outputs whatever flags the caller had raised.
TEST(CallerFlags, OnHostileInputNeitherChangeARelationsVerdictNorGetCleared)
{
    for (const Relation& r : kRelations) {
        const ordinary::Relation& in = r.ordinary();
        hostile::forEachHostilePair(in.inputs, in.a, in.b, [&](double a, double b, const char* value,
                                                               const char* slot) {
            for (const std::int32_t mode : {kMKS, kSI}) {
                HygrelClass engine;
                engine.Mode = mode;
                double clean = kSentinel;
                int cleanCode = 0;
                flagsAfter(0, [&] { cleanCode = r(engine, a, b, clean); });
                for (const int preset : kHostilePresets) {
                    SCOPED_TRACE(std::string(r.name) + (mode == kSI ? " (SI)" : "") + ", " + slot + " = " + value +
                                 ", caller's flags " + std::to_string(preset));
                    double out = kSentinel;
                    int code = 0;
                    expectFlagsKept(preset, flagsAfter(preset, [&] { code = r(engine, a, b, out); }));
                    EXPECT_EQ(code, cleanCode);
                    EXPECT_EQ(bits(out), bits(clean));
                }
            }
        });
    }
}

TEST(CallerFlags, OnHostileInputNeitherChangeAStateNorGetCleared)
{
    for (const CompleteMethod& m : kCompleteMethods) {
        const double first = ordinary::kState[m.first];
        const double second = ordinary::kState[m.second];
        hostile::forEachHostilePair(2, first, second, [&](double a, double b, const char* value, const char* slot) {
            for (const std::int32_t mode : {kMKS, kSI}) {
                HygrelClass engine;
                engine.Mode = mode;
                State clean = givenPair(m, a, b);
                int cleanCode = 0;
                flagsAfter(0, [&] { cleanCode = m(engine, clean); });
                for (const int preset : kHostilePresets) {
                    SCOPED_TRACE(std::string(m.name) + (mode == kSI ? " (SI)" : "") + ", " + slot + " = " + value +
                                 ", caller's flags " + std::to_string(preset));
                    State s = givenPair(m, a, b);
                    int code = 0;
                    expectFlagsKept(preset, flagsAfter(preset, [&] { code = m(engine, s); }));
                    EXPECT_EQ(code, cleanCode);
                    for (int p = 0; p < PropertyCount; ++p)
                        EXPECT_EQ(bits(s[p]), bits(clean[p])) << kPropertyNames[p];
                }
            }
        });
    }
}

TEST(CallerFlags, OnHostileInputNeitherChangeAFlatResultNorGetCleared)
{
    for (const Flat& f : kFlatFunctions) {
        const ordinary::Relation& in = f.ordinary();
        hostile::forEachHostilePair(f.inputs(), in.a, in.b, [&](double a, double b, const char* value,
                                                                const char* slot) {
            double clean = 0.0;
            flagsAfter(0, [&] { clean = f(a, b); });
            for (const int preset : kHostilePresets) {
                SCOPED_TRACE(std::string(f.name) + ", " + slot + " = " + value + ", caller's flags " +
                             std::to_string(preset));
                double result = 0.0;
                expectFlagsKept(preset, flagsAfter(preset, [&] { result = f(a, b); }));
                EXPECT_EQ(bits(result), bits(clean));
            }
        });
    }
}

// Faults of each kind at the places the relations meet them: each fails the
// call whatever flags the caller had raised, and clears none of them.
TEST(CallerFlags, ChosenFaultsFailTheCallWhateverTheCallersFlags)
{
    const HygrelClass probe;
    const double poleOfEnthalpyInverse = -probe.CpAir / probe.CpVapour;
    struct Fault {
        const char* what;
        Relation relation;
        double a;
        double b;
    };
    const Fault faults[] = {
        {"overflow", ENGINE_RELATION2(F_DBAH2EN), 20.0, 1e308},
        {"division by zero", ENGINE_RELATION2(F_ENAH2DB), 10.0, poleOfEnthalpyInverse},
        {"0 / 0", ENGINE_RELATION2(F_ENAH2DB), 0.0, poleOfEnthalpyInverse},
        {"saturation humidity 0 as divisor", ENGINE_RELATION2(F_DBAH2RV), -270.0, 0.001},
        {"overflow inside a search", ENGINE_RELATION2(F_DBSV2AH), 20.0, 1e308},
        {"invalid comparison inside a search", ENGINE_RELATION2(F_DBSV2AH), kNaN, 0.85},
    };
    for (const Fault& f : faults) {
        for (const int preset : {0, FE_INEXACT, FE_OVERFLOW | FE_INEXACT, kStandardFlags}) {
            SCOPED_TRACE(std::string(f.relation.name) + ": " + f.what + ", caller's flags " +
                         std::to_string(preset));
            HygrelClass engine;
            double out = kSentinel;
            int code = 0;
            expectFlagsKept(preset, flagsAfter(preset, [&] { code = f.relation(engine, f.a, f.b, out); }));
            EXPECT_EQ(code, -1);
        }
    }
}

// A caller that computes in another rounding mode keeps it: the engine
// neither resets it for its own work nor leaves it changed (the results
// then follow that mode, which is the caller's business).
TEST(CallerFlags, TheCallersRoundingModeStays)
{
    for (const int rounding : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        for (const Relation& r : kRelations) {
            const ordinary::Relation& in = r.ordinary();
            SCOPED_TRACE(std::string(r.name) + ", rounding mode " + std::to_string(rounding));
            ASSERT_EQ(std::fesetround(rounding), 0);
            HygrelClass engine;
            double out = kSentinel;
            flagsAfter(0, [&] { r(engine, in.a, in.b, out); });
            EXPECT_EQ(std::fegetround(), rounding);
            std::fesetround(FE_TONEAREST);
        }
    }
}

} // namespace
