// The 21 flat functions of the library as callable table entries, with the
// relation each stands for and its ordinary inputs (OrdinaryInputs.h).
#pragma once

#include "OrdinaryInputs.h"
#include "vapcore.h"

namespace flat_cases {

struct Flat {
    const char* name;
    double(VAPCORE_CALL* one)(double);
    double(VAPCORE_CALL* two)(double, double);

    double operator()(double a, double b) const { return one ? one(a) : two(a, b); }
    int inputs() const { return one ? 1 : 2; }
    // The relation it stands for, with its ordinary inputs.
    const ordinary::Relation& ordinary() const { return *ordinary::find(name); }
    double atOrdinaryInputs() const { return (*this)(ordinary().a, ordinary().b); }
};

#define FLAT_FUNCTION1(f) ::flat_cases::Flat{#f, &f, nullptr}
#define FLAT_FUNCTION2(f) ::flat_cases::Flat{#f, nullptr, &f}

// In export order, from the engine's method table.
inline const Flat kFlatFunctions[] = {
#define VAPCORE_RELATION1(method, input, result, flat, ordinal, limits) FLAT_FUNCTION1(flat),
#define VAPCORE_RELATION2(method, input1, input2, result, flat, ordinal, limits) FLAT_FUNCTION2(flat),
#include "VapcoreMethods.def"
};

} // namespace flat_cases
