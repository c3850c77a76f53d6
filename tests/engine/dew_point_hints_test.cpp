// The dew-point search's hints by whole degrees: the guess from the inverse
// of the saturation formula kept per degree, and the slope and rounding
// bounds looked up per degree, held against the saturation formula and the
// saturation humidity computed in long double, and against the bounds near
// one temperature they stand in for. Also: which members the test of the
// standard constants reads.
#include "EngineInternal.h"
#include "SaturationFormulas.h"
#include "fast/DewPointHints.h"
#include "LongSaturationFormula.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Long = long double;

using longformula::logPressure;

// The saturation humidity at x degC (F_DBRH2AH at 100 %).
Long saturationHumidity(const HygrelClass& e, Long x)
{
    const Long pw = Long(e.MmHgPerHPa) * std::exp(logPressure(x)) * Long(100.0) * Long(0.01);
    return Long(e.MolarMassWater) / Long(e.MolarMassAir) * pw / (Long(e.PTotal) - pw);
}

// Temperatures across the degrees kept, their ends and inner points among
// them; none within 1e-3 K of 0 degC, where the formulas switch.
std::vector<double> temperaturesAcrossTheDegrees()
{
    std::vector<double> points;
    for (int j = -100; j <= 98; ++j) {
        for (double offset : {0.0, 1e-9, 2e-4, 0.137, 0.5, 0.861, 1.0 - 2e-4, 1.0 - 1e-9}) {
            const double t = j + offset;
            if (std::fabs(t) > 1e-3)
                points.push_back(t);
        }
        // The last number below the next degree, where t + 100 rounds up to it.
        if (j != -1)
            points.push_back(std::nextafter(j + 1.0, -INFINITY));
    }
    return points;
}

// The guess of the dew point lands within 2e-11 K of the exact crossing at
// every humidity whose dew point lies from -100 to 99 degC (the interpolated
// inverse, the degree chosen from a rough guess, and its limits): with that
// a trial of the search's last step (1e-8 K) seldom falls near it. (The
// inverse of degree four errs by at most about 3e-12 K, at -100 degC; one of
// degree three by 2e-9 K.)
TEST(DewPointHints, TheGuessLandsWithinTwoHundredthsOfANanokelvin)
{
    for (double pressure : {300.0, 760.0, 1100.0}) {
        const HygrelClass engine(pressure);
        for (double t : temperaturesAcrossTheDegrees()) {
            const Long exact = saturationHumidity(engine, t);
            if (!(exact * 0.0L == 0.0L) || !(exact > 0.0L) || exact > 1.0L)
                continue; // beyond half the total pressure: no dew point searched there
            const double ah = static_cast<double>(exact);
            // The dew point of ah itself, not of the exact humidity.
            const Long shift = (Long(ah) - exact) / exact / (logPressure(t + 1e-6) - logPressure(t)) * 1e-6L;
            bool close = false;
            const double guess = vapcore::humidityCrossingGuess(engine, 100.0, ah, close);
            ASSERT_TRUE(close) << pressure << " mmHg, " << t << " degC";
            EXPECT_LT(std::fabs(Long(guess) - (Long(t) + shift)), 2e-11L) << pressure << " mmHg, " << t << " degC";
        }
    }
}

