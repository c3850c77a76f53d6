// Hostile inputs (tests/cases/HostileInputs.h) to every relation and every
// complete-state method, in either unit mode: every call ends with 1 or -1,
// never reports a non-finite value as a result, leaves the output the
// failure rules state, keeps the given values and changes no member. What
// the calls do to the caller's floating-point flags is in
// caller_flags_test.cpp, how long they take in the differential folder's
// hostile_time_test.
#include "EngineCases.h"

#include <cmath>
#include <string>

namespace {

using namespace engine_cases;

// NaN never compares equal to itself, so plain == would report a NaN input as changed even when it
// came back untouched; -0.0 and 0.0 count as the same value here.
bool sameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Chooses the check from the failure rule the relation declares. The output starts at kSentinel,
// so the Untouched case proves the relation wrote nothing, and Guarded allows either no write or a
// written 0.
void expectFailureOutput(const Relation& r, double out)
{
    // Built only to read TolCoarse for the Trial bound.
    const HygrelClass engine;
    switch (r.ordinary().onFailure) {
    case ordinary::OnFailure::Zero:
        EXPECT_EQ(out, 0.0);
        break;
    case ordinary::OnFailure::Untouched:
        EXPECT_EQ(out, kSentinel) << "written only on success";
        break;
    case ordinary::OnFailure::Guarded:
        EXPECT_TRUE(out == kSentinel || out == 0.0) << out;
        break;
    // Passes 0, or any finite value no lower than -TolCoarse with 1e-15 of slack for rounding; an
    // infinite or NaN trial value fails.
    case ordinary::OnFailure::Trial:
        // 0, or after a fault the trial humidity reached, which the search
        // never takes below its start.
        EXPECT_TRUE(out == 0.0 || (std::isfinite(out) && out >= -engine.TolCoarse - 1e-15)) << out;
        break;
    }
}

// Each relation is run on every pair forEachHostilePair yields for its input count, once per unit
// mode.
TEST(HostileInput, EveryRelationEndsSoundlyInEitherMode)
{
    for (const Relation& r : kRelations) {
        const ordinary::Relation& in = r.ordinary();
        // The ordinary inputs and the input count go in; value and slot come back as names and
        // serve only the trace.
        hostile::forEachHostilePair(in.inputs, in.a, in.b, [&](double a, double b, const char* value,
                                                               const char* slot) {
            // A new engine per mode and per pair, so nothing one call leaves behind can affect the
            // next.
            for (const std::int32_t mode : {kMKS, kSI}) {
                SCOPED_TRACE(std::string(r.name) + (mode == kSI ? " (SI)" : "") + ", " + slot + " = " + value);
                HygrelClass engine;
                engine.Mode = mode;
                // Any write by the relation, even on failure, shows as a change from this
                // sentinel.
                double out = kSentinel;
                const int code = r(engine, a, b, out);
                // ASSERT returns from the lambda, so a bad code skips the remaining mode for this
                // pair but not later pairs.
                ASSERT_TRUE(code == 1 || code == -1) << "result code " << code;
                if (code == 1) {
                    EXPECT_TRUE(std::isfinite(out)) << "success with " << out;
                } else {
                    expectFailureOutput(r, out);
                }
                // b is only held to this rule when the relation takes two inputs; a one-input
                // relation ignores b, so a NaN there may still succeed.
                if (std::isnan(a) || (r.takesTwo() && std::isnan(b))) {
                    EXPECT_EQ(code, -1) << "a non-number given";
                }
                // Compared against a newly built engine in the same mode, so any member the call
                // wrote shows up as a difference.
                HygrelClass fresh;
                fresh.Mode = mode;
                EXPECT_TRUE(sameMembers(engine, fresh));
            }
        });
    }
}

TEST(HostileInput, EveryCompleteStateMethodEndsSoundlyInEitherMode)
{
    for (const CompleteMethod& m : kCompleteMethods) {
        // The ordinary values of the method's two given properties, taken from kState, are the
        // base values passed to the hostile pairs.
        const double first = ordinary::kState[m.first];
        const double second = ordinary::kState[m.second];
        hostile::forEachHostilePair(2, first, second, [&](double a, double b, const char* value, const char* slot) {
            for (const std::int32_t mode : {kMKS, kSI}) {
                SCOPED_TRACE(std::string(m.name) + (mode == kSI ? " (SI)" : "") + ", " + slot + " = " + value);
                HygrelClass engine;
                engine.Mode = mode;
                // The state holds a and b in the method's first and second slots.
                State s = givenPair(m, a, b);
                const int code = m(engine, s);
                ASSERT_TRUE(code == 1 || code == -1) << "result code " << code;
                // Checked on both success and failure, and through sameValue so a NaN input that
                // stays NaN passes.
                EXPECT_TRUE(sameValue(s[m.first], a) && sameValue(s[m.second], b)) << "a given value changed";
                if (code == 1) {
                    for (int p = 0; p < PropertyCount; ++p) {
                        // After success, every property that m.gives does not mark must be finite.
                        if (!m.gives(static_cast<Property>(p))) {
                            EXPECT_TRUE(std::isfinite(s[p])) << kPropertyNames[p] << " = " << s[p];
                        }
                    }
                }
                HygrelClass fresh;
                fresh.Mode = mode;
                EXPECT_TRUE(sameMembers(engine, fresh));
            }
        });
    }
}

// What particular hostile inputs give: -1 with output 0 where the relation
// faults or its domain ends, and the plain formula where it stays finite.
struct Expected {
    // Text shown in the trace next to the relation's name.
    const char* what;
    Relation relation;
    // Rows built with ENGINE_RELATION1 pass 0 as b.
    double a;
    double b;
    // Expected result code, 1 or -1.
    int code;
    const char* output; // a figure, or an exact value after "="
};

// Short local name for the subnormal from the hostile inputs, used by the sign rows of F_DB2PWS
// and F_AH2DP.
constexpr double kSubnormal = hostile::kSubnormal;

// Every row with code -1 expects "=0", an output of exactly 0. Rows with a bare figure, such as
// "4.58403", are matched by matchesFigure rather than by equality.
const Expected kExpected[] = {
    {"no saturation pressure at +inf", ENGINE_RELATION1(F_DB2PWS), kInf, 0, -1, "=0"},
    {"no saturation pressure at -inf", ENGINE_RELATION1(F_DB2PWS), -kInf, 0, -1, "=0"},
    {"no saturation pressure at 1e308", ENGINE_RELATION1(F_DB2PWS), 1e308, 0, -1, "=0"},
    {"no saturation pressure below absolute zero", ENGINE_RELATION1(F_DB2PWS), -300.0, 0, -1, "=0"},
    {"a negative subnormal is over ice", ENGINE_RELATION1(F_DB2PWS), -kSubnormal, 0, 1, "4.58403"},
    {"-0 is over water", ENGINE_RELATION1(F_DB2PWS), -0.0, 0, 1, "4.58447"},
    {"humidity from a vapour pressure of +inf", ENGINE_RELATION1(F_PW2AH), kInf, 0, -1, "=0"},
    {"humidity from a vapour pressure of -inf is inf / inf", ENGINE_RELATION1(F_PW2AH), -kInf, 0, -1, "=0"},
    {"negative vapour pressure goes through the formula", ENGINE_RELATION1(F_PW2AH), -10.0, 0, 1, "-0.00807709"},
    {"infinite total pressure holds no humidity", ENGINE_RELATION2(F_PAPW2AH), kInf, 10.0, 1, "=0"},
    {"1e308 - (-1e308) overflows", ENGINE_RELATION2(F_PAPW2AH), 1e308, -1e308, -1, "=0"},
    {"negative humidity goes through the formula", ENGINE_RELATION2(F_PAAH2PW), 760.0, -1.0, 1, "2010.24"},
    {"infinite humidity is inf / inf", ENGINE_RELATION2(F_PAAH2PW), 760.0, kInf, -1, "=0"},
    {"1e308 overflows the vapour pressure", ENGINE_RELATION2(F_PAAH2PW), 1e308, 1e308, -1, "=0"},
    {"RH of +inf makes the vapour pressure infinite", ENGINE_RELATION2(F_DBRH2AH), 20.0, kInf, -1, "=0"},
    {"negative RH goes through the formula", ENGINE_RELATION2(F_DBRH2AH), 20.0, -50.0, 1, "-0.00709727"},
    {"no saturation pressure below absolute zero", ENGINE_RELATION2(F_DBRH2AH), -300.0, 50.0, -1, "=0"},
    {"infinite humidity is inf / inf", ENGINE_RELATION2(F_DBAH2RH), 20.0, kInf, -1, "=0"},
    {"1e308 overflows", ENGINE_RELATION2(F_DBAH2RH), 20.0, 1e308, -1, "=0"},
    {"negative humidity goes through the formula", ENGINE_RELATION2(F_DBAH2RH), 20.0, -0.001, 1, "-6.97579"},
    {"infinite humidity", ENGINE_RELATION2(F_DBAH2RV), 20.0, kInf, -1, "=0"},
    {"no saturation humidity below absolute zero", ENGINE_RELATION2(F_DBAH2RV), -300.0, 0.01, -1, "=0"},
    {"+inf humidity is above the search", ENGINE_RELATION1(F_AH2DP), kInf, 0, 1, "=99.99999"},
    {"1e308 humidity is above the search", ENGINE_RELATION1(F_AH2DP), 1e308, 0, 1, "=99.99999"},
    {"-inf humidity has the lowest dew point", ENGINE_RELATION1(F_AH2DP), -kInf, 0, 1, "=-273.149993896484375"},
    {"a subnormal humidity has the lowest dew point", ENGINE_RELATION1(F_AH2DP), kSubnormal, 0, 1,
     "=-273.149993896484375"},
    {"1e308 overflows the enthalpy", ENGINE_RELATION2(F_DBAH2EN), 20.0, 1e308, -1, "=0"},
    {"1e308 degC stays finite", ENGINE_RELATION2(F_DBAH2EN), 1e308, 0.01, 1, "2.44410e307"},
    {"below absolute zero goes through the formula", ENGINE_RELATION2(F_DBAH2EN), -300.0, 0.01, 1, "-67.3480"},
    {"infinite temperature is inf / inf", ENGINE_RELATION2(F_ENDB2AH), 10.0, kInf, -1, "=0"},
    {"1e308 kcal/kg stays finite", ENGINE_RELATION2(F_ENDB2AH), 1e308, 20.0, 1, "1.64929e305"},
    {"infinite humidity is inf / inf", ENGINE_RELATION2(F_ENAH2DB), 10.0, kInf, -1, "=0"},
    {"1e308 overflows the volume", ENGINE_RELATION2(F_DBAH2SV), 20.0, 1e308, -1, "=0"},
    {"below absolute zero gives a negative volume", ENGINE_RELATION2(F_DBAH2SV), -300.0, 0.01, 1, "-0.0772855"},
    {"1e308 overflows SV * PTotal", ENGINE_RELATION2(F_SVAH2DB), 1e308, 0.01, -1, "=0"},
    {"infinite humidity leaves -T0", ENGINE_RELATION2(F_SVAH2DB), 0.85, kInf, 1, "=-273.149993896484375"},
    {"-inf humidity leaves -T0", ENGINE_RELATION2(F_SVAH2DB), 0.85, -kInf, 1, "=-273.149993896484375"},
    {"negative humidity goes through the formula", ENGINE_RELATION2(F_SVAH2DB), 0.85, -1.0, 1, "-766.822"},
    {"+inf target: every trial overshoots", ENGINE_RELATION2(F_DBSV2AH), kInf, 0.85, 1, "-2.5e-6"},
    {"-inf target: never overshoots, step budget runs out", ENGINE_RELATION2(F_DBSV2AH), -kInf, 0.85, -1, "=0"},
    {"target below absolute zero is never reached", ENGINE_RELATION2(F_DBSV2AH), -300.0, 0.85, -1, "=0"},
    {"infinite volume: the volume relation fails", ENGINE_RELATION2(F_DBSV2AH), 20.0, kInf, -1, "=0"},
    {"a humidity above 10000 gives 100 without a search", ENGINE_RELATION2(F_DBAH2WB), 20.0, 20000.0, 1, "=100"},
    {"an infinite humidity gives 100 without a search", ENGINE_RELATION2(F_DBAH2WB), 20.0, kInf, 1, "=100"},
    {"a non-number humidity", ENGINE_RELATION2(F_DBAH2WB), 20.0, kNaN, -1, "=0"},
    {"1e308 overflows", ENGINE_RELATION2(F_WBAH2DB), 15.0, 1e308, -1, "=0"},
    {"the dry-bulb search reaches its step limit", ENGINE_RELATION2(F_SVEN2DB), 1e308, 10.0, -1, "=0"},
    {"every inner search returns its start: the outer one reaches its step limit", ENGINE_RELATION2(F_DBWB2AH),
     -kInf, 15.0, -1, "=0"},
};

// The engines here keep their default mode, so these figures hold only for that mode.
TEST(HostileInput, ParticularInputsGiveTheStatedResults)
{
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(std::string(e.relation.name) + ": " + e.what);
        HygrelClass engine;
        // Starting from the sentinel makes the "=0" rows prove that a 0 was actually written.
        double out = kSentinel;
        EXPECT_EQ(e.relation(engine, e.a, e.b, out), e.code);
        // A leading '=' marks an exact expectation. For example "=100" parses to 100.0 and must
        // equal out exactly.
        if (e.output[0] == '=') {
            // strtod reads "-273.149993896484375" as the exact double, so the comparison is exact
            // and leaves no tolerance.
            EXPECT_EQ(out, std::strtod(e.output + 1, nullptr));
        } else {
            // Any other text is a figure, and matchesFigure decides whether out agrees with it.
            EXPECT_PRED_FORMAT2(matchesFigure, out, e.output);
        }
    }
}

} // namespace
