// Runs a Call on one configuration of the engine. This file is compiled once
// per configuration, against that configuration's copy of the engine, whose
// class it knows as HygrelClass; DIFFERENTIAL_RUN names the function it
// defines. With DIFFERENTIAL_FLAT_FROM_METHODS the flat functions are formed
// here from the relations on an engine object of this file, exactly as the
// library forms them: the copy has no flat functions of its own.
#include "EngineAdapter.h"

#include "HygrelClass.h"
#ifndef DIFFERENTIAL_FLAT_FROM_METHODS
#include "vapcore.h"
#endif

#include <cfenv>

#ifndef DIFFERENTIAL_RUN
#error "DIFFERENTIAL_RUN names the function this compilation defines"
#endif

namespace differential {
namespace {

using Relation1 = int (HygrelClass::*)(double&, double&);
using Relation2 = int (HygrelClass::*)(double&, double&, double&);
using StateMethod = int (HygrelClass::*)(double&, double&, double&, double&, double&, double&, double&);
using Flat1 = double (*)(double);
using Flat2 = double (*)(double, double);

#ifdef DIFFERENTIAL_FLAT_FROM_METHODS
// Built before main and never changed, like the library's shared engine.
HygrelClass sharedEngine;

template <Relation1 relation>
double flatOver1(double a)
{
    double r = 0.0;
    return ((sharedEngine.*relation)(a, r) < 0) ? 0.0 : r;
}

template <Relation2 relation>
double flatOver2(double a, double b)
{
    double r = 0.0;
    return ((sharedEngine.*relation)(a, b, r) < 0) ? 0.0 : r;
}
#define FLAT1_OF(name, relation) &flatOver1<&HygrelClass::relation>
#define FLAT2_OF(name, relation) &flatOver2<&HygrelClass::relation>
#else
#define FLAT1_OF(name, relation) &::name
#define FLAT2_OF(name, relation) &::name
#endif

struct Entry {
    Relation1 relation1 = nullptr;
    Relation2 relation2 = nullptr;
    StateMethod state = nullptr;
    Flat1 flat1 = nullptr;
    Flat2 flat2 = nullptr;
};

Entry relation1(Relation1 m) { Entry e; e.relation1 = m; return e; }
Entry relation2(Relation2 m) { Entry e; e.relation2 = m; return e; }
Entry state(StateMethod m) { Entry e; e.state = m; return e; }
Entry flat1(Flat1 f) { Entry e; e.flat1 = f; return e; }
Entry flat2(Flat2 f) { Entry e; e.flat2 = f; return e; }

// Every method of the class, then every flat function (the catalogue's order).
const Entry kEntries[] = {
#define VAPCORE_RELATION1(method, input, result, flat, ordinal, limits) relation1(&HygrelClass::method),
#define VAPCORE_RELATION2(method, input1, input2, result, flat, ordinal, limits) relation2(&HygrelClass::method),
#define VAPCORE_CLASS_RELATION2(method, input1, input2, result, limits) relation2(&HygrelClass::method),
#define VAPCORE_STATE(method, given1, given2) state(&HygrelClass::method),
#define VAPCORE_STATE_REFUSED(method, given1, given2) state(&HygrelClass::method),
#include "VapcoreMethods.def"
#define VAPCORE_RELATION1(method, input, result, flat, ordinal, limits) flat1(FLAT1_OF(flat, method)),
#define VAPCORE_RELATION2(method, input1, input2, result, flat, ordinal, limits) flat2(FLAT2_OF(flat, method)),
#include "VapcoreMethods.def"
};

constexpr int kEntryCount = static_cast<int>(sizeof kEntries / sizeof kEntries[0]);

// Sets exactly the caller's flags of the call (the preset) before it.
void presetFlags(int flags)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    if (flags != 0)
        std::feraiseexcept(flags);
}

int takeFlags()
{
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    return flags;
}

} // namespace

Outcome DIFFERENTIAL_RUN(const Call& call)
{
    Outcome o;
    for (int i = 0; i < kValueCount; ++i)
        o.values[i] = call.values[i];
    if (call.method < 0 || call.method >= kEntryCount) {
        o.code = -2;
        return o;
    }
    const Entry& e = kEntries[call.method];
    double* v = o.values;
    if (e.flat1 || e.flat2) {
        presetFlags(call.presetFlags);
        v[2] = e.flat1 ? e.flat1(v[0]) : e.flat2(v[0], v[1]);
        o.flagsAfter = takeFlags();
        return o;
    }
    HygrelClass engine = call.defaultConstructed ? HygrelClass() : HygrelClass(call.pressure);
    engine.Mode = call.mode;
    presetFlags(call.presetFlags);
    if (e.relation1)
        o.code = (engine.*e.relation1)(v[0], v[2]);
    else if (e.relation2)
        o.code = (engine.*e.relation2)(v[0], v[1], v[2]);
    else
        o.code = (engine.*e.state)(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    o.flagsAfter = takeFlags();
    o.modeAfter = engine.Mode;
    return o;
}

} // namespace differential
