// The bounds the dew-point and wet-bulb hints rest on, held against the
// relations computed in long double from the same formulas and constants
// (their own rounding is some thousand times below the bounds): the
// rounding bound of the saturation humidity near a temperature, the lower
// bound of the saturation formula's slope over a window, and the close
// crossings the two searches build from them (slope and rounding of the
// relation round the guess), on the engine's real relations.
#include "EngineInternal.h"
#include "SaturationFormulas.h"
#include "fast/DewPointHints.h"
#include "fast/MethodHints.h"
#include "LongSaturationFormula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Long = long double;

using longformula::logPressure;

// The saturation humidity at x degC, with the factor of 100 % (RH * 0.01)
// when `atFullHumidity` (F_DBRH2AH) or without it (F_PW2AH of F_DB2PWS).
Long saturationHumidity(const HygrelClass& e, double x, bool atFullHumidity)
{
    Long pw = Long(e.MmHgPerHPa) * std::exp(logPressure(x));
    if (atFullHumidity)
        pw = pw * Long(100.0) * Long(0.01);
    return Long(e.MolarMassWater) / Long(e.MolarMassAir) * pw / (Long(e.PTotal) - pw);
}

// The wet-bulb relation's dry bulb at wet bulb x and humidity ah.
Long wetBulbDryBulb(const HygrelClass& e, double x, double ah)
{
    const vapcore::BulbHeats heats = vapcore::bulbHeats(e, vapcore::overWater(x));
    const Long xs = saturationHumidity(e, x, false);
    const Long a = Long(e.CpVapour) * xs + Long(e.CpAir);
    const Long b = Long(e.CpVapour) * Long(ah) + Long(e.CpAir);
    return ((Long(heats.latent) - Long(heats.specific) * Long(x)) * (xs - Long(ah)) + a * Long(x)) / b;
}

// Points of the window round g: its ends and some inside.
std::vector<double> windowPoints(double g, double window)
{
    std::vector<double> points;
    for (int i = -10; i <= 10; ++i)
        points.push_back(g + window * i / 10.0);
    return points;
}

TEST(HintBounds, TheSaturationHumidityErrsByLessThanItsBoundNearEveryTemperature)
{
    for (double pressure : {300.0, 760.0, 1100.0}) {
        HygrelClass engine(pressure);
        for (double t = -95.0; t < 95.0; t += 0.731) {
            const double bound = vapcore::saturationHumidityRelativeError(pressure, t);
            if (!std::isfinite(bound)) {
                // Only where the saturation pressure may pass 0.9 of the total.
                EXPECT_GT(vapcore::saturationPressureCeilingMmHg(t + vapcore::kLocalWindow), 0.9 * pressure) << t;
                continue;
            }
            if (t > 0.0 && t < 60.0) {
                EXPECT_LT(bound, 1e-12) << "the bound must stay useful at ordinary temperatures, " << t;
            }
            for (double offset : {-9e-4, -3e-4, 0.0, 2e-4, 9e-4}) {
                const double x = t + offset;
                for (int mode : {0, 1}) {
                    engine.Mode = mode;
                    double db = x, rh = 100.0, ah = 0.0;
                    ASSERT_EQ(engine.F_DBRH2AH(db, rh, ah), 1);
                    const Long exact = saturationHumidity(engine, x, true);
                    EXPECT_LE(std::fabs((Long(ah) - exact) / exact), Long(bound))
                        << pressure << " mmHg, " << x << " degC, mode " << mode;
                }
            }
        }
    }
    EXPECT_TRUE(std::isnan(vapcore::saturationHumidityRelativeError(760.0, 99.9995)));
    EXPECT_TRUE(std::isnan(vapcore::saturationHumidityRelativeError(10.0, 20.0))); // pressure share above 0.9
}

