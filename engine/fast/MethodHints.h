// The hints each method's stepping search asks for, one call per search.
// Each returns a DeferredHints: worked out only when the skipping walk asks,
// never by the literal walk. Where each proof lives: see README.md.
#pragma once

#include "HygrelClass.h"
#include "fast/Hints.h"

namespace vapcore::fast {

// F_AH2DP: the saturation humidity against humidity ah (kg/kg') over the
// dew point (degC). SaturationHints.cpp.
SearchHints dewPointSearchHints(const HygrelClass& e, double ah);

// F_DBSV2AH: the volume relation's dry bulb against dry bulb db (degC) over
// the humidity, at volume sv (m3/kg). EnthalpyVolumeHints.cpp.
SearchHints humidityAtVolumeSearchHints(const HygrelClass& e, double sv, double db);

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

// The dry-bulb solvers at relative humidity rh (%): against humidity ah
// (kg/kg', F_RHAH2DB), enthalpy en (the unit of Mode, F_RHEN2DB), volume
// sv (m3/kg, F_RHSV2DB), and the volume at enthalpy en against sv
// (F_SVEN2DB), in DryBulbHints.cpp; against wet bulb wb (degC, F_RHWB2DB)
// in DryBulbAtWetBulbHints.cpp.
SearchHints dryBulbAtHumiditySearchHints(const HygrelClass& e, double rh, double ah);
SearchHints dryBulbAtEnthalpySearchHints(const HygrelClass& e, double rh, double en);
SearchHints dryBulbAtVolumeSearchHints(const HygrelClass& e, double rh, double sv);
SearchHints dryBulbAtVolumeAndEnthalpySearchHints(const HygrelClass& e, double en, double sv);
SearchHints dryBulbAtWetBulbSearchHints(HygrelClass& e, double rh, double wb);

inline auto dewPointHints(const HygrelClass& e, double ah)
{
    return deferredHints([&e, ah] { return dewPointSearchHints(e, ah); });
}

inline auto humidityAtVolumeHints(const HygrelClass& e, double sv, double db)
{
    return deferredHints([&e, sv, db] { return humidityAtVolumeSearchHints(e, sv, db); });
}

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

inline auto dryBulbAtHumidityHints(const HygrelClass& e, double rh, double ah)
{
    return deferredHints([&e, rh, ah] { return dryBulbAtHumiditySearchHints(e, rh, ah); });
}

inline auto dryBulbAtEnthalpyHints(const HygrelClass& e, double rh, double en)
{
    return deferredHints([&e, rh, en] { return dryBulbAtEnthalpySearchHints(e, rh, en); });
}

inline auto dryBulbAtVolumeHints(const HygrelClass& e, double rh, double sv)
{
    return deferredHints([&e, rh, sv] { return dryBulbAtVolumeSearchHints(e, rh, sv); });
}

inline auto dryBulbAtVolumeAndEnthalpyHints(const HygrelClass& e, double en, double sv)
{
    return deferredHints([&e, en, sv] { return dryBulbAtVolumeAndEnthalpySearchHints(e, en, sv); });
}

inline auto dryBulbAtWetBulbHints(HygrelClass& e, double rh, double wb)
{
    return deferredHints([&e, rh, wb] { return dryBulbAtWetBulbSearchHints(e, rh, wb); });
}

} // namespace vapcore::fast
