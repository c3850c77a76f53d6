// The searches over a wet bulb (F_DBWB2AH, F_SVWB2AH, F_RHWB2DB) decide
// their trials by the search end test (engine/fast/WetBulbRelation.h): where
// a wet-bulb search ends against a wet bulb, told from the relation at two
// wet bulbs next to it. Tested here on made-up relations (the walk's part of
// its proof), against the literal wet-bulb search on the real relation, and
// by what the outer searches cost at the eight states of the speed targets:
// a test that stops applying leaves every result exact, so only the counts
// notice.
#include "EvaluationCounter.h"
#include "SteppingSearch.h"
#include "fast/WetBulbRelation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

using vapcore::FaultGuard;
using vapcore::SearchEnd;
using vapcore::fast::wetbulb::SearchEndTest;
namespace counting = vapcore::counting;

constexpr double kTolFine = 1e-8;

// The wet-bulb search's walk over `relation` (its dry bulb at a wet bulb),
// overshooting where that exceeds db; its end, or NaN when it did not end
// on a result.
template <class Relation>
double wetBulbWalk(Relation relation, double db)
{
    FaultGuard guard;
    auto trial = [&](double t, double& v) {
        v = relation(t);
        return 1;
    };
    auto overshoots = [&](double v) { return guard.greater(v, db); };
    const vapcore::SearchResult r = vapcore::literalWalk(guard, -270.0, 10.0, kTolFine, trial, overshoots);
    return r.end == SearchEnd::Found ? r.x : NAN;
}

// Made-up relations with the shape the test relies on: rising on each side
// of 0 degC, with a jump there, crossing the dry bulb 0 at c over the piece
// of c. When every trial up to `above` stays (c at or beyond it) the walk
// ends above wb; when every trial from `below` up overshoots (c below it)
// it ends at or below wb: the last step, the exact whole tens below 0 degC
// and the withdrawals (x + h) - h are the walk's, not the relation's.
TEST(SearchEndTest, MadeUpRelationsEndOnTheSideTheTestTells)
{
    HygrelClass engine;
    const double wetBulbs[] = {0.0, -0.0, 1e-9, -1e-9, 4e-324, -4e-324, 1.0000000000000005e-8, 13.780122529999993,
                               -0.58378547000000014, -10.649409770000005, 28.172271470000023, 59.97, -45.5};
    int above = 0;
    int atOrBelow = 0;
    for (double wb : wetBulbs) {
        SearchEndTest test{};
        ASSERT_TRUE(vapcore::fast::wetbulb::searchEndTest(engine, wb, 0.03, test)) << wb;
        EXPECT_LT(test.below, wb);
        EXPECT_GT(test.above, wb);
        EXPECT_LT(test.above - test.below, 1e-8 + 2e-10 * (1.0 + std::fabs(wb)))
            << "the test leaves a last step undecided, little more";
        // Crossings at the test's wet bulbs and a few units in the last
        // place round them, with a jump at 0 degC of either sign.
        for (double c : {test.above, test.below}) {
            for (int units = -3; units <= 3; ++units) {
                double crossing = c;
                for (int i = 0; i < std::abs(units); ++i)
                    crossing = std::nextafter(crossing, units > 0 ? INFINITY : -INFINITY);
                for (double jump : {0.0, 5.0, -5.0}) {
                    SCOPED_TRACE(testing::Message() << "wb " << wb << " crossing " << crossing << " jump " << jump);
                    const auto relation = [&](double t) {
                        const double onPiece = t - crossing;
                        return (t < 0.0) == (crossing < 0.0) ? onPiece : onPiece + (t < 0.0 ? jump : -jump);
                    };
                    const double end = wetBulbWalk(relation, 0.0);
                    // Every trial up to `above` stays when the crossing lies
                    // at or above it and the other piece lies lower.
                    const bool staysUpToAbove =
                        crossing >= test.above && (crossing < 0.0 || test.above >= 0.0 || jump <= 0.0);
                    const bool overshootsFromBelow = crossing < test.below && (crossing >= 0.0 || -crossing - jump > 0.0);
                    if (staysUpToAbove) {
                        ++above;
                        EXPECT_GT(end, wb);
                    }
                    if (overshootsFromBelow) {
                        ++atOrBelow;
                        EXPECT_LE(end, wb);
                    }
                }
            }
        }
    }
    EXPECT_GT(above, 80);
    EXPECT_GT(atOrBelow, 80);
}

