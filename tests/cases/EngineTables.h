// The engine's relations and complete-state methods as callable table
// entries, in export order, each with its ordinary inputs
// (OrdinaryInputs.h). Needs the engine's class, nothing of the test
// framework.
#pragma once

#include "OrdinaryInputs.h"

#include "HygrelClass.h"

#include <array>
#include <string_view>

namespace engine_cases {

// An output starts as this, so a method that must write 0 has to write it and
// one that must not touch it is caught when it does.
inline constexpr double kSentinel = 123.0;

// ---- Relations ----------------------------------------------------------------

using UnaryMethod = int (HygrelClass::*)(double&, double&);
using BinaryMethod = int (HygrelClass::*)(double&, double&, double&);

// One F_ relation with one or two inputs. The inputs are copied into locals
// before the call, so the method only ever sees distinct variables.
struct Relation {
    const char* name;
    UnaryMethod unary;
    BinaryMethod binary;

    bool takesTwo() const { return binary != nullptr; }

    int operator()(HygrelClass& engine, double a, double b, double& out) const
    {
        double first = a;
        double second = b;
        return takesTwo() ? (engine.*binary)(first, second, out) : (engine.*unary)(first, out);
    }

    // Its ordinary inputs and failure rule.
    const ordinary::Relation& ordinary() const { return *ordinary::find(name); }
};

#define ENGINE_RELATION1(m) ::engine_cases::Relation{#m, &HygrelClass::m, nullptr}
#define ENGINE_RELATION2(m) ::engine_cases::Relation{#m, nullptr, &HygrelClass::m}

// The 24 relations in export order, the order of ordinary::kRelations.
inline const Relation kRelations[] = {
    ENGINE_RELATION1(F_DB2PWS),  ENGINE_RELATION2(F_PAPW2AH), ENGINE_RELATION1(F_PW2AH),
    ENGINE_RELATION2(F_PAAH2PW), ENGINE_RELATION2(F_ENDB2AH), ENGINE_RELATION2(F_DBWB2AH),
    ENGINE_RELATION2(F_DBSV2AH), ENGINE_RELATION2(F_SVWB2AH), ENGINE_RELATION2(F_DBRH2AH),
    ENGINE_RELATION2(F_DBAH2EN), ENGINE_RELATION2(F_DBAH2WB), ENGINE_RELATION2(F_DBAH2SV),
    ENGINE_RELATION2(F_WBAH2DB), ENGINE_RELATION2(F_SVAH2DB), ENGINE_RELATION2(F_ENAH2DB),
    ENGINE_RELATION2(F_RHAH2DB), ENGINE_RELATION2(F_RHEN2DB), ENGINE_RELATION2(F_RHWB2DB),
    ENGINE_RELATION2(F_RHSV2DB), ENGINE_RELATION2(F_SVEN2DB), ENGINE_RELATION2(F_DBAH2RH),
    ENGINE_RELATION2(F_DBWB2RH), ENGINE_RELATION2(F_DBAH2RV), ENGINE_RELATION1(F_AH2DP),
};

// ---- The state vector and the complete-state methods -------------------------

enum Property : int { DB, RH, AH, EN, SV, WB, DP, PropertyCount };

inline constexpr const char* kPropertyNames[PropertyCount] = {"DB", "RH", "AH", "EN", "SV", "WB", "DP"};

using State = std::array<double, PropertyCount>;

using StateMethod = int (HygrelClass::*)(double&, double&, double&, double&, double&, double&, double&);

struct CompleteMethod {
    const char* name;
    StateMethod method;
    Property first;
    Property second;

    int operator()(HygrelClass& engine, State& s) const
    {
        return (engine.*method)(s[DB], s[RH], s[AH], s[EN], s[SV], s[WB], s[DP]);
    }

    bool gives(Property p) const { return p == first || p == second; }
    // The one pair without a chain: it always fails.
    bool alwaysFails() const { return method == &HygrelClass::C_ENWB; }
};

#define ENGINE_STATE_METHOD(m, a, b) \
    ::engine_cases::CompleteMethod{#m, &HygrelClass::m, ::engine_cases::a, ::engine_cases::b}

// The fifteen methods in export order.
inline const CompleteMethod kCompleteMethods[] = {
    ENGINE_STATE_METHOD(C_DBRH, DB, RH), ENGINE_STATE_METHOD(C_DBAH, DB, AH), ENGINE_STATE_METHOD(C_DBEN, DB, EN),
    ENGINE_STATE_METHOD(C_DBWB, DB, WB), ENGINE_STATE_METHOD(C_DBSV, DB, SV), ENGINE_STATE_METHOD(C_RHAH, RH, AH),
    ENGINE_STATE_METHOD(C_RHEN, RH, EN), ENGINE_STATE_METHOD(C_RHWB, RH, WB), ENGINE_STATE_METHOD(C_RHSV, RH, SV),
    ENGINE_STATE_METHOD(C_AHEN, AH, EN), ENGINE_STATE_METHOD(C_AHWB, AH, WB), ENGINE_STATE_METHOD(C_AHSV, AH, SV),
    ENGINE_STATE_METHOD(C_ENWB, EN, WB), ENGINE_STATE_METHOD(C_ENSV, EN, SV), ENGINE_STATE_METHOD(C_WBSV, WB, SV),
};

// A state vector holding `fill` everywhere except the two given values.
inline State givenPair(const CompleteMethod& m, double first, double second, double fill = kSentinel)
{
    State s;
    s.fill(fill);
    s[m.first] = first;
    s[m.second] = second;
    return s;
}

// The method's ordinary given values, from ordinary::kState.
inline State ordinaryGivenPair(const CompleteMethod& m)
{
    return givenPair(m, ordinary::kState[m.first], ordinary::kState[m.second]);
}

// The method of that name, or null.
inline const Relation* findRelation(std::string_view name)
{
    for (const Relation& r : kRelations) {
        if (name == r.name)
            return &r;
    }
    return nullptr;
}

inline const CompleteMethod* findCompleteMethod(std::string_view name)
{
    for (const CompleteMethod& m : kCompleteMethods) {
        if (name == m.name)
            return &m;
    }
    return nullptr;
}

} // namespace engine_cases
