// Fuzz target of the engine: any two doubles into any F_ or C_ method, in
// either unit mode. Every call must come back with 1 or -1, leave the unit
// mode as it was, give a finite result on success and leave the output its
// failure rule states on failure. A call that does not come back in time is
// caught by libFuzzer's per-input limit.
//
// Input: byte 0 picks the method, bit 0 of byte 1 the unit mode, then two
// doubles in the machine's byte order (missing bytes count as zero).
#include "HygrelClass.h"
#include "OrdinaryInputs.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

using Unary = int (HygrelClass::*)(double&, double&);
using Binary = int (HygrelClass::*)(double&, double&, double&);
using StateMethod = int (HygrelClass::*)(double&, double&, double&, double&, double&, double&, double&);

using ordinary::OnFailure;

// The relations in export order; what each leaves in its output on failure
// comes from the table every engine test reads.
struct Relation {
    const char* name;
    Unary unary;
    Binary binary;
};

#define UNARY(m) Relation{#m, &HygrelClass::m, nullptr}
#define BINARY(m) Relation{#m, nullptr, &HygrelClass::m}

const Relation kRelations[] = {
    UNARY(F_DB2PWS),   BINARY(F_PAPW2AH), UNARY(F_PW2AH),    BINARY(F_PAAH2PW), BINARY(F_ENDB2AH),
    BINARY(F_DBWB2AH), BINARY(F_DBSV2AH), BINARY(F_SVWB2AH), BINARY(F_DBRH2AH), BINARY(F_DBAH2EN),
    BINARY(F_DBAH2WB), BINARY(F_DBAH2SV), BINARY(F_WBAH2DB), BINARY(F_SVAH2DB), BINARY(F_ENAH2DB),
    BINARY(F_RHAH2DB), BINARY(F_RHEN2DB), BINARY(F_RHWB2DB), BINARY(F_RHSV2DB), BINARY(F_SVEN2DB),
    BINARY(F_DBAH2RH), BINARY(F_DBWB2RH), BINARY(F_DBAH2RV), UNARY(F_AH2DP),
};

// The state vector's places: DB, RH, AH, EN, SV, WB, DP.
struct CompleteState {
    StateMethod method;
    int first;
    int second;
};

const CompleteState kStates[] = {
    {&HygrelClass::C_DBRH, 0, 1}, {&HygrelClass::C_DBAH, 0, 2}, {&HygrelClass::C_DBEN, 0, 3},
    {&HygrelClass::C_DBWB, 0, 5}, {&HygrelClass::C_DBSV, 0, 4}, {&HygrelClass::C_RHAH, 1, 2},
    {&HygrelClass::C_RHEN, 1, 3}, {&HygrelClass::C_RHWB, 1, 5}, {&HygrelClass::C_RHSV, 1, 4},
    {&HygrelClass::C_AHEN, 2, 3}, {&HygrelClass::C_AHWB, 2, 5}, {&HygrelClass::C_AHSV, 2, 4},
    {&HygrelClass::C_ENWB, 3, 5}, {&HygrelClass::C_ENSV, 3, 4}, {&HygrelClass::C_WBSV, 5, 4},
};

constexpr std::size_t kRelationCount = sizeof kRelations / sizeof kRelations[0];
constexpr std::size_t kMethodCount = kRelationCount + sizeof kStates / sizeof kStates[0];
constexpr double kSentinel = 123.0;

void callRelation(HygrelClass& engine, const Relation& r, double a, double b)
{
    double first = a;
    double second = b;
    double out = kSentinel;
    const int code = r.unary ? (engine.*r.unary)(first, out) : (engine.*r.binary)(first, second, out);
    Check(code == 1 || code == -1);
    if (code == 1) {
        Check(std::isfinite(out));
        return;
    }
    const ordinary::Relation* rule = ordinary::find(r.name);
    Check(rule != nullptr);
    switch (rule->onFailure) {
    case OnFailure::Zero:
        Check(out == 0.0);
        break;
    case OnFailure::Untouched:
        Check(out == kSentinel);
        break;
    case OnFailure::Guarded:
        Check(out == kSentinel || out == 0.0);
        break;
    case OnFailure::Trial:
        Check(out == 0.0 || std::isfinite(out));
        break;
    }
}

void callCompleteState(HygrelClass& engine, const CompleteState& c, double a, double b)
{
    double s[7] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    s[c.first] = a;
    s[c.second] = b;
    const int code = (engine.*c.method)(s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
    Check(code == 1 || code == -1);
    if (code == 1) {
        for (double v : s)
            Check(std::isfinite(v));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t bytes[2 + 2 * sizeof(double)] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    double a = 0.0;
    double b = 0.0;
    std::memcpy(&a, bytes + 2, sizeof a);
    std::memcpy(&b, bytes + 2 + sizeof a, sizeof b);
    const std::size_t method = bytes[0] % kMethodCount;
    const std::int32_t mode = bytes[1] & 1;

    HygrelClass engine;
    engine.Mode = mode;
    if (method < kRelationCount)
        callRelation(engine, kRelations[method], a, b);
    else
        callCompleteState(engine, kStates[method - kRelationCount], a, b);
    Check(engine.Mode == mode);
    return 0;
}