TEST(HintBounds, TheSaturationFormulaRisesAtLeastByItsSlopeBound)
{
    const double window = 1e-4;
    for (double t = -260.0; t < 99.0; t += 0.613) {
        const double slope = vapcore::saturationLogSlopeAtLeast(t, window);
        if (vapcore::overWater(t - window) != vapcore::overWater(t + window)) {
            EXPECT_EQ(slope, 0.0) << t;
            continue;
        }
        ASSERT_GT(slope, 0.0) << t;
        const std::vector<double> points = windowPoints(t, window);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Long rise = logPressure(points[i + 1]) - logPressure(points[i]);
            EXPECT_GE(rise, Long(slope) * (Long(points[i + 1]) - Long(points[i]))) << t;
        }
        // Not vacuous: within a per cent of the slope across the window.
        const Long across = (logPressure(t + window) - logPressure(t - window)) / Long(2.0 * window);
        EXPECT_GT(Long(slope), Long(0.99) * across) << t;
    }
    EXPECT_EQ(vapcore::saturationLogSlopeAtLeast(0.0, 1e-4), 0.0);
    EXPECT_EQ(vapcore::saturationLogSlopeAtLeast(20.0, 1.0), 0.0); // wider than a local window
}

struct State {
    double db, rh, ah, en, sv, wb, dp;
};

std::vector<State> states()
{
    const double pairs[][2] = {{20, 50}, {-10, 80}, {35, 60}, {28, 90}, {40, 20}, {15, 70}, {-40, 60}, {60, 30}, {2, 95}};
    std::vector<State> result;
    for (const auto& p : pairs) {
        HygrelClass engine;
        State s{p[0], p[1], 0, 0, 0, 0, 0};
        EXPECT_EQ(engine.C_DBRH(s.db, s.rh, s.ah, s.en, s.sv, s.wb, s.dp), 1);
        result.push_back(s);
    }
    return result;
}

TEST(HintBounds, TheDewPointsCloseCrossingHoldsOnTheRealRelation)
{
    for (const State& s : states()) {
        SCOPED_TRACE(testing::Message() << s.db << " degC, " << s.rh << " %");
        HygrelClass engine;
        const vapcore::SearchHints hints = vapcore::fast::dewPointSearchHints(engine, s.ah);
        ASSERT_TRUE(hints.vouched && hints.vouched->close);
        const vapcore::CloseCrossing& close = *hints.vouched->close;
        const double g = hints.vouched->guesses.first;
        EXPECT_NEAR(g, s.dp, 1e-7);
        const std::vector<double> points = windowPoints(g, close.window);
        for (std::size_t i = 0; i < points.size(); ++i) {
            double db = points[i], rh = 100.0, ah = 0.0;
            ASSERT_EQ(engine.F_DBRH2AH(db, rh, ah), 1);
            const Long exact = saturationHumidity(engine, points[i], true);
            EXPECT_LE(std::fabs(Long(ah) - exact), Long(close.error.relative) * exact + Long(close.error.absolute));
            if (i + 1 < points.size()) {
                const Long rise = std::log(saturationHumidity(engine, points[i + 1], true)) - std::log(exact);
                EXPECT_GE(rise, Long(close.slope) * (Long(points[i + 1]) - Long(points[i])));
            }
        }
    }
}

TEST(HintBounds, TheWetBulbsCloseCrossingHoldsOnTheRealRelation)
{
    for (const State& s : states()) {
        SCOPED_TRACE(testing::Message() << s.db << " degC, " << s.rh << " %");
        HygrelClass engine;
        const vapcore::SearchHints hints = vapcore::fast::wetBulbSearchHints(engine, s.ah, s.db);
        ASSERT_TRUE(hints.vouched && hints.vouched->close);
        const vapcore::CloseCrossing& close = *hints.vouched->close;
        const double g = hints.vouched->guesses.first;
        EXPECT_NEAR(g, s.wb, 1e-7);
        const std::vector<double> points = windowPoints(g, close.window);
        for (std::size_t i = 0; i < points.size(); ++i) {
            double wb = points[i], ah = s.ah, db = 0.0;
            ASSERT_EQ(engine.F_WBAH2DB(wb, ah, db), 1);
            const Long exact = wetBulbDryBulb(engine, points[i], s.ah);
            EXPECT_LE(std::fabs(Long(db) - exact), Long(close.error.absolute));
            if (i + 1 < points.size()) {
                const Long rise = wetBulbDryBulb(engine, points[i + 1], s.ah) - exact;
                EXPECT_GE(rise, Long(close.slope) * (Long(points[i + 1]) - Long(points[i])));
            }
        }
    }
}

