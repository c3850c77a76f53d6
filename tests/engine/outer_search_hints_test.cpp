// The close crossings of the outer dry-bulb searches (DryBulbHints.h): round
// a close guess of the dry bulb at a relative humidity and a humidity, an
// enthalpy or a volume, or at a volume and an enthalpy, the relation each
// search evaluates rises at least by the stated slope and errs at most by the
// stated rounding bound. Both are held against the relation computed in long
// double from the same formulas and constants, at several temperatures,
// relative humidities, total pressures and both unit modes; a bound made too
// small, or a slope too large, is caught by the same check. Then the cost:
// with the crossings the searches evaluate one trial next to their crossing.
#include "EngineInternal.h"
#include "EvaluationCounter.h"
#include "SaturationFormulas.h"
#include "fast/DryBulbHints.h"

#include "EngineCases.h"
#include "LongSaturationFormula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Long = long double;
namespace counting = vapcore::counting;

using longformula::logPressure;

Long humidityAt(const HygrelClass& e, double x, double rh)
{
    const Long pw = Long(e.MmHgPerHPa) * std::exp(logPressure(x)) * (Long(rh) * Long(0.01));
    return Long(e.MolarMassWater) / Long(e.MolarMassAir) * pw / (Long(e.PTotal) - pw);
}

Long unitOf(const HygrelClass& e)
{
    return (e.Mode == vapcore::kModeSI) ? Long(e.KJPerKcal) : Long(1.0);
}

Long enthalpyAt(const HygrelClass& e, double x, Long ah)
{
    return ((Long(e.CpVapour) * x + Long(e.LatentVap0)) * ah + Long(e.CpAir) * x) * unitOf(e);
}

Long volumeAt(const HygrelClass& e, double x, Long ah)
{
    return ((ah * Long(e.GasConstVapour) + Long(e.GasConstAir)) / Long(e.PTotal)) * Long(e.MmHgPerAt) / Long(10000.0) *
           (Long(e.T0) + x);
}

// One relation of an outer search round a guess: its computed value (the
// search's own trial), its exact value, and the close crossing to check.
struct Relation {
    std::function<double(HygrelClass&, double)> computed;
    std::function<Long(const HygrelClass&, double)> exact;
    bool logScale;
};

// How far a close crossing is from failing on a relation: the largest
// rounding error over the bound, and the largest stated slope over the
// least exact rise between neighbouring points of the window (each must
// stay at most 1).
struct Margins {
    Long error = 0;
    Long slope = 0;
};

Margins marginsOf(HygrelClass& e, const Relation& r, double g, const vapcore::CloseCrossing& close)
{
    Margins m;
    std::vector<double> points;
    for (int i = -10; i <= 10; ++i)
        points.push_back(g + close.window * i / 10.0);
    for (double x : points) {
        const double c = r.computed(e, x);
        const Long v = r.exact(e, x);
        const Long bound = Long(close.error.relative) * std::fabs(v) + Long(close.error.absolute);
        m.error = std::fmax(m.error, std::fabs(Long(c) - v) / bound);
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Long low = r.exact(e, points[i]);
        const Long high = r.exact(e, points[i + 1]);
        const Long rise = r.logScale ? std::log(high / low) : high - low;
        m.slope = std::fmax(m.slope, Long(close.slope) * (Long(points[i + 1]) - Long(points[i])) / rise);
    }
    return m;
}

double humidityRelation(HygrelClass& e, double x, double rh)
{
    double db = x, r = rh, ah = 0.0;
    EXPECT_EQ(e.F_DBRH2AH(db, r, ah), 1);
    return ah;
}

// The relations at rh percent, and the close crossing each search builds.
struct AtHumidity {
    const char* name;
    Relation relation;
    std::function<std::optional<vapcore::CloseCrossing>(const HygrelClass&, double)> close;
};

std::vector<AtHumidity> relationsAt(double rh)
{
    using namespace vapcore::fast;
    return {
        {"humidity",
         {[rh](HygrelClass& e, double x) { return humidityRelation(e, x, rh); },
          [rh](const HygrelClass& e, double x) { return humidityAt(e, x, rh); }, true},
         [](const HygrelClass& e, double g) { return closeDewPoint(e, g); }},
        {"enthalpy",
         {[rh](HygrelClass& e, double x) {
              double db = x, ah = humidityRelation(e, x, rh), en = 0.0;
              EXPECT_EQ(e.F_DBAH2EN(db, ah, en), 1);
              return en;
          },
          [rh](const HygrelClass& e, double x) { return enthalpyAt(e, x, humidityAt(e, x, rh)); }, false},
         [rh](const HygrelClass& e, double g) { return drybulb::closeEnthalpy(e, rh, g); }},
        {"volume",
         {[rh](HygrelClass& e, double x) {
              double db = x, ah = humidityRelation(e, x, rh), sv = 0.0;
              EXPECT_EQ(e.F_DBAH2SV(db, ah, sv), 1);
              return sv;
          },
          [rh](const HygrelClass& e, double x) { return volumeAt(e, x, humidityAt(e, x, rh)); }, false},
         [rh](const HygrelClass& e, double g) { return drybulb::closeVolume(e, rh, g); }},
    };
}

