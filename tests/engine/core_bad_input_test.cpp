// Non-finite, extreme and out-of-range inputs to the saturation, humidity,
// dew-point, enthalpy and volume relations: every call ends with 1 or -1,
// never reports a NaN or an infinity as a result, leaves the output the
// failure rules state, changes no member, and hands the caller's
// floating-point flags back exactly as they were.
#include "core_engine_cases.h"

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

using core_test::CoreRelation;
using core_test::kCoreRelations;
using core_test::kMKS;
using core_test::kSentinel;
using core_test::kSI;
using core_test::matchesFigure;
using core_test::sameMembers;

// NaN in any input a relation reads must make it fail; the infinities, the subnormals and the
// signed zeros probe each relation's edges.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSubnormal = std::numeric_limits<double>::denorm_min();

// A bad input with the name that goes into the trace, so a failing case names the value it was
// given.
struct BadValue {
    const char* name;
    double value;
};

// Each value is put into the first input and, for two-input relations, into the second and into
// both. The last two are finite but outside the domain in some slots: below absolute zero as a
// temperature, negative as a humidity.
const BadValue kBadValues[] = {
    {"NaN", kNaN},
    {"+inf", kInf},
    {"-inf", -kInf},
    {"+0", 0.0},
    {"-0", -0.0},
    {"+subnormal", kSubnormal},
    {"-subnormal", -kSubnormal},
    {"largest subnormal", std::nextafter(std::numeric_limits<double>::min(), 0.0)},
    {"1e308", 1e308},
    {"-1e308", -1e308},
    {"-300, below absolute zero", -300.0},
    {"-1, a negative humidity", -1.0},
};

// The caller's flags before each call: none, inexact only, a partial set, and every flag the
// platform has.
const int kFlagPresets[] = {0, FE_INEXACT, FE_OVERFLOW | FE_INEXACT, FE_ALL_EXCEPT};

// F_DBSV2AH is matched by name; if it fails, its output may be a finite value other than 0.
// Renaming the relation drops this exemption, and the test then demands 0.
bool isHumiditySearch(const CoreRelation& r)
{
    return std::strcmp(r.relation.name, "F_DBSV2AH") == 0;
}

// F_PAAH2PW, matched by name, may leave a finite nonzero output when it fails.
bool keepsOutputOnZeroDivisor(const CoreRelation& r)
{
    return std::strcmp(r.relation.name, "F_PAAH2PW") == 0;
}

// What one call gives: its result code, its output and the flags raised right after it.
struct Outcome {
    int code;
    double out;
    int flagsAfter;
};

// Calls with exactly `preset` raised and reads the flags before anything
// else can touch them.
Outcome callWithFlags(HygrelClass& engine, const CoreRelation& r, double a, double b, int preset)
{
    // The output starts at the sentinel, so a relation that never writes its output is visible.
    Outcome o{0, kSentinel, 0};
    std::feclearexcept(FE_ALL_EXCEPT);
    // With a preset of 0 this raises nothing, so the call starts with every flag clear.
    std::feraiseexcept(preset);
    o.code = r.relation(engine, a, b, o.out);
    // The flags are read straight after the call, before any trace or assertion can raise others.
    o.flagsAfter = std::fetestexcept(FE_ALL_EXCEPT);
    // Cleared again so the test's own arithmetic and the next case start clean.
    std::feclearexcept(FE_ALL_EXCEPT);
    return o;
}

