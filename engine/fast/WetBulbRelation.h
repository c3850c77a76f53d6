// What the hints of the searches over a wet bulb know about the wet-bulb
// relation, DB = ((L - c WB)(Xs - AH) + (CpVapour Xs + CpAir) WB) /
// (CpVapour AH + CpAir), and about the wet-bulb search over it. Defined,
// with their proofs, in WetBulbHints.cpp.
#pragma once

#include "HygrelClass.h"

namespace vapcore::fast::wetbulb {

inline constexpr double kEpsilon = 0x1p-52;

// The wet-bulb search's start, degC.
inline constexpr double kWetBulbSearchStart = -270.0;

// The latent heat over ice, the larger of the two phases, kcal/kg.
double iceLatent(const HygrelClass& e);

// The wet bulb, degC, below 100 degC, at which the relation at humidity ah
// (kg/kg') gives dry bulb db (degC), from `start`; NaN when not settled.
double wetBulbCrossing(const HygrelClass& e, double ah, double db, double start);

// The rounding error of the relation's dry bulb at humidity ah: a fixed
// part and a part per unit of the saturation humidity at the trial.
struct WetBulbRounding {
    double fixed;
    double perHumidity;
};
WetBulbRounding wetBulbRounding(const HygrelClass& e, double ah);

// The rounding margin of the relation at 0 degC and humidity x against dry
// bulb db, and whether the relation over water at 0 degC lies above (below)
// db by `times` that margin.
double marginAtZero(const HygrelClass& e, double x, double db);
bool waterAtZeroAbove(HygrelClass& e, double x, double db, double times);
bool waterAtZeroBelow(HygrelClass& e, double x, double db, double times);

// An upper bound of the saturation humidity over ice at 0 degC, kg/kg'.
double iceHumidityAtZero(const HygrelClass& e);

// The highest dry bulb, degC, of the band of the relation's jump at 0 degC.
double jumpBandTop(const HygrelClass& e);

// The saturation humidity at wet bulb wb (degC) and the specific and latent
// heat of its phase, when wb lies between the search's start and `top`.
bool wetBulbTerms(const HygrelClass& e, double wb, double top, double& xs, double& c, double& latent);

// Bounds [low, high] of the wet bulb a wet-bulb search finds at dry bulb db
// (degC) and humidity x (kg/kg') without running it, near wet bulb `near`.
bool wetBulbFoundBounds(HygrelClass& e, double db, double x, double near, double& low, double& high);

// Where a wet-bulb search ends against a wet bulb wb, told from the relation
// at two wet bulbs next to wb instead of running the search (proved in
// HumidityAtWetBulbHints.cpp): every trial from `below` up overshooting means
// the search ends below wb; every trial up to `above` staying means it ends
// above wb. `margin` bounds the relation's rounding, degC, at humidities up to
// the highest one given and wet bulbs up to 10 K above wb (or 0 degC).
struct SearchEndTest {
    double wb;
    double below;
    double above;
    double margin;
};

// The test for wet bulb wb (degC) over humidities from -TolCoarse up to
// highestHumidity (kg/kg'); false when it cannot be worked out.
bool searchEndTest(const HygrelClass& e, double wb, double highestHumidity, SearchEndTest& test);

// Whether the relation at humidity x (kg/kg') and dry bulb db (degC) lies
// above db by 2 margins plus `slack` (degC) at every trial from `below` up,
// so that a wet-bulb search ends at or below wb for every humidity up to x
// at every dry bulb up to db (when the difference falls with the humidity
// and the dry bulb together); and whether it lies below by as much at every
// trial up to `above`, so that the search ends above wb from x and db on.
bool searchEndsAtOrBelow(HygrelClass& e, const SearchEndTest& test, double x, double db, double slack);
bool searchEndsAbove(HygrelClass& e, const SearchEndTest& test, double x, double db, double slack);

// The humidity, kg/kg', at which the relation at wet bulb wb (degC) gives
// dry bulb db (degC): the relation is linear over linear in the humidity.
// NaN when wb lies outside the search's range or below `top` no longer.
double humidityAtWetBulb(const HygrelClass& e, double wb, double db, double top);

} // namespace vapcore::fast::wetbulb