// The volume at enthalpy en (in the engine's unit) over the dry bulb.
Relation volumeAtEnthalpy(double en)
{
    return {[en](HygrelClass& e, double x) {
                double enthalpy = en, db = x, ah = 0.0, sv = 0.0;
                EXPECT_EQ(e.F_ENDB2AH(enthalpy, db, ah), 1);
                EXPECT_EQ(e.F_DBAH2SV(db, ah, sv), 1);
                return sv;
            },
            [en](const HygrelClass& e, double x) {
                const Long kcal = Long(en) / unitOf(e);
                const Long ah = (kcal - Long(e.CpAir) * x) / (Long(e.CpVapour) * x + Long(e.LatentVap0));
                return volumeAt(e, x, ah);
            },
            false};
}

const double kGuesses[] = {-80.0, -41.3, -5.2, -0.00015, 0.00015, 3.7, 17.3, 29.9, 45.1, 68.6, 88.8};
const double kPressures[] = {300.0, 760.0, 1100.0};

// The worst margins of a family of close crossings, where they were met,
// and how many crossings were checked.
struct Worst {
    Margins margins;
    std::string whereError;
    std::string whereSlope;
    int checked = 0;

    void add(const Margins& m, const std::string& where)
    {
        ++checked;
        if (m.error > margins.error) {
            margins.error = m.error;
            whereError = where;
        }
        if (m.slope > margins.slope) {
            margins.slope = m.slope;
            whereSlope = where;
        }
    }
};

// A close crossing with its error bound `errorScale` times and its slope
// `slopeScale` times the stated ones: the check must notice a bound made
// too small or a slope too large.
vapcore::CloseCrossing scaled(vapcore::CloseCrossing close, double errorScale, double slopeScale)
{
    close.error.relative *= errorScale;
    close.error.absolute *= errorScale;
    close.slope *= slopeScale;
    return close;
}

std::string placeOf(const char* name, double pressure, int mode, double a, double g)
{
    return std::string(name) + " at " + std::to_string(pressure) + " mmHg, mode " + std::to_string(mode) + ", " +
           std::to_string(a) + ", guess " + std::to_string(g);
}

// The three relations at a relative humidity, at every guess where their
// close crossing is known.
Worst atRelativeHumidities(double errorScale, double slopeScale)
{
    Worst worst;
    for (double pressure : kPressures) {
        for (int mode : {0, 1}) {
            HygrelClass e(pressure);
            e.Mode = mode;
            for (double rh : {3.0, 50.0, 100.0}) {
                for (const AtHumidity& a : relationsAt(rh)) {
                    for (double g : kGuesses) {
                        const std::optional<vapcore::CloseCrossing> close = a.close(e, g);
                        if (close)
                            worst.add(marginsOf(e, a.relation, g, scaled(*close, errorScale, slopeScale)),
                                      placeOf(a.name, pressure, mode, rh, g));
                    }
                }
            }
        }
    }
    return worst;
}

// The volume at an enthalpy (kcal/kg': the unit's enthalpy is converted).
Worst atEnthalpies(double errorScale, double slopeScale)
{
    Worst worst;
    for (double pressure : kPressures) {
        for (int mode : {0, 1}) {
            HygrelClass e(pressure);
            e.Mode = mode;
            for (double kcal : {-60.0, -3.0, 0.0, 4.5, 12.0, 45.0, 200.0}) {
                const double en = (mode == vapcore::kModeSI) ? kcal * e.KJPerKcal : kcal;
                for (double g : kGuesses) {
                    const std::optional<vapcore::CloseCrossing> close =
                        vapcore::fast::drybulb::closeVolumeAtEnthalpy(e, kcal, g);
                    if (close)
                        worst.add(marginsOf(e, volumeAtEnthalpy(en), g, scaled(*close, errorScale, slopeScale)),
                                  placeOf("volume at enthalpy", pressure, mode, kcal, g));
                }
            }
        }
    }
    return worst;
}