void expectSoundOutcome(const CoreRelation& r, std::int32_t mode, double a, double b)
{
    // The second input counts only when the relation reads it; a one-input relation ignores b.
    const bool anyNaN = std::isnan(a) || (r.relation.takesTwo() && std::isnan(b));
    for (const int preset : kFlagPresets) {
        SCOPED_TRACE("caller's flags " + std::to_string(preset));
        // A fresh engine for each preset, so the member check below covers this one call only.
        HygrelClass engine;
        engine.Mode = mode;
        const Outcome o = callWithFlags(engine, r, a, b, preset);

        // Exact equality: the call may neither clear a preset flag nor leave a new one, not even
        // inexact when the preset is 0.
        EXPECT_EQ(o.flagsAfter, preset);
        EXPECT_TRUE(o.code == 1 || o.code == -1) << "result code " << o.code;
        if (o.code == 1) {
            EXPECT_TRUE(std::isfinite(o.out)) << "success with " << o.out;
        } else if (isHumiditySearch(r) || keepsOutputOnZeroDivisor(r)) {
            EXPECT_TRUE(std::isfinite(o.out)) << "failure left " << o.out;
        } else {
            EXPECT_EQ(o.out, 0.0);
        }
        // A NaN in an input that is read fails the call even where the formula would reach a
        // finite number.
        if (anyNaN) {
            EXPECT_EQ(o.code, -1);
        }

        // An untouched engine with the same Mode: if the members differ, the call changed state.
        HygrelClass fresh;
        fresh.Mode = mode;
        EXPECT_TRUE(sameMembers(engine, fresh));
    }
}

// Builds the trace label, for example "F_DB2PWS (SI), first input = NaN".
std::string caseName(const CoreRelation& r, std::int32_t mode, const char* slot, const BadValue& v)
{
    return std::string(r.relation.name) + (mode == kSI ? " (SI)" : "") + ", " + slot + " = " + v.name;
}

TEST(BadInput, EveryRelationEndsSoundlyForEveryBadValueInEveryInput)
{
    for (const CoreRelation& r : kCoreRelations) {
        for (const std::int32_t mode : {kMKS, kSI}) {
            for (const BadValue& v : kBadValues) {
                {
                    SCOPED_TRACE(caseName(r, mode, "first input", v));
                    // The other input keeps the relation's ordinary value, so only the bad value
                    // can explain a failure.
                    expectSoundOutcome(r, mode, v.value, r.ordinaryB);
                }
                if (!r.relation.takesTwo())
                    continue;
                {
                    SCOPED_TRACE(caseName(r, mode, "second input", v));
                    expectSoundOutcome(r, mode, r.ordinaryA, v.value);
                }
                {
                    SCOPED_TRACE(caseName(r, mode, "both inputs", v));
                    expectSoundOutcome(r, mode, v.value, v.value);
                }
            }
        }
    }
}

// What particular bad inputs give: -1 with output 0 where the relation
// faults or its domain ends, and the plain formula where it stays finite.
struct Expected {
    const char* what;
    core_test::Relation relation;
    double a;
    double b;
    int code;
    const char* output; // a figure, or an exact value after "="
};

