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

// In export order.
inline const Flat kFlatFunctions[] = {
    FLAT_FUNCTION1(V_DB2PWS),  FLAT_FUNCTION1(V_PW2AH),   FLAT_FUNCTION2(V_ENDB2AH), FLAT_FUNCTION2(V_DBWB2AH),
    FLAT_FUNCTION2(V_DBSV2AH), FLAT_FUNCTION2(V_SVWB2AH), FLAT_FUNCTION2(V_DBRH2AH), FLAT_FUNCTION2(V_DBAH2EN),
    FLAT_FUNCTION2(V_DBAH2WB), FLAT_FUNCTION2(V_DBAH2SV), FLAT_FUNCTION2(V_WBAH2DB), FLAT_FUNCTION2(V_SVAH2DB),
    FLAT_FUNCTION2(V_ENAH2DB), FLAT_FUNCTION2(V_RHAH2DB), FLAT_FUNCTION2(V_RHEN2DB), FLAT_FUNCTION2(V_RHWB2DB),
    FLAT_FUNCTION2(V_RHSV2DB), FLAT_FUNCTION2(V_SVEN2DB), FLAT_FUNCTION2(V_DBAH2RH), FLAT_FUNCTION2(V_DBAH2RV),
    FLAT_FUNCTION1(V_AH2DP),
};

} // namespace flat_cases
