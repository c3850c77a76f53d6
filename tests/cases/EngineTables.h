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

// The 24 relations in export order, the order of ordinary::kRelations, from
// the engine's method table.
inline const Relation kRelations[] = {
#define VAPCORE_RELATION1(method, input, result, flat, ordinal, limits) ENGINE_RELATION1(method),
#define VAPCORE_RELATION2(method, input1, input2, result, flat, ordinal, limits) ENGINE_RELATION2(method),
#define VAPCORE_CLASS_RELATION2(method, input1, input2, result, limits) ENGINE_RELATION2(method),
#include "VapcoreMethods.def"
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

// The fifteen methods in export order, from the engine's method table.
inline const CompleteMethod kCompleteMethods[] = {
#define VAPCORE_STATE(method, given1, given2) ENGINE_STATE_METHOD(method, given1, given2),
#define VAPCORE_STATE_REFUSED(method, given1, given2) ENGINE_STATE_METHOD(method, given1, given2),
#include "VapcoreMethods.def"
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