// An output starting with "=" is parsed by strtod and compared exactly, so -273.149993896484375
// must match bit for bit; any other output is a figure checked by matchesFigure. Success rows show
// where a bad value passes through the formula and gives a finite result, for example negative
// humidity or 1e308 degC.
const Expected kExpected[] = {
    {"no saturation pressure at +inf", CORE_UNARY(F_DB2PWS), kInf, 0, -1, "=0"},
    {"no saturation pressure at -inf", CORE_UNARY(F_DB2PWS), -kInf, 0, -1, "=0"},
    {"no saturation pressure at 1e308", CORE_UNARY(F_DB2PWS), 1e308, 0, -1, "=0"},
    {"no saturation pressure below absolute zero", CORE_UNARY(F_DB2PWS), -300.0, 0, -1, "=0"},
    {"a negative subnormal is over ice", CORE_UNARY(F_DB2PWS), -kSubnormal, 0, 1, "4.58403"},
    {"-0 is over water", CORE_UNARY(F_DB2PWS), -0.0, 0, 1, "4.58447"},
    {"humidity from a vapour pressure of +inf", CORE_UNARY(F_PW2AH), kInf, 0, -1, "=0"},
    {"humidity from a vapour pressure of -inf is inf / inf", CORE_UNARY(F_PW2AH), -kInf, 0, -1, "=0"},
    {"negative vapour pressure goes through the formula", CORE_UNARY(F_PW2AH), -10.0, 0, 1, "-0.00807709"},
    {"infinite total pressure holds no humidity", CORE_BINARY(F_PAPW2AH), kInf, 10.0, 1, "=0"},
    {"1e308 - (-1e308) overflows", CORE_BINARY(F_PAPW2AH), 1e308, -1e308, -1, "=0"},
    {"negative humidity goes through the formula", CORE_BINARY(F_PAAH2PW), 760.0, -1.0, 1, "2010.24"},
    {"infinite humidity is inf / inf", CORE_BINARY(F_PAAH2PW), 760.0, kInf, -1, "=0"},
    {"1e308 overflows the vapour pressure", CORE_BINARY(F_PAAH2PW), 1e308, 1e308, -1, "=0"},
    {"RH of +inf makes the vapour pressure infinite", CORE_BINARY(F_DBRH2AH), 20.0, kInf, -1, "=0"},
    {"negative RH goes through the formula", CORE_BINARY(F_DBRH2AH), 20.0, -50.0, 1, "-0.00709727"},
    {"no saturation pressure below absolute zero", CORE_BINARY(F_DBRH2AH), -300.0, 50.0, -1, "=0"},
    {"infinite humidity is inf / inf", CORE_BINARY(F_DBAH2RH), 20.0, kInf, -1, "=0"},
    {"1e308 overflows", CORE_BINARY(F_DBAH2RH), 20.0, 1e308, -1, "=0"},
    {"negative humidity goes through the formula", CORE_BINARY(F_DBAH2RH), 20.0, -0.001, 1, "-6.97579"},
    {"infinite humidity", CORE_BINARY(F_DBAH2RV), 20.0, kInf, -1, "=0"},
    {"no saturation humidity below absolute zero", CORE_BINARY(F_DBAH2RV), -300.0, 0.01, -1, "=0"},
    {"+inf humidity is above the search", CORE_UNARY(F_AH2DP), kInf, 0, 1, "=99.99999"},
    {"1e308 humidity is above the search", CORE_UNARY(F_AH2DP), 1e308, 0, 1, "=99.99999"},
    {"-inf humidity has the lowest dew point", CORE_UNARY(F_AH2DP), -kInf, 0, 1, "=-273.149993896484375"},
    {"a subnormal humidity has the lowest dew point", CORE_UNARY(F_AH2DP), kSubnormal, 0, 1,
     "=-273.149993896484375"},
    {"1e308 overflows the enthalpy", CORE_BINARY(F_DBAH2EN), 20.0, 1e308, -1, "=0"},
    {"1e308 degC stays finite", CORE_BINARY(F_DBAH2EN), 1e308, 0.01, 1, "2.44410e307"},
    {"below absolute zero goes through the formula", CORE_BINARY(F_DBAH2EN), -300.0, 0.01, 1, "-67.3480"},
    {"infinite temperature is inf / inf", CORE_BINARY(F_ENDB2AH), 10.0, kInf, -1, "=0"},
    {"1e308 kcal/kg stays finite", CORE_BINARY(F_ENDB2AH), 1e308, 20.0, 1, "1.64929e305"},
    {"infinite humidity is inf / inf", CORE_BINARY(F_ENAH2DB), 10.0, kInf, -1, "=0"},
    {"1e308 overflows the volume", CORE_BINARY(F_DBAH2SV), 20.0, 1e308, -1, "=0"},
    {"below absolute zero gives a negative volume", CORE_BINARY(F_DBAH2SV), -300.0, 0.01, 1, "-0.0772855"},
    {"1e308 overflows SV * PTotal", CORE_BINARY(F_SVAH2DB), 1e308, 0.01, -1, "=0"},
    {"infinite humidity leaves -T0", CORE_BINARY(F_SVAH2DB), 0.85, kInf, 1, "=-273.149993896484375"},
    {"-inf humidity leaves -T0", CORE_BINARY(F_SVAH2DB), 0.85, -kInf, 1, "=-273.149993896484375"},
    {"negative humidity goes through the formula", CORE_BINARY(F_SVAH2DB), 0.85, -1.0, 1, "-766.822"},
    {"+inf target: every trial overshoots", CORE_BINARY(F_DBSV2AH), kInf, 0.85, 1, "-2.5e-6"},
    {"-inf target: never overshoots, step budget runs out", CORE_BINARY(F_DBSV2AH), -kInf, 0.85, -1, "=0"},
    {"target below absolute zero is never reached", CORE_BINARY(F_DBSV2AH), -300.0, 0.85, -1, "=0"},
    {"infinite volume: the volume relation fails", CORE_BINARY(F_DBSV2AH), 20.0, kInf, -1, "=0"},
};