TEST(OuterSearchHints, TheCloseCrossingsAtARelativeHumidityHoldAgainstLongDouble)
{
    const Worst worst = atRelativeHumidities(1.0, 1.0);
    EXPECT_GT(worst.checked, 400);
    EXPECT_LE(worst.margins.error, 1.0L) << worst.whereError;
    EXPECT_LE(worst.margins.slope, 1.0L) << worst.whereSlope;
}

TEST(OuterSearchHints, TheCloseCrossingOfTheVolumeAtAnEnthalpyHoldsAgainstLongDouble)
{
    const Worst worst = atEnthalpies(1.0, 1.0);
    EXPECT_GT(worst.checked, 300);
    EXPECT_LE(worst.margins.error, 1.0L) << worst.whereError;
    EXPECT_LE(worst.margins.slope, 1.0L) << worst.whereSlope;
}

// The same checks fail on bounds made too small: the rounding bound a
// hundredth of the stated one, the slope one and a half times the stated
// one (the stated slopes are the least over cold, dry air, where they are
// nearly reached).
TEST(OuterSearchHints, ABoundTooSmallOrASlopeTooLargeIsCaught)
{
    EXPECT_GT(atRelativeHumidities(0.01, 1.0).margins.error, 1.0L);
    EXPECT_GT(atRelativeHumidities(1.0, 1.5).margins.slope, 1.0L);
    EXPECT_GT(atEnthalpies(0.01, 1.0).margins.error, 1.0L);
    EXPECT_GT(atEnthalpies(1.0, 1.5).margins.slope, 1.0L);
}

TEST(OuterSearchHints, NoCloseCrossingAcrossZeroOrAboveTheHumidityCeiling)
{
    using namespace vapcore::fast::drybulb;
    const HygrelClass e;
    EXPECT_FALSE(closeEnthalpy(e, 50.0, 0.0));
    EXPECT_FALSE(closeVolume(e, 50.0, -0.00005));
    EXPECT_FALSE(closeEnthalpy(e, 120.0, 20.0)); // above saturation
    EXPECT_FALSE(closeVolume(e, 0.0, 20.0));
    const HygrelClass thin(30.0);
    EXPECT_FALSE(closeEnthalpy(thin, 100.0, 40.0)); // the vapour near the total pressure
}

struct State {
    double db, rh, ah, en, sv;
};

// Relation calls of one call, nested calls included.
template <class Call>
std::uint64_t relationCalls(Call call)
{
    counting::reset();
    EXPECT_EQ(call(), 1);
    return counting::relationCalls();
}

// At the eight states of the speed targets but 0 degC, 100 % (whose crossing
// lies on the formula's switch at 0 degC), each outer search evaluates the
// relation at its close guess and at most the one trial next to the
// crossing: the result of the state, which the target was computed from.
// Without the close crossings they take one more evaluation each (two
// proof points).
TEST(OuterSearchHints, TheOuterSearchesEvaluateTheirRelationOnlyNextToTheCrossing)
{
    const double states[][2] = {{20, 50}, {-10, 80}, {35, 60}, {5, 30}, {28, 90}, {40, 20}, {15, 70}};
    for (const auto& at : states) {
        SCOPED_TRACE(testing::Message() << at[0] << " degC, " << at[1] << " %");
        HygrelClass e;
        double db = at[0], rh = at[1], ah, en, sv, wb, dp, out;
        ASSERT_EQ(e.C_DBRH(db, rh, ah, en, sv, wb, dp), 1);
        // The relation's own calls: one F_DBRH2AH takes three (the
        // saturation pressure and the humidity), one enthalpy or volume four.
        EXPECT_LE(relationCalls([&] { return e.F_RHAH2DB(rh, ah, out); }), 1u + 2 * 3);
        EXPECT_LE(relationCalls([&] { return e.F_RHEN2DB(rh, en, out); }), 1u + 2 * 4);
        EXPECT_LE(relationCalls([&] { return e.F_RHSV2DB(rh, sv, out); }), 1u + 2 * 4);
        EXPECT_LE(relationCalls([&] { return e.F_SVEN2DB(sv, en, out); }), 1u + 2 * 2);
        // The humidity at a volume: the two points round its closed-form
        // guess, no trial between them (the secant method, which the guess
        // spares, takes two or three more).
        EXPECT_LE(relationCalls([&] { return e.F_DBSV2AH(db, sv, out); }), 1u + 2);
    }
}

} // namespace
