// The engine class's own methods for the JavaScript package: every F_
// relation and C_ complete state of HygrelClass, called by its index in the
// order the class declares them, in either unit mode, with the result code and the
// outputs exactly as the class leaves them. The flat interface (vapcore.h)
// covers unit mode 0 alone and refuses values the class takes; programs that
// must reproduce the class's own figures (the differential case set, the
// Windows DLL's callers) call these.
#include "HygrelClass.h"
#include "vapcore.h"

#define VAPCORE_JS_EXPORT extern "C" __attribute__((used, visibility("default")))

namespace {

using UnaryRelation = int (HygrelClass::*)(double&, double&);
using BinaryRelation = int (HygrelClass::*)(double&, double&, double&);
using CompleteState = int (HygrelClass::*)(double&, double&, double&, double&, double&, double&, double&);

struct ClassMethod {
    const char* name;
    UnaryRelation unary;
    BinaryRelation binary;
    CompleteState state;
    int given1; // state-vector index of a complete state's given properties
    int given2;
};

// Every relation and complete state, in the order the class declares them:
// ClassMethods.inc, which scripts/build-npm.sh writes from HygrelClass.h.
const ClassMethod kMethods[] = {
#define CLASS_RELATION1(method) {#method, &HygrelClass::method, nullptr, nullptr, 0, 0},
#define CLASS_RELATION2(method) {#method, nullptr, &HygrelClass::method, nullptr, 0, 0},
#define CLASS_STATE(method, given1, given2) \
    {#method, nullptr, nullptr, &HygrelClass::method, VAPCORE_##given1, VAPCORE_##given2},
#include "ClassMethods.inc"
};

constexpr int kMethodCount = static_cast<int>(sizeof kMethods / sizeof kMethods[0]);

const ClassMethod* methodAt(int index)
{
    return index >= 0 && index < kMethodCount ? &kMethods[index] : nullptr;
}

} // namespace

// How many methods there are; they are numbered from 0.
VAPCORE_JS_EXPORT int vapcore_js_method_count()
{
    return kMethodCount;
}

// The method's name ("F_DBRH2AH", "C_DBRH"), or null for an index out of range.
VAPCORE_JS_EXPORT const char* vapcore_js_method_name(int index)
{
    const ClassMethod* m = methodAt(index);
    return m != nullptr ? m->name : nullptr;
}

// How many values the method writes: 1 for a relation, 7 for a complete
// state (the state vector DB, RH, AH, EN, SV, WB, DP); 0 for a bad index.
VAPCORE_JS_EXPORT int vapcore_js_method_outputs(int index)
{
    const ClassMethod* m = methodAt(index);
    if (m == nullptr)
        return 0;
    return m->state != nullptr ? 7 : 1;
}

// Calls the method on a new engine at 760 mmHg whose Mode is `mode` (1: hPa
// and kJ/kg at the interface; any other value: mmHg and kcal/kg). A relation
// takes a (and b when it has two inputs) and writes its result to
// outputs[0]; a complete state starts from the state vector holding 0 but
// for its two given values a and b, in the order of its name, and writes
// all seven to outputs[0..6]. Returns the method's result code (1 or -1),
// or VAPCORE_BAD_PAIR for a bad index or a null outputs, writing nothing.
VAPCORE_JS_EXPORT int vapcore_js_method(int index, int mode, double a, double b, double* outputs)
{
    const ClassMethod* m = methodAt(index);
    if (m == nullptr || outputs == nullptr)
        return VAPCORE_BAD_PAIR;
    HygrelClass engine;
    engine.Mode = mode;
    if (m->state != nullptr) {
        double s[7] = {};
        s[m->given1] = a;
        s[m->given2] = b;
        const int code = (engine.*(m->state))(s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
        for (int i = 0; i < 7; ++i)
            outputs[i] = s[i];
        return code;
    }
    double first = a;
    double second = b;
    double result = 0.0;
    const int code = m->binary != nullptr ? (engine.*(m->binary))(first, second, result)
                                          : (engine.*(m->unary))(first, result);
    outputs[0] = result;
    return code;
}
