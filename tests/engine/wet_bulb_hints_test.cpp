// The wet-bulb search's guess: the saturation formula it takes from a table
// of whole temperatures and series, held against the formula in long double,
// and the crossing it settles on, held against the engine's own relation.
#include "EngineInternal.h"
#include "SaturationFormulas.h"
#include "fast/HintSupport.h"
#include "fast/WetBulbRelation.h"
#include "LongSaturationFormula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using Long = long double;

// ln of the saturation pressure formula, hPa, at x degC (below 100), and its
// first and second derivatives per kelvin.
struct LongFormula {
    Long log;
    Long slope;
    Long curvature;
};

LongFormula longFormula(double x)
{
    const Long tk = Long(x) + Long(vapcore::kCelsiusToKelvin);
    if (!vapcore::overWater(x)) {
        return {longformula::logPressure(x),
                Long(6024.5282) / (tk * tk) + Long(0.010613868) - 2 * Long(vapcore::kIceQuadratic) * tk -
                    Long(0.49382577) / tk,
                -2 * Long(6024.5282) / (tk * tk * tk) - 2 * Long(vapcore::kIceQuadratic) + Long(0.49382577) / (tk * tk)};
    }
    return {longformula::logPressure(x),
            Long(6096.9385) / (tk * tk) - Long(vapcore::kWaterLinear) + 2 * Long(vapcore::kWaterQuadratic) * tk +
                Long(2.433502) / tk,
            -2 * Long(6096.9385) / (tk * tk * tk) + 2 * Long(vapcore::kWaterQuadratic) - Long(2.433502) / (tk * tk)};
}

// Temperatures at the table's ends, half-way between its rows (where the
// series reach farthest), next to a row where the row below would take the
// series too far (-99.9, -72.95), round the switch at 0 degC (where the row
// of the same side lies up to 1 K away) and at ordinary ones.
const double kTemperatures[] = {-100.0, -99.9, -99.5, -73.5, -72.95, -50.25, -20.5, -1.5, -0.5, -0.25, -1e-9,
                                0.0,    1e-9,  0.25,  0.5,   13.78,  20.5,   49.5,  75.5, 98.5, 99.0};

TEST(WetBulbHints, TableSaturationFollowsTheFormula)
{
    for (const double t : kTemperatures) {
        double slope = 0.0;
        double curvature = 0.0;
        const double hPa = vapcore::saturationNearWholeDegree(t, slope, curvature);
        const LongFormula exact = longFormula(t);
        const Long relative = std::fabs(Long(hPa) / std::exp(exact.log) - 1);
        // The rows carry the formula's rounding (some 1e-15 here) and the
        // series less than 1e-14.
        EXPECT_LT(relative, 2e-14L) << "at " << t;
        EXPECT_LT(std::fabs(Long(slope) / exact.slope - 1), 1e-14L) << "at " << t;
        EXPECT_LT(std::fabs(Long(curvature) / exact.curvature - 1), 1e-13L) << "at " << t;
    }
}

// At a whole temperature the series add nothing: the pressure is the one
// kept there, which must be the engine's own, bit for bit, on both sides of
// 0 degC and at the ends (the last, 99 degC, comes from the top of the
// bounds' last degree).
TEST(WetBulbHints, TableSaturationAtWholeTemperaturesIsTheEngines)
{
    for (int n = -100; n <= 99; ++n) {
        double slope = 0.0;
        double curvature = 0.0;
        const double kept = vapcore::saturationNearWholeDegree(n, slope, curvature);
        double engine = NAN;
        ASSERT_TRUE(vapcore::unguardedSaturationHPa(n, engine));
        EXPECT_EQ(std::memcmp(&kept, &engine, sizeof kept), 0) << "at " << n << ": " << kept << " against " << engine;
    }
}

TEST(WetBulbHints, TableSaturationRefusesTemperaturesOutsideItsRows)
{
    for (const double t : {-100.5, -150.0, 99.5, 120.0, double(NAN)}) {
        double slope = 0.0;
        double curvature = 0.0;
        EXPECT_TRUE(std::isnan(vapcore::saturationNearWholeDegree(t, slope, curvature))) << "at " << t;
    }
}

// The guess lies within 1e-10 K of where the engine's relation crosses the
// dry bulb, over the eight states the speed is measured at and beyond the
// table's rows (from -120 degC, where the guess goes without it).
TEST(WetBulbHints, CrossingSettlesOnTheRelation)
{
    const struct {
        double db;
        double rh;
    } states[] = {{20, 50}, {-10, 80}, {35, 60}, {5, 30},  {28, 90},   {40, 20},  {0, 100}, {15, 70},
                  {-60, 50}, {-30, 90}, {60, 10}, {90, 5}, {45, 100}, {2, 40},   {-0.5, 100}, {-120, 50},
                  {70, 60}, {1, 10}};
    HygrelClass e;
    for (const auto& s : states) {
        double db = s.db;
        double rh = s.rh;
        double ah = 0.0;
        ASSERT_GE(e.F_DBRH2AH(db, rh, ah), 0);
        const double g = vapcore::fast::wetbulb::wetBulbCrossing(e, ah, s.db, s.db);
        ASSERT_TRUE(std::isfinite(g)) << s.db << " degC, " << s.rh << " %";
        const auto relation = [&](double wb) {
            double x = ah;
            double out = NAN;
            EXPECT_GE(e.F_WBAH2DB(wb, x, out), 0);
            return out;
        };
        const double tolerance = 1e-10;
        EXPECT_LT(relation(g - tolerance), s.db) << s.db << " degC, " << s.rh << " %";
        EXPECT_GT(relation(g + tolerance), s.db) << s.db << " degC, " << s.rh << " %";
    }
}

} // namespace
