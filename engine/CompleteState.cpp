// The complete state from two given properties: one fixed chain of
// relations per pair. A chain stops at its first failing step; the outputs
// of earlier steps keep their values and later outputs are not touched.
//
// Each chain is written below as it runs; the public methods around them
// (one per pair of the method table) open the call, count it and guard it
// alike.
#include "EngineInternal.h"

using vapcore::FaultGuard;

namespace {
namespace chains {

// The seven places of the state vector, as the caller passed them.
struct StateVector {
    double& DB;
    double& RH;
    double& AH;
    double& EN;
    double& SV;
    double& WB;
    double& DP;
};

// Each step is a relation call that must succeed for the chain to go on.
#define VAPCORE_STEP(call) \
    do {                   \
        if ((call) < 0)    \
            return -1;     \
    } while (0)

int C_DBRH(HygrelClass& e, FaultGuard&, StateVector s)
{
    VAPCORE_STEP(e.F_DBRH2AH(s.DB, s.RH, s.AH));
    VAPCORE_STEP(e.F_DBAH2EN(s.DB, s.AH, s.EN));
    VAPCORE_STEP(e.F_DBAH2SV(s.DB, s.AH, s.SV));
    VAPCORE_STEP(e.F_DBAH2WB(s.DB, s.AH, s.WB));
    VAPCORE_STEP(e.F_AH2DP(s.AH, s.DP));
    return 1;
}

int C_DBAH(HygrelClass& e, FaultGuard&, StateVector s)
{
    VAPCORE_STEP(e.F_DBAH2EN(s.DB, s.AH, s.EN));
    VAPCORE_STEP(e.F_DBAH2RH(s.DB, s.AH, s.RH));
    VAPCORE_STEP(e.F_DBAH2SV(s.DB, s.AH, s.SV));
    VAPCORE_STEP(e.F_DBAH2WB(s.DB, s.AH, s.WB));
    VAPCORE_STEP(e.F_AH2DP(s.AH, s.DP));
    return 1;
}

// Refuses, before writing anything, a pair whose humidity would come out
// below -TolCoarse, the lowest value the humidity searches can return.
int C_DBEN(HygrelClass& e, FaultGuard& guard, StateVector s)
{
    double lowestHumidity = -e.TolCoarse;
    double dbMax = 0.0;
    if (e.F_ENAH2DB(s.EN, lowestHumidity, dbMax) < 0 || guard.greater(s.DB, dbMax) || guard.faulted())
        return -1;
    VAPCORE_STEP(e.F_ENDB2AH(s.EN, s.DB, s.AH));
    VAPCORE_STEP(e.F_DBAH2RH(s.DB, s.AH, s.RH));
    VAPCORE_STEP(e.F_DBAH2SV(s.DB, s.AH, s.SV));
    VAPCORE_STEP(e.F_DBAH2WB(s.DB, s.AH, s.WB));
    VAPCORE_STEP(e.F_AH2DP(s.AH, s.DP));
    return 1;
}

int C_DBWB(HygrelClass& e, FaultGuard&, StateVector s)
{
    VAPCORE_STEP(e.F_DBWB2AH(s.DB, s.WB, s.AH));
    VAPCORE_STEP(e.F_DBAH2EN(s.DB, s.AH, s.EN));
    VAPCORE_STEP(e.F_DBAH2RH(s.DB, s.AH, s.RH));
    VAPCORE_STEP(e.F_DBAH2SV(s.DB, s.AH, s.SV));
    VAPCORE_STEP(e.F_AH2DP(s.AH, s.DP));
    return 1;
}

int C_DBSV(HygrelClass& e, FaultGuard&, StateVector s)
{
    VAPCORE_STEP(e.F_DBSV2AH(s.DB, s.SV, s.AH));
    VAPCORE_STEP(e.F_DBAH2EN(s.DB, s.AH, s.EN));
    VAPCORE_STEP(e.F_DBAH2RH(s.DB, s.AH, s.RH));
    VAPCORE_STEP(e.F_DBAH2WB(s.DB, s.AH, s.WB));
    VAPCORE_STEP(e.F_AH2DP(s.AH, s.DP));
    return 1;
}

int C_RHAH(HygrelClass& e, FaultGuard&, StateVector s)
{
    VAPCORE_STEP(e.F_RHAH2DB(s.RH, s.AH, s.DB));
    VAPCORE_STEP(e.F_DBAH2EN(s.DB, s.AH, s.EN));
    VAPCORE_STEP(e.F_DBAH2SV(s.DB, s.AH, s.SV));
    VAPCORE_STEP(e.F_DBAH2WB(s.DB, s.AH, s.WB));
    VAPCORE_STEP(e.F_AH2DP(s.AH, s.DP));
    return 1;
}

int C_RHEN(HygrelClass& e, FaultGuard&, StateVector s)
{
    VAPCORE_STEP(e.F_RHEN2DB(s.RH, s.EN, s.DB));
    VAPCORE_STEP(e.F_DBRH2AH(s.DB, s.RH, s.AH));
    VAPCORE_STEP(e.F_DBAH2SV(s.DB, s.AH, s.SV));
    VAPCORE_STEP(e.F_DBAH2WB(s.DB, s.AH, s.WB));
    VAPCORE_STEP(e.F_AH2DP(s.AH, s.DP));
    return 1;
}

int C_RHWB(HygrelClass& e, FaultGuard&, StateVector s)
{
    VAPCORE_STEP(e.F_RHWB2DB(s.RH, s.WB, s.DB));
    VAPCORE_STEP(e.F_DBRH2AH(s.DB, s.RH, s.AH));
    VAPCORE_STEP(e.F_DBAH2EN(s.DB, s.AH, s.EN));
    VAPCORE_STEP(e.F_DBAH2SV(s.DB, s.AH, s.SV));
    VAPCORE_STEP(e.F_AH2DP(s.AH, s.DP));
    return 1;
}

int C_RHSV(HygrelClass& e, FaultGuard&, StateVector s)
{
    VAPCORE_STEP(e.F_RHSV2DB(s.RH, s.SV, s.DB));
    VAPCORE_STEP(e.F_DBRH2AH(s.DB, s.RH, s.AH));
    VAPCORE_STEP(e.F_DBAH2EN(s.DB, s.AH, s.EN));
    VAPCORE_STEP(e.F_DBAH2WB(s.DB, s.AH, s.WB));
    VAPCORE_STEP(e.F_AH2DP(s.AH, s.DP));
    return 1;
}

int C_AHEN(HygrelClass& e, FaultGuard&, StateVector s)
{
    VAPCORE_STEP(e.F_ENAH2DB(s.EN, s.AH, s.DB));
    VAPCORE_STEP(e.F_DBAH2RH(s.DB, s.AH, s.RH));
    VAPCORE_STEP(e.F_DBAH2WB(s.DB, s.AH, s.WB));
    VAPCORE_STEP(e.F_DBAH2SV(s.DB, s.AH, s.SV));
    VAPCORE_STEP(e.F_AH2DP(s.AH, s.DP));
    return 1;
}

int C_AHWB(HygrelClass& e, FaultGuard&, StateVector s)
{
    VAPCORE_STEP(e.F_WBAH2DB(s.WB, s.AH, s.DB));
    VAPCORE_STEP(e.F_DBAH2RH(s.DB, s.AH, s.RH));
    VAPCORE_STEP(e.F_DBAH2EN(s.DB, s.AH, s.EN));
    VAPCORE_STEP(e.F_DBAH2SV(s.DB, s.AH, s.SV));
    VAPCORE_STEP(e.F_AH2DP(s.AH, s.DP));
    return 1;
}

int C_AHSV(HygrelClass& e, FaultGuard&, StateVector s)
{
    VAPCORE_STEP(e.F_SVAH2DB(s.SV, s.AH, s.DB));
    VAPCORE_STEP(e.F_DBAH2RH(s.DB, s.AH, s.RH));
    VAPCORE_STEP(e.F_DBAH2EN(s.DB, s.AH, s.EN));
    VAPCORE_STEP(e.F_DBAH2WB(s.DB, s.AH, s.WB));
    VAPCORE_STEP(e.F_AH2DP(s.AH, s.DP));
    return 1;
}

int C_ENSV(HygrelClass& e, FaultGuard&, StateVector s)
{
    VAPCORE_STEP(e.F_SVEN2DB(s.SV, s.EN, s.DB));
    VAPCORE_STEP(e.F_DBSV2AH(s.DB, s.SV, s.AH));
    VAPCORE_STEP(e.F_DBAH2RH(s.DB, s.AH, s.RH));
    VAPCORE_STEP(e.F_DBAH2WB(s.DB, s.AH, s.WB));
    VAPCORE_STEP(e.F_AH2DP(s.AH, s.DP));
    return 1;
}

int C_WBSV(HygrelClass& e, FaultGuard&, StateVector s)
{
    VAPCORE_STEP(e.F_SVWB2AH(s.SV, s.WB, s.AH));
    VAPCORE_STEP(e.F_SVAH2DB(s.SV, s.AH, s.DB));
    VAPCORE_STEP(e.F_DBAH2RH(s.DB, s.AH, s.RH));
    VAPCORE_STEP(e.F_DBAH2EN(s.DB, s.AH, s.EN));
    VAPCORE_STEP(e.F_AH2DP(s.AH, s.DP));
    return 1;
}

#undef VAPCORE_STEP

} // namespace chains
} // namespace

// An infinite given value is refused before anything is written: some
// chains would otherwise carry it through to a "complete" state (a wet bulb
// of -inf gave success with WB = -inf). A NaN still runs the chain, which
// fails at its first step as before.
#define VAPCORE_STATE(method, given1, given2)                                                                   \
    int HygrelClass::method(double& DB, double& RH, double& AH, double& EN, double& SV, double& WB, double& DP) \
    {                                                                                                        \
        VAPCORE_COUNT(method);                                                                               \
        if (std::isinf(given1) || std::isinf(given2))                                                \
            return -1;                                                                                       \
        FaultGuard guard;                                                                                    \
        return chains::method(*this, guard, chains::StateVector{DB, RH, AH, EN, SV, WB, DP});                \
    }
#include "VapcoreMethods.def"

// Enthalpy and wet bulb do not fix a state: refused, nothing written.
int HygrelClass::C_ENWB(double&, double&, double&, double&, double&, double&, double&)
{
    VAPCORE_COUNT(C_ENWB);
    return -1;
}