// Runs on a default engine; Mode is not set.
TEST(BadInput, ParticularBadInputsGiveTheStatedResults)
{
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(std::string(e.relation.name) + ": " + e.what);
        HygrelClass engine;
        double out = kSentinel;
        EXPECT_EQ(e.relation(engine, e.a, e.b, out), e.code);
        // The "=" prefix chooses exact comparison over matching a figure.
        if (e.output[0] == '=') {
            EXPECT_EQ(out, std::strtod(e.output + 1, nullptr));
        } else {
            EXPECT_PRED_FORMAT2(matchesFigure, out, e.output);
        }
    }
}

// Ordinary inputs called with every flag already raised give the same code and bits as a clean
// call. That clean call must leave no flag at all, not even inexact.
TEST(FloatingPointFlags, CallersRaisedFlagsDoNotMakeAnOrdinaryCallFail)
{
    for (const CoreRelation& r : kCoreRelations) {
        SCOPED_TRACE(r.relation.name);
        HygrelClass engine;
        // One engine serves both calls, so the second call sees whatever state the first one left.
        const Outcome clean = callWithFlags(engine, r, r.ordinaryA, r.ordinaryB, 0);
        const Outcome preset = callWithFlags(engine, r, r.ordinaryA, r.ordinaryB, FE_ALL_EXCEPT);
        EXPECT_EQ(clean.code, 1);
        EXPECT_EQ(preset.code, 1);
        EXPECT_EQ(preset.out, clean.out);
        EXPECT_EQ(preset.flagsAfter, FE_ALL_EXCEPT);
        EXPECT_EQ(clean.flagsAfter, 0);
    }
}

TEST(FloatingPointFlags, FaultingCallLeavesNoFaultFlagForTheCaller)
{
    HygrelClass probe;
    // The humidity that makes the divisor of F_ENAH2DB zero: enthalpy 10 over it divides by zero,
    // and 0 over it is 0 / 0.
    const double poleOfEnthalpyInverse = -probe.CpAir / probe.CpVapour;
    struct Fault {
        const char* what;
        core_test::Relation relation;
        double a;
        double b;
    };
    const Fault faults[] = {
        {"overflow", CORE_BINARY(F_DBAH2EN), 20.0, 1e308},
        {"division by zero", CORE_BINARY(F_ENAH2DB), 10.0, poleOfEnthalpyInverse},
        {"0 / 0", CORE_BINARY(F_ENAH2DB), 0.0, poleOfEnthalpyInverse},
        {"saturation humidity 0 as divisor", CORE_BINARY(F_DBAH2RV), -270.0, 0.001},
        {"overflow inside a search", CORE_BINARY(F_DBSV2AH), 20.0, 1e308},
        {"invalid comparison inside a search", CORE_BINARY(F_DBSV2AH), kNaN, 0.85},
    };
    for (const Fault& f : faults) {
        // None of these presets contains invalid or division by zero, so a fault flag left behind
        // by the call cannot hide among the caller's flags.
        for (const int preset : {0, FE_INEXACT, FE_OVERFLOW | FE_INEXACT}) {
            SCOPED_TRACE(std::string(f.relation.name) + ": " + f.what + ", caller's flags " +
                         std::to_string(preset));
            HygrelClass engine;
            // Only the relation is read by callWithFlags; the ordinary inputs and the last field
            // are placeholders.
            const Outcome o = callWithFlags(engine, {f.relation, 0, 0, false}, f.a, f.b, preset);
            EXPECT_EQ(o.code, -1);
            // The call fails and the flags are exactly the caller's, so the fault's own flag was
            // not left raised.
            EXPECT_EQ(o.flagsAfter, preset);
            // States outright that neither invalid nor division by zero reaches the caller.
            EXPECT_EQ(o.flagsAfter & (FE_INVALID | FE_DIVBYZERO), 0);
        }
    }
}

} // namespace