// The bounds looked up for a window round t hold over that window: the
// slope against the rise of the formula between points of the window, the
// rounding against the computed saturation humidity there, and both against
// the bounds near t (saturationLogSlopeAtLeast, saturationHumidityRelativeError)
// they stand in for: never tighter than those, and the slope still useful.
TEST(DewPointHints, TheBoundsByWholeDegreesHoldOverTheWindow)
{
    for (double pressure : {300.0, 760.0, 1100.0}) {
        HygrelClass engine(pressure);
        for (double t : temperaturesAcrossTheDegrees()) {
            for (double window : {1e-4, vapcore::kLocalWindow}) {
                SCOPED_TRACE(testing::Message() << pressure << " mmHg, " << t << " degC, window " << window);
                double slope = -1.0;
                double relative = -1.0;
                vapcore::saturationBoundsNear(pressure, t, window, slope, relative);
                const double localSlope = vapcore::saturationLogSlopeAtLeast(t, window);
                ASSERT_GT(slope, 0.0);
                EXPECT_LE(slope, localSlope);
                EXPECT_GT(slope, 0.97 * localSlope);
                for (int i = -10; i < 10; ++i) {
                    const double x1 = t + window * i / 10.0;
                    const double x2 = t + window * (i + 1) / 10.0;
                    EXPECT_GE(logPressure(x2) - logPressure(x1), Long(slope) * (Long(x2) - Long(x1)));
                }
                const double localRelative = vapcore::saturationHumidityRelativeError(pressure, t);
                if (std::isnan(localRelative)) {
                    EXPECT_TRUE(std::isnan(relative));
                    continue;
                }
                ASSERT_GE(relative, localRelative);
                if (t < 60.0) {
                    EXPECT_LT(relative, 1.1 * localRelative);
                }
                for (double offset : {-1.0, -0.3, 0.0, 0.6, 1.0}) {
                    const double x = t + offset * window;
                    for (int mode : {0, 1}) {
                        engine.Mode = mode;
                        double db = x, rh = 100.0, ah = 0.0;
                        ASSERT_EQ(engine.F_DBRH2AH(db, rh, ah), 1);
                        const Long exact = saturationHumidity(engine, x);
                        EXPECT_LE(std::fabs((Long(ah) - exact) / exact), Long(relative)) << x << ", mode " << mode;
                    }
                }
            }
        }
    }
}

// Beyond the degrees kept, and across 0 degC, the bounds are those near t.
TEST(DewPointHints, ElsewhereTheBoundsAreThoseNearT)
{
    struct Case {
        double pressure, t, window;
    };
    const Case cases[] = {
        {760.0, -150.0, 1e-4}, {760.0, -100.5, 1e-4}, {760.0, 99.2, 1e-4}, {760.0, -5e-5, 1e-4},
        {760.0, 5e-5, 1e-4},   {760.0, 20.0, 2e-3},   {760.0, 99.9995, 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pressure << " mmHg, " << c.t << " degC, window " << c.window);
        double slope = -1.0;
        double relative = -1.0;
        vapcore::saturationBoundsNear(c.pressure, c.t, c.window, slope, relative);
        EXPECT_EQ(slope, vapcore::saturationLogSlopeAtLeast(c.t, c.window));
        const double local = vapcore::saturationHumidityRelativeError(c.pressure, c.t);
        if (std::isnan(local))
            EXPECT_TRUE(std::isnan(relative));
        else
            EXPECT_EQ(relative, local);
    }
    // Where the saturation pressure may pass 0.9 of the total, no bound.
    double slope = -1.0;
    double relative = -1.0;
    vapcore::saturationBoundsNear(10.0, 20.0, 1e-4, slope, relative);
    EXPECT_TRUE(std::isnan(relative));
}

// Points of the window of `window` K round t, and the ones next to 0 degC
// on either side when the window holds them and they lie 1e-9 K or more
// from the others of their side (long double resolves that: its tk is kept
// to 3e-17 K; across the switch the jump decides).
std::vector<double> pointsAcrossTheSwitch(double t, double window)
{
    std::vector<double> points;
    for (int i = -20; i <= 20; ++i)
        points.push_back(t + window * i / 20.0);
    const auto nearAPoint = [&](double x) {
        return std::any_of(points.begin(), points.end(),
                           [x](double p) { return (p >= 0.0) == (x >= 0.0) && std::fabs(p - x) < 1e-9; });
    };
    for (double x : {-std::numeric_limits<double>::denorm_min(), -1e-9, 0.0, 1e-9}) {
        if (x >= t - window && x <= t + window && !nearAPoint(x))
            points.push_back(x);
    }
    std::sort(points.begin(), points.end());
    return points;
}