// The top of a vouched humidity range: every temperature up to the one found
// has a vapour pressure within the share of the total pressure (the exact
// formula, raised by rh), and the look-up above the wanted temperature never
// goes past the highest such whole temperature; it reaches the wanted one
// whenever that qualifies.
TEST(HintBounds, ThePressureShareTemperatureFoundAboveAGuessQualifies)
{
    for (double pressure : {1.0, 300.0, 760.0, 1100.0, 1e6}) {
        HygrelClass engine(pressure);
        for (double rh : {100.0, 50.0, 5.0}) {
            for (double share : {0.5, vapcore::kLargestPressureShare}) {
                const double highest = vapcore::pressureShareTemperature(engine, rh, share);
                for (double wanted = -40.0; wanted < 130.0; wanted += 0.7) {
                    SCOPED_TRACE(testing::Message() << pressure << " mmHg, " << rh << " %, share " << share
                                                    << ", wanted " << wanted);
                    const double t = vapcore::pressureShareTemperatureAtLeast(engine, rh, share, wanted);
                    if (!std::isfinite(highest)) {
                        EXPECT_FALSE(std::isfinite(t));
                        continue;
                    }
                    ASSERT_TRUE(std::isfinite(t));
                    EXPECT_LE(t, highest);
                    EXPECT_EQ(t, std::round(t));
                    if (std::ceil(wanted + 1e-9) <= highest && wanted < 99.0) {
                        EXPECT_GE(t, wanted);
                    }
                    const Long pw = Long(engine.MmHgPerHPa) * std::exp(logPressure(t)) * Long(rh) / 100;
                    EXPECT_LE(pw, Long(share) * Long(pressure));
                }
                EXPECT_EQ(vapcore::pressureShareTemperatureAtLeast(engine, rh, share, NAN), highest);
            }
        }
    }
}

// The hints vouch for nothing once a caller changes any constant the
// relations use, by however little, or sets a total pressure out of range.
TEST(HintBounds, OnlyTheConstructorsConstantsAreStandard)
{
    EXPECT_TRUE(vapcore::hasStandardConstants(HygrelClass()));
    EXPECT_TRUE(vapcore::hasStandardConstants(HygrelClass(1.0)));
    EXPECT_TRUE(vapcore::hasStandardConstants(HygrelClass(1e6)));
    for (double pressure : {0.5, 2e6, double(NAN), double(INFINITY)})
        EXPECT_FALSE(vapcore::hasStandardConstants(HygrelClass(pressure))) << pressure;
    double HygrelClass::*const constants[] = {
        &HygrelClass::MmHgPerAt,   &HygrelClass::T0,         &HygrelClass::MolarMassAir, &HygrelClass::MolarMassWater,
        &HygrelClass::GasConstAir, &HygrelClass::GasConstVapour, &HygrelClass::CpAir,    &HygrelClass::CpVapour,
        &HygrelClass::CWater,      &HygrelClass::CIce,       &HygrelClass::LatentVap0,   &HygrelClass::LatentFusion,
        &HygrelClass::KJPerKcal,   &HygrelClass::MmHgPerHPa, &HygrelClass::TolFine,      &HygrelClass::TolCoarse,
    };
    for (std::size_t i = 0; i < std::size(constants); ++i) {
        SCOPED_TRACE(testing::Message() << "constant " << i);
        for (double changed : {0.0, -0.0, double(NAN)}) {
            HygrelClass engine;
            engine.*constants[i] = changed;
            EXPECT_FALSE(vapcore::hasStandardConstants(engine));
        }
        HygrelClass engine;
        engine.*constants[i] = std::nextafter(engine.*constants[i], INFINITY);
        EXPECT_FALSE(vapcore::hasStandardConstants(engine));
    }
}

} // namespace
