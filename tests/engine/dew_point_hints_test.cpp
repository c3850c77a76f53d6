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

#include <cmath>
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