// Whether the formula rises by at least `slope` times the distance between
// every two of the points, in long double.
bool risesByAtLeast(const std::vector<double>& points, Long slope)
{
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t k = i + 1; k < points.size(); ++k) {
            if (logPressure(points[k]) - logPressure(points[i]) < slope * (Long(points[k]) - Long(points[i])))
                return false;
        }
    }
    return true;
}

// What the rise across 0 degC rests on: the formula over water lies above
// the one over ice there (x = -1e-30 gives tk = 273.15 over ice in long
// double).
TEST(DewPointHints, TheFormulaJumpsUpwardsAtTheSwitch)
{
    const Long jump = logPressure(0.0L) - logPressure(-1e-30L);
    EXPECT_GT(jump, 5e-5L);
}

// Across the switch the rise bound holds between every two points of the
// window, on one side or on both, for windows round t from the one ending at
// 0 degC to the one starting just below it. Not vacuous: within a per cent
// of the least rise (over water); and the larger of the two formulas'
// slopes, or a bound 2 % above, fails.
TEST(DewPointHints, TheRiseAcrossTheSwitchHoldsForPairsOnBothSides)
{
    for (double window : {1e-4, vapcore::kLocalWindow}) {
        for (double share : {-1.0, -0.999, -0.5, -1e-5, 0.0, 1e-5, 0.5, 0.999}) {
            const double t = share * window;
            SCOPED_TRACE(testing::Message() << t << " degC, window " << window);
            const double slope = vapcore::saturationLogRiseAcrossFreezingAtLeast(t, window);
            ASSERT_GT(slope, 0.0);
            const std::vector<double> points = pointsAcrossTheSwitch(t, window);
            EXPECT_TRUE(risesByAtLeast(points, Long(slope)));
            const Long overWater = (logPressure(2.0L * window) - logPressure(0.0L)) / Long(2.0 * window);
            const Long overIce = (logPressure(-1e-30L) - logPressure(-2.0L * window)) / Long(2.0 * window);
            ASSERT_GT(overIce, overWater);
            EXPECT_GT(Long(slope), 0.99L * overWater);
            if (t + window > 0.0) { // pairs over water
                EXPECT_FALSE(risesByAtLeast(points, overIce));
                EXPECT_FALSE(risesByAtLeast(points, 1.02L * Long(slope)));
            }
        }
    }
}

// Only a window meeting the switch, at most kLocalWindow wide, gets the bound.
TEST(DewPointHints, TheRiseAcrossTheSwitchIsZeroElsewhere)
{
    const struct {
        double t, window;
    } cases[] = {{1e-4, 1e-4}, {-1.0001e-4, 1e-4}, {0.5, 1e-4}, {-0.5, 1e-4}, {0.0, 2e-3}, {0.0, 0.0}, {NAN, 1e-4},
                 {INFINITY, 1e-4}, {-INFINITY, 1e-4}};
    for (const auto& c : cases)
        EXPECT_EQ(vapcore::saturationLogRiseAcrossFreezingAtLeast(c.t, c.window), 0.0) << c.t << ", " << c.window;
}

// Round a dew point at or next to 0 degC the dew point's close crossing
// now holds, on the engine's own saturation humidity: its rounding within
// the bound and the exact one rising by the slope across the switch.
TEST(DewPointHints, NextToTheSwitchTheCloseCrossingHoldsOnTheRealRelation)
{
    for (double pressure : {300.0, 760.0, 1100.0}) {
        HygrelClass engine(pressure);
        for (double dewPoint : {0.0, 1e-9, -1e-9, 5e-5, -5e-5, 9e-5, -9e-5}) {
            SCOPED_TRACE(testing::Message() << pressure << " mmHg, " << dewPoint << " degC");
            double db = dewPoint, rh = 100.0, ah = 0.0;
            ASSERT_EQ(engine.F_DBRH2AH(db, rh, ah), 1);
            const vapcore::SearchHints hints = vapcore::fast::dewPointSearchHints(engine, ah);
            ASSERT_TRUE(hints.vouched && hints.vouched->close);
            const vapcore::CloseCrossing& close = *hints.vouched->close;
            const double g = hints.vouched->guesses.first;
            EXPECT_NEAR(g, dewPoint, 1e-9);
            const std::vector<double> points = pointsAcrossTheSwitch(g, close.window);
            EXPECT_TRUE(risesByAtLeast(points, Long(close.slope)));
            for (double x : points) {
                double at = x, full = 100.0, computed = 0.0;
                ASSERT_EQ(engine.F_DBRH2AH(at, full, computed), 1);
                const Long exact = saturationHumidity(engine, x);
                EXPECT_LE(std::fabs(Long(computed) - exact), Long(close.error.relative) * exact) << x;
            }
        }
    }
}