// The real relation against the literal wet-bulb search, at random dry
// bulbs and humidities, with wet bulbs on and next to the search's own end:
// wherever the test tells a side, the search ends on it, and the test tells
// one for every wet bulb farther than a last step and its margins from the
// end.
TEST(SearchEndTest, AgreesWithTheLiteralWetBulbSearch)
{
    HygrelClass engine;
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int told = 0;
    int untold = 0;
    for (int i = 0; i < 400; ++i) {
        const double db = (i % 4 == 0) ? -5.0 + 20.0 * unit(random) : -40.0 + 100.0 * unit(random);
        double saturated = 0.0;
        double t = db;
        double rh = 100.0;
        ASSERT_EQ(engine.F_DBRH2AH(t, rh, saturated), 1);
        const double x = saturated * unit(random);
        const auto relation = [&](double wb) {
            double w = wb;
            double ah = x;
            double out = 0.0;
            return engine.F_WBAH2DB(w, ah, out) < 0 ? NAN : out;
        };
        const double end = wetBulbWalk(relation, db);
        ASSERT_TRUE(std::isfinite(end)) << db << " " << x;
        for (int k = -10; k <= 10; ++k) {
            const double wb = end + k * 0.5e-8;
            SCOPED_TRACE(testing::Message() << "db " << db << " x " << x << " wb " << wb << " end " << end);
            SearchEndTest test{};
            ASSERT_TRUE(vapcore::fast::wetbulb::searchEndTest(engine, wb, 0.05, test));
            const bool endsAbove = vapcore::fast::wetbulb::searchEndsAbove(engine, test, x, db, 0.0);
            const bool endsAtOrBelow = vapcore::fast::wetbulb::searchEndsAtOrBelow(engine, test, x, db, 0.0);
            EXPECT_FALSE(endsAbove && endsAtOrBelow);
            if (endsAbove) {
                EXPECT_GT(end, wb);
            }
            if (endsAtOrBelow) {
                EXPECT_LE(end, wb);
            }
            // The relation rises by at least 0.8 K per kelvin of wet bulb here.
            const bool far = std::fabs(wb - end) > 2e-8 + 3.0 * test.margin;
            (endsAbove || endsAtOrBelow ? told : untold) += far ? 1 : 0;
        }
    }
    EXPECT_GT(told, 2000);
    EXPECT_EQ(untold, 0) << "wet bulbs farther than a last step and the margins from the end, not told";
}

// The eight states of the speed targets (each given the values C_DBRH
// computes there): the humidity searches over a wet bulb run no wet-bulb
// search at all, the dry-bulb search at most two, next to its crossing.
// Before the search end test they ran up to 30 (at 0 degC and 100 %).
TEST(WetBulbOuterCost, TheEightStatesRunFewOrNoWetBulbSearches)
{
    const double states[][2] = {{20, 50}, {-10, 80}, {35, 60}, {5, 30}, {28, 90}, {40, 20}, {0, 100}, {15, 70}};
    for (const auto& at : states) {
        HygrelClass engine;
        double s[7] = {at[0], at[1]};
        ASSERT_EQ(engine.C_DBRH(s[0], s[1], s[2], s[3], s[4], s[5], s[6]), 1);
        SCOPED_TRACE(testing::Message() << at[0] << " degC, " << at[1] << " %");
        const struct {
            const char* name;
            int (HygrelClass::*method)(double&, double&, double&);
            double a, b;
            std::uint64_t wetBulbSearches, calls;
        } cases[] = {
            {"F_DBWB2AH", &HygrelClass::F_DBWB2AH, s[0], s[5], 0, 40},
            {"F_SVWB2AH", &HygrelClass::F_SVWB2AH, s[4], s[5], 0, 40},
            {"F_RHWB2DB", &HygrelClass::F_RHWB2DB, s[1], s[5], 2, 90},
        };
        for (const auto& c : cases) {
            double a = c.a, b = c.b, out = 0.0;
            counting::reset();
            EXPECT_EQ((engine.*c.method)(a, b, out), 1) << c.name;
            EXPECT_LE(counting::count(counting::F_DBAH2WB), c.wetBulbSearches) << c.name;
            EXPECT_LE(counting::relationCalls(), c.calls) << c.name;
        }
    }
}

} // namespace
