/*
 * Tests the state trail and how states are drawn on the chart. StateTrail keeps a bounded, ordered
 * history and refuses states with any non-finite value. stateValueLines formats a state's seven
 * values by unit system and language. buildChart draws the trail: every state gets a dot, and the
 * newest also gets lines to its dew point and wet bulb on the saturation curve, with ring markers
 * and value texts. Coordinates are checked against a ChartGeometry built from the same settings,
 * and extreme states must still give finite coordinates and markers inside the plot.
 */
#include "ChartClip.h"
#include "ChartTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace charttest;

namespace {

// Builds a consistent state from dry bulb and relative humidity: C_DBRH at the given pressure
// fills humidity, enthalpy, volume, wet bulb and dew point.
MoistAirState fromDryBulbAndHumidity(double db, double rh, double pressure = 760.0)
{
    MoistAirState s;
    s.dryBulb = db;
    s.relativeHumidity = rh;
    HygrelClass engine(pressure);
    engine.C_DBRH(s.dryBulb, s.relativeHumidity, s.humidity, s.enthalpy, s.volume, s.wetBulb, s.dewPoint);
    return s;
}

// The default trail holds 8 states; adding dry bulbs 0 to 10 drops the three oldest, leaving 3 to
// 10 oldest first. A trail built with length 0 still keeps the newest state.
TEST(StateTrail, KeepsTheLastStatesInOrder)
{
    StateTrail trail;
    EXPECT_EQ(trail.length(), 8u);
    for (int i = 0; i < 11; ++i)
        EXPECT_TRUE(trail.add(fromDryBulbAndHumidity(i, 50.0)));
    ASSERT_EQ(trail.states().size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(trail.states()[i].dryBulb, static_cast<double>(i + 3));
    trail.clear();
    EXPECT_TRUE(trail.states().empty());
    StateTrail single(0);
    single.add(fromDryBulbAndHumidity(1.0, 50.0));
    single.add(fromDryBulbAndHumidity(2.0, 50.0));
    ASSERT_EQ(single.states().size(), 1u);
    EXPECT_EQ(single.states()[0].dryBulb, 2.0);
}

// Each of the seven fields is set to NaN and then to infinity, 14 tries in all. Each must be
// refused, and the one good state added first must remain alone.
TEST(StateTrail, RefusesAStateThatIsNotFinite)
{
    StateTrail trail;
    trail.add(fromDryBulbAndHumidity(20.0, 50.0));
    // Pointers to members let one loop corrupt each field in turn on an otherwise valid state.
    double MoistAirState::*members[] = {&MoistAirState::dryBulb, &MoistAirState::relativeHumidity,
                                        &MoistAirState::humidity, &MoistAirState::enthalpy,
                                        &MoistAirState::volume,  &MoistAirState::wetBulb,
                                        &MoistAirState::dewPoint};
    for (auto member : members)
        for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
            MoistAirState s = fromDryBulbAndHumidity(25.0, 40.0);
            s.*member = bad;
            EXPECT_FALSE(trail.add(s));
        }
    EXPECT_EQ(trail.states().size(), 1u);
}

struct LinesCase {
    Language language;
    UnitSystem units;
    std::vector<std::string> lines;
};

class StateValueLinesTest : public ::testing::TestWithParam<LinesCase> {};

// Lines come in the order dry bulb, relative humidity, humidity, enthalpy, wet bulb, volume, dew
// point. Humidity has five decimals, volume four and the rest two.
TEST_P(StateValueLinesTest, SevenValuesInTheCalculatorsFormats)
{
    const LinesCase& c = GetParam();
    EXPECT_EQ(stateValueLines(fromDryBulbAndHumidity(25.0, 50.0), c.units, c.language), c.lines);
}

// Only enthalpy changes with the unit system: 50.30 kJ/kg in SI shows as 12.01 kcal/kg in MKS.
INSTANTIATE_TEST_SUITE_P(
    LanguagesAndUnits, StateValueLinesTest,
    ::testing::Values(
        LinesCase{Language::English, UnitSystem::SI,
                  {"DB 25.00 °C", "RH 50.00 %", "X 0.00988 kg/kg'", "H 50.30 kJ/kg", "WB 17.89 °C",
                   "V 0.8580 m³/kg", "DP 13.87 °C"}},
        LinesCase{Language::English, UnitSystem::MKS,
                  {"DB 25.00 °C", "RH 50.00 %", "X 0.00988 kg/kg'", "H 12.01 kcal/kg", "WB 17.89 °C",
                   "V 0.8580 m³/kg", "DP 13.87 °C"}},
        LinesCase{Language::Japanese, UnitSystem::SI,
                  {"乾球温度 25.00 °C", "相対湿度 50.00 %", "絶対湿度 0.00988 kg/kg'", "比エンタルピ 50.30 kJ/kg",
                   "湿球温度 17.89 °C", "比容積 0.8580 m³/kg", "露点温度 13.87 °C"}}));

// Values too small or too large for the fixed formats switch to a two-digit exponent form, e.g.
// humidity 0.000004567 gives 4.6e-06 and volume 12345.6 gives 1.2e+04.
TEST(StateValueLines, ExtremeValuesUseTheExponentForms)
{
    MoistAirState s = fromDryBulbAndHumidity(25.0, 50.0);
    s.humidity = 0.000004567;
    s.enthalpy = 2388.5;
    s.volume = 12345.6;
    const auto lines = stateValueLines(s, UnitSystem::SI, Language::English);
    EXPECT_EQ(lines[2], "X 4.6e-06 kg/kg'");
    EXPECT_EQ(lines[3], "H 1.0e+04 kJ/kg");
    EXPECT_EQ(lines[5], "V 1.2e+04 m³/kg");
}

// The newest state: its point, a level line to its dew point on the
// saturation curve, a line along its wet bulb up to saturation, and its
// values beside it.
TEST(MarkedState, PointDewPointAndWetBulbOfTheNewestState)
{
    // Run at sea-level pressure and at 626.48 mmHg, since the saturation curve and so the dew and
    // wet-bulb points move with pressure.
    for (double pressure : {760.0, 626.48}) {
        ChartSettings settings;
        settings.pressureMmHg = pressure;
        // The test expects buildChart to place states exactly where this geometry's toPixel puts
        // them, to within 1e-9 pixel.
        const ChartGeometry g(settings);
        const MoistAirState s = fromDryBulbAndHumidity(30.0, 40.0, pressure);
        StateTrail trail;
        trail.add(s);
        const Chart chart = buildChart(settings, trail);

        const auto point = markers(chart, Feature::StatePoint);
        ASSERT_EQ(point.size(), 1u);
        EXPECT_EQ(point[0]->shape, MarkerShape::Dot);
        EXPECT_TRUE(samePoint(point[0]->at, g.toPixel(30.0, s.humidity), 1e-9));

        const auto dewLine = lines(chart, Feature::StateDewPoint);
        ASSERT_EQ(dewLine.size(), 1u);
        // The dew point keeps the state's humidity, so the dew line is level on the humidity axis.
        const PixelPoint dew = g.toPixel(s.dewPoint, s.humidity);
        EXPECT_TRUE(samePoint(dewLine[0]->points.front(), point[0]->at, 1e-9));
        EXPECT_TRUE(samePoint(dewLine[0]->points.back(), dew, 1e-9));
        // Saturation humidity at the dew point equals the state's humidity, and its pixel lies
        // within half a pixel of the drawn saturation curve.
        EXPECT_NEAR(saturationHumidity(pressure, s.dewPoint), s.humidity, 1e-9);
        EXPECT_LT(distanceTo(lines(chart, Feature::Saturation), dew), 0.5);

        const auto wetLine = lines(chart, Feature::StateWetBulb);
        ASSERT_EQ(wetLine.size(), 1u);
        // The wet-bulb end sits on saturation at the wet bulb; its looser 1e-6 tolerance allows
        // for that extra humidity calculation.
        const PixelPoint wet = g.toPixel(s.wetBulb, saturationHumidity(pressure, s.wetBulb));
        EXPECT_TRUE(samePoint(wetLine[0]->points.front(), point[0]->at, 1e-9));
        EXPECT_TRUE(samePoint(wetLine[0]->points.back(), wet, 1e-6));
        EXPECT_LT(distanceTo(lines(chart, Feature::Saturation), wet), 0.5);

        // Rings are gathered dew point first, then wet bulb, and each sits at the end of its line.
        std::vector<PixelPoint> rings;
        for (Feature f : {Feature::StateDewPoint, Feature::StateWetBulb})
            for (const Marker* m : markers(chart, f)) {
                EXPECT_EQ(m->shape, MarkerShape::Ring);
                rings.push_back(m->at);
            }
        ASSERT_EQ(rings.size(), 2u);
        EXPECT_TRUE(samePoint(rings[0], dew, 1e-9));
        EXPECT_TRUE(samePoint(rings[1], wet, 1e-6));

        std::vector<std::string> shown;
        for (const Text* t : texts(chart, Feature::StateValues)) {
            shown.push_back(t->text);
            EXPECT_TRUE(g.insidePlot(t->at));
        }
        // The value texts all lie inside the plot and match stateValueLines for the settings' own
        // units and language.
        EXPECT_EQ(shown, stateValueLines(s, settings.units, settings.language));
    }
}

// Three states make a single trail polyline through their pixels in the order added, with a dot
// for each.
TEST(MarkedState, TrailJoinsTheStatesInOrder)
{
    const ChartSettings settings;
    const ChartGeometry g(settings);
    StateTrail trail;
    const MoistAirState process[] = {fromDryBulbAndHumidity(10.0, 80.0), fromDryBulbAndHumidity(25.0, 32.0),
                                     fromDryBulbAndHumidity(20.0, 60.0)};
    for (const MoistAirState& s : process)
        trail.add(s);
    const Chart chart = buildChart(settings, trail);
    const auto path = lines(chart, Feature::Trail);
    ASSERT_EQ(path.size(), 1u);
    ASSERT_EQ(path[0]->points.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(samePoint(path[0]->points[i], g.toPixel(process[i].dryBulb, process[i].humidity), 1e-9));
    const auto points = markers(chart, Feature::StatePoint);
    ASSERT_EQ(points.size(), 3u);
    // Only the newest carries its dew point, wet bulb and values.
    EXPECT_EQ(lines(chart, Feature::StateDewPoint).size(), 1u);
    EXPECT_EQ(texts(chart, Feature::StateValues).size(), 7u);
    // The values are those of the newest state (20 °C), and the Japanese label shows that default
    // settings use Japanese.
    EXPECT_EQ(texts(chart, Feature::StateValues)[0]->text, "乾球温度 20.00 °C");
    // The values cover none of the states.
    for (const Text* t : texts(chart, Feature::StateValues))
        for (const PixelPoint& p : path[0]->points) {
            // No trail point may fall inside any value text's box, edges included.
            const Box box = textBox(*t);
            EXPECT_FALSE(p.x >= box.x0 && p.x <= box.x1 && p.y >= box.y0 && p.y <= box.y1) << t->text;
        }
}

// States far outside every range, in any order, leave every coordinate
// finite and every marker on the plot.
TEST(MarkedState, ExtremeStatesDrawNothingBroken)
{
    // All 64 pairs of these extremes go into dry bulb and wet bulb (a) and humidity and dew point
    // (b). Every value is finite, so add accepts them, and the chart must still map them to finite
    // pixels and keep markers on the plot.
    const double extremes[] = {-1e308, -273.15, -1e-300, 0.0, 1e-300, 99.99, 1e6, 1e308};
    const ChartSettings settings;
    const ChartGeometry g(settings);
    for (double a : extremes)
        for (double b : extremes) {
            StateTrail trail;
            MoistAirState s = fromDryBulbAndHumidity(20.0, 50.0);
            s.dryBulb = a;
            s.humidity = b;
            s.dewPoint = b;
            s.wetBulb = a;
            trail.add(fromDryBulbAndHumidity(20.0, 50.0));
            ASSERT_TRUE(trail.add(s));
            const Chart chart = buildChart(settings, trail);
            for (const Primitive& p : chart.primitives) {
                if (const auto* line = std::get_if<Polyline>(&p)) {
                    for (const PixelPoint& q : line->points)
                        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << a << " " << b;
                }
                if (const auto* m = std::get_if<Marker>(&p)) {
                    EXPECT_TRUE(g.insidePlot(m->at)) << a << " " << b;
                }
                if (const auto* t = std::get_if<Text>(&p)) {
                    ASSERT_TRUE(std::isfinite(t->at.x) && std::isfinite(t->at.y)) << a << " " << b;
                }
            }
        }
}

// A state beyond the chart's ranges draws no marker outside the plot, and
// its values still stand inside it.
TEST(MarkedState, StateOutsideTheRangesStaysOffThePlot)
{
    // A second state at 70 °C with default settings: its markers and trail points must stay inside
    // the plot, and all seven value texts are still drawn there.
    const ChartSettings settings;
    const ChartGeometry g(settings);
    StateTrail trail;
    trail.add(fromDryBulbAndHumidity(20.0, 50.0));
    trail.add(fromDryBulbAndHumidity(70.0, 50.0));
    const Chart chart = buildChart(settings, trail);
    for (const Primitive& p : chart.primitives) {
        if (const auto* m = std::get_if<Marker>(&p)) {
            EXPECT_TRUE(g.insidePlot(m->at));
        }
        if (const auto* line = std::get_if<Polyline>(&p); line && line->feature == Feature::Trail) {
            for (const PixelPoint& q : line->points)
                EXPECT_TRUE(g.insidePlot(q));
        }
    }
    for (const Text* t : texts(chart, Feature::StateValues))
        EXPECT_TRUE(g.insidePlot(t->at));
    EXPECT_EQ(texts(chart, Feature::StateValues).size(), 7u);
}

} // namespace