// The bounds of a t just below a whole degree are those of the degree
// below, whose span holds its window, though t + 100 rounds up to the next.
TEST(DewPointHints, TheDegreeLookedUpIsTheOneAtOrBelowT)
{
    for (double degree : {-50.0, 21.0, 98.0}) {
        const double t = std::nextafter(degree, -INFINITY);
        double slope = 0.0, sameDegree = 0.0, nextDegree = 0.0, relative = 0.0;
        vapcore::saturationBoundsNear(760.0, t, 1e-4, slope, relative);
        vapcore::saturationBoundsNear(760.0, degree - 0.5, 1e-4, sameDegree, relative);
        vapcore::saturationBoundsNear(760.0, degree + 0.5, 1e-4, nextDegree, relative);
        EXPECT_EQ(slope, sameDegree) << degree;
        EXPECT_NE(slope, nextDegree) << degree;
    }
}

// The test of the standard constants reads the constants the relations use
// and the total pressure, and nothing else: neither the unit mode nor the
// standard pressure, which lie next to them.
TEST(DewPointHints, TheStandardConstantsTestReadsOnlyTheConstants)
{
    HygrelClass engine(500.0);
    engine.Mode = 1;
    engine.PStandard = 1.0;
    EXPECT_TRUE(vapcore::hasStandardConstants(engine));
    engine.PTotal = 0.5;
    EXPECT_FALSE(vapcore::hasStandardConstants(engine));
}

// The vouched range is refused for every unusable relative humidity, guess
// or total pressure (its few tests rely on the constants test keeping the
// total pressure from 1 to 1e6 mmHg and on the range's top being finite only
// for a positive, finite rh), and given for ordinary ones.
TEST(DewPointHints, TheVouchedRangeIsRefusedWhereNothingIsKnown)
{
    struct Case {
        double pressure, rh, guess;
        bool vouched;
    };
    const Case cases[] = {
        {760.0, 100.0, 10.0, true},      {760.0, 50.0, -40.0, true},       {760.0, NAN, 10.0, false},
        {760.0, INFINITY, 10.0, false},  {760.0, -INFINITY, 10.0, false},  {760.0, 0.0, 10.0, false},
        {760.0, -20.0, 10.0, false},     {760.0, 100.0, NAN, false},       {760.0, 100.0, INFINITY, false},
        {760.0, 100.0, -INFINITY, false}, {0.5, 100.0, -60.0, false},      {NAN, 100.0, 10.0, false},
        {INFINITY, 100.0, 10.0, false},  {-760.0, 100.0, 10.0, false},     {2e6, 100.0, 10.0, false},
    };
    for (const Case& c : cases) {
        HygrelClass engine(760.0);
        engine.PTotal = c.pressure;
        vapcore::SearchHints hints;
        const vapcore::VouchedRange* range = vapcore::vouchHumidity(hints, engine, c.rh, -270.0, c.guess, 12.0);
        EXPECT_EQ(range != nullptr, c.vouched) << c.pressure << " mmHg, " << c.rh << " %, guess " << c.guess;
        EXPECT_EQ(hints.vouched.has_value(), c.vouched);
        if (range) {
            EXPECT_TRUE(std::isfinite(range->hi));
            EXPECT_GE(range->hi, range->lo);
        }
    }
}

} // namespace
