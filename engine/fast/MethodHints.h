// The hints each method's stepping search asks for, one call per search.
// Each returns a DeferredHints: worked out only when the skipping walk asks,
// never by the literal walk. Where each proof lives: see README.md.
#pragma once

#include "HygrelClass.h"
#include "fast/Hints.h"

namespace vapcore::fast {

// F_DBAH2WB: the wet-bulb relation's dry bulb against db (degC) over the wet
// bulb, at humidity ah (kg/kg'). WetBulbHints.cpp.
SearchHints wetBulbSearchHints(const HygrelClass& e, double ah, double db);

// F_DBWB2AH: the wet bulb found at dry bulb db (degC) against wet bulb wb
// (degC) over the humidity; the bounds of that wet bulb at humidity x
// (kg/kg') without its search. HumidityAtWetBulbHints.cpp.
SearchHints humidityAtDryBulbSearchHints(HygrelClass& e, double db, double wb);
bool wetBulbFoundAtDryBulb(HygrelClass& e, double db, double x, double wb, double& low, double& high);

// F_SVWB2AH: the same at volume sv (m3/kg). HumidityAtWetBulbHints.cpp.
SearchHints humidityAtVolumeWetBulbSearchHints(HygrelClass& e, double sv, double wb);
bool wetBulbFoundAtVolume(HygrelClass& e, double sv, double x, double wb, double& low, double& high);

// The dry-bulb solver at relative humidity rh (%) against wet bulb wb (degC,
// F_RHWB2DB). DryBulbAtWetBulbHints.cpp.
SearchHints dryBulbAtWetBulbSearchHints(HygrelClass& e, double rh, double wb);

// The cheap hints are inlined into their searches, from headers their
// methods include: DewPointHints.h (F_AH2DP), DryBulbHints.h (F_RHAH2DB,
// F_RHEN2DB, F_RHSV2DB, F_SVEN2DB) and EnthalpyVolumeHints.h (F_DBSV2AH).

inline auto wetBulbHints(const HygrelClass& e, double ah, double db)
{
    return deferredHints([&e, ah, db] { return wetBulbSearchHints(e, ah, db); });
}

inline auto humidityAtDryBulbHints(HygrelClass& e, double db, double wb)
{
    return deferredHints([&e, db, wb] { return humidityAtDryBulbSearchHints(e, db, wb); },
                         [&e, db, wb](double x, double& low, double& high) {
                             return wetBulbFoundAtDryBulb(e, db, x, wb, low, high);
                         });
}

inline auto humidityAtVolumeWetBulbHints(HygrelClass& e, double sv, double wb)
{
    return deferredHints([&e, sv, wb] { return humidityAtVolumeWetBulbSearchHints(e, sv, wb); },
                         [&e, sv, wb](double x, double& low, double& high) {
                             return wetBulbFoundAtVolume(e, sv, x, wb, low, high);
                         });
}

inline auto dryBulbAtWetBulbHints(HygrelClass& e, double rh, double wb)
{
    return deferredHints([&e, rh, wb] { return dryBulbAtWetBulbSearchHints(e, rh, wb); });
}

} // namespace vapcore::fast
