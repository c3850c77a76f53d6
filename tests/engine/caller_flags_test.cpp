// The caller's floating-point status flags around every relation, every
// complete-state method and every flat function: flags the caller has raised
// neither change a result nor get cleared, and a fault inside a guarded
// method (division by zero, overflow, invalid operation, on any hostile
// input) raises no flag for the caller. The one relation without a guard,
// F_DBWB2RH, may add flags of its own but clears none.
#include "EngineCases.h"
#include "FlatCases.h"

#include <bit>
#include <cfenv>
#include <cstdint>
#include <string>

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

// Raises exactly `preset`, runs `call` and reads the flags before anything
// else can touch them.
template <class Call>
int flagsAfter(int preset, Call call)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    if (preset != 0)
        std::feraiseexcept(preset);
    call();
    const int flags = std::fetestexcept(kStandardFlags);
    std::feclearexcept(FE_ALL_EXCEPT);
    return flags;
}

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

bool keepsCallersFlags(const Relation& r) { return r.ordinary().keepsCallersFlags; }

void expectFlagsKept(const Relation& r, int preset, int after)
{
    if (keepsCallersFlags(r))
        EXPECT_EQ(after, preset);
    else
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
                expectFlagsKept(r, preset, after);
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
            EXPECT_EQ(flagsAfter(preset, [&] { code = m(engine, s); }), preset);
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
            EXPECT_EQ(flagsAfter(preset, [&] { result = f.atOrdinaryInputs(); }), preset);
            EXPECT_EQ(bits(result), bits(clean));
        }
    }
}

TEST(CallerFlags, AFaultOnHostileInputReachesNoCallerOfARelation)
{
    for (const Relation& r : kRelations) {
        if (!keepsCallersFlags(r))
            continue;
        const ordinary::Relation& in = r.ordinary();
        hostile::forEachHostilePair(in.inputs, in.a, in.b, [&](double a, double b, const char* value,
                                                               const char* slot) {
            for (const std::int32_t mode : {kMKS, kSI}) {
                for (const int preset : kHostilePresets) {
                    SCOPED_TRACE(std::string(r.name) + (mode == kSI ? " (SI)" : "") + ", " + slot + " = " + value +
                                 ", caller's flags " + std::to_string(preset));
                    HygrelClass engine;
                    engine.Mode = mode;
                    double out = kSentinel;
                    EXPECT_EQ(flagsAfter(preset, [&] { r(engine, a, b, out); }), preset);
                }
            }
        });
    }
}

TEST(CallerFlags, AFaultOnHostileInputReachesNoCallerOfAStateMethod)
{
    for (const CompleteMethod& m : kCompleteMethods) {
        const double first = ordinary::kState[m.first];
        const double second = ordinary::kState[m.second];
        hostile::forEachHostilePair(2, first, second, [&](double a, double b, const char* value, const char* slot) {
            for (const std::int32_t mode : {kMKS, kSI}) {
                for (const int preset : kHostilePresets) {
                    SCOPED_TRACE(std::string(m.name) + (mode == kSI ? " (SI)" : "") + ", " + slot + " = " + value +
                                 ", caller's flags " + std::to_string(preset));
                    HygrelClass engine;
                    engine.Mode = mode;
                    State s = givenPair(m, a, b);
                    EXPECT_EQ(flagsAfter(preset, [&] { m(engine, s); }), preset);
                }
            }
        });
    }
}

TEST(CallerFlags, AFaultOnHostileInputReachesNoCallerOfAFlatFunction)
{
    for (const Flat& f : kFlatFunctions) {
        const ordinary::Relation& in = f.ordinary();
        hostile::forEachHostilePair(f.inputs(), in.a, in.b, [&](double a, double b, const char* value,
                                                                const char* slot) {
            for (const int preset : kHostilePresets) {
                SCOPED_TRACE(std::string(f.name) + ", " + slot + " = " + value + ", caller's flags " +
                             std::to_string(preset));
                EXPECT_EQ(flagsAfter(preset, [&] { f(a, b); }), preset);
            }
        });
    }
}

// Faults of each kind at the places the relations meet them.
TEST(CallerFlags, ChosenFaultsFailTheCallAndStayInside)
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
        for (const int preset : {0, FE_INEXACT, FE_OVERFLOW | FE_INEXACT}) {
            SCOPED_TRACE(std::string(f.relation.name) + ": " + f.what + ", caller's flags " +
                         std::to_string(preset));
            HygrelClass engine;
            double out = kSentinel;
            int code = 0;
            EXPECT_EQ(flagsAfter(preset, [&] { code = f.relation(engine, f.a, f.b, out); }), preset);
            EXPECT_EQ(code, -1);
        }
    }
}

} // namespace
