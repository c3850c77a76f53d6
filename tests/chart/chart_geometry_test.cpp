/*
 * Checks the mapping between chart states and pixels, the polyline clipper and the lookup from a
 * clicked pixel to a state. ChartGeometry is run over four settings of different ranges and
 * picture sizes: the corners of the ranges must land on the plot margins, and pixel to state to
 * pixel must round-trip. clipPolyline is run over a table of cases against one 100 by 50 box,
 * including non-finite points. stateAtPixel is checked on rejected pixels, on an undrawable chart
 * and on the texts it yields. A final test takes the whole path: the texts are read back as typed
 * values, the engine computes the state, and the chart built from it must put its state marker on
 * the clicked pixel.
 */
#include "ChartClip.h"
#include "ChartTestSupport.h"
#include "FieldText.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace charttest;

namespace {

// Ranges are set in the order {dryBulbMin, dryBulbMax, humidityMax}, as the tests read them back;
// the margins keep their defaults.
ChartSettings settingsWith(double dbMin, double dbMax, double ahMax, double width, double height)
{
    ChartSettings settings;
    settings.ranges = {dbMin, dbMax, ahMax};
    settings.layout.width = width;
    settings.layout.height = height;
    return settings;
}

// The default settings plus three variations, including a range below zero and non-round picture
// sizes; every geometry test loops over all four.
const ChartSettings kSettings[] = {
    ChartSettings{},
    settingsWith(0.0, 40.0, 0.02, 640.0, 480.0),
    settingsWith(-30.0, 10.0, 0.005, 1234.0, 777.0),
    settingsWith(20.0, 95.0, 0.5, 2000.0, 1500.0),
};

TEST(ChartGeometry, EdgesOfTheRangesAreTheEdgesOfThePlot)
{
    for (const ChartSettings& settings : kSettings) {
        const ChartGeometry g(settings);
        const PixelPoint lowerLeft = g.toPixel(settings.ranges.dryBulbMin, 0.0);
        const PixelPoint upperRight = g.toPixel(settings.ranges.dryBulbMax, settings.ranges.humidityMax);
        EXPECT_DOUBLE_EQ(lowerLeft.x, settings.layout.marginLeft);
        // Zero humidity sits on the bottom margin because pixel y grows downward while humidity
        // grows upward.
        EXPECT_DOUBLE_EQ(lowerLeft.y, settings.layout.height - settings.layout.marginBottom);
        EXPECT_DOUBLE_EQ(upperRight.x, settings.layout.width - settings.layout.marginRight);
        EXPECT_DOUBLE_EQ(upperRight.y, settings.layout.marginTop);
    }
}

TEST(ChartGeometry, StateToPixelAndBackRoundTrips)
{
    for (const ChartSettings& settings : kSettings) {
        const ChartGeometry g(settings);
        const double dbSpan = settings.ranges.dryBulbMax - settings.ranges.dryBulbMin;
        // The fractions 0 and 1 hit the plot's edges, so insidePlot has to count its border as
        // inside.
        for (double fx : {0.0, 0.1234, 0.5, 0.987, 1.0})
            for (double fy : {0.0, 0.333, 0.75, 1.0}) {
                const double db = settings.ranges.dryBulbMin + fx * dbSpan;
                const double ah = fy * settings.ranges.humidityMax;
                const PixelPoint p = g.toPixel(db, ah);
                EXPECT_TRUE(g.insidePlot(p));
                // Tolerances scale with each span, so settings with different spans are held to
                // the same relative precision.
                EXPECT_NEAR(g.dryBulbAt(p.x), db, 1e-12 * dbSpan);
                EXPECT_NEAR(g.humidityAt(p.y), ah, 1e-12 * settings.ranges.humidityMax);
                const PixelPoint back = g.toPixel(g.dryBulbAt(p.x), g.humidityAt(p.y));
                EXPECT_TRUE(samePoint(back, p, 1e-9));
            }
    }
}

TEST(ChartGeometry, DryBulbGrowsRightwardsAndHumidityUpwards)
{
    const ChartGeometry g(ChartSettings{});
    EXPECT_LT(g.toPixel(10.0, 0.01).x, g.toPixel(11.0, 0.01).x);
    EXPECT_GT(g.toPixel(10.0, 0.01).y, g.toPixel(10.0, 0.011).y);
}

struct ClipCase {
    const char* name;
    std::vector<PixelPoint> points;
    std::vector<std::vector<PixelPoint>> parts;
};

class ClipPolylineTest : public ::testing::TestWithParam<ClipCase> {};

// Each case is clipped against x 0..100, y 0..50. The result is a list of separate runs, one for
// each stretch of the input inside the box.
TEST_P(ClipPolylineTest, KeepsThePartsInsideTheBox)
{
    const Box box{0.0, 0.0, 100.0, 50.0};
    const auto parts = clipPolyline(GetParam().points, box);
    ASSERT_EQ(parts.size(), GetParam().parts.size()) << GetParam().name;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        ASSERT_EQ(parts[i].size(), GetParam().parts[i].size()) << GetParam().name;
        for (std::size_t k = 0; k < parts[i].size(); ++k)
            EXPECT_TRUE(samePoint(parts[i][k], GetParam().parts[i][k], 1e-9))
                << GetParam().name << " part " << i << " point " << k;
    }
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Worked corner case: the segment (-10,60) to (110,-10) falls 7 in y for every 12 in x. It reaches
// y=50 at x=-10+10·12/7≈7.1429 and y=0 at x=-10+60·12/7≈92.857, which are the two expected ends. A
// segment with an infinite or NaN end yields nothing, and the run restarts after it. A single
// point or an input wholly outside gives no part.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipPolylineTest,
    ::testing::Values(
        ClipCase{"inside", {{10, 10}, {20, 20}, {30, 10}}, {{{10, 10}, {20, 20}, {30, 10}}}},
        ClipCase{"leaves the top", {{10, 10}, {10, -10}}, {{{10, 10}, {10, 0}}}},
        ClipCase{"enters from the left", {{-10, 20}, {10, 20}, {20, 30}}, {{{0, 20}, {10, 20}, {20, 30}}}},
        ClipCase{"crosses the corner region", {{-10, 60}, {110, -10}}, {{{7.142857142857143, 50}, {92.85714285714286, 0}}}},
        ClipCase{"leaves and comes back", {{10, 10}, {10, 80}, {20, 80}, {20, 10}}, {{{10, 10}, {10, 50}}, {{20, 50}, {20, 10}}}},
        ClipCase{"all outside", {{-10, -10}, {-20, 60}}, {}},
        ClipCase{"one point", {{10, 10}}, {}},
        ClipCase{"on the edge", {{0, 0}, {100, 0}}, {{{0, 0}, {100, 0}}}},
        ClipCase{"an end at infinity", {{10, 10}, {kInfinity, 10}, {20, 20}, {30, 20}}, {{{20, 20}, {30, 20}}}},
        ClipCase{"an end not a number", {{10, 10}, {std::nan(""), 10}}, {}}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so every other
        // character in a case name becomes an underscore.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(ChartClick, OutsideThePlotIsNoClick)
{
    const ChartSettings settings;
    const ChartGeometry g(settings);
    // Half a pixel past each edge, negative and huge coordinates, and a NaN x, which fails every
    // comparison but must still be rejected.
    const PixelPoint outside[] = {
        {g.left() - 0.5, (g.top() + g.bottom()) / 2}, {g.right() + 0.5, (g.top() + g.bottom()) / 2},
        {(g.left() + g.right()) / 2, g.top() - 0.5},  {(g.left() + g.right()) / 2, g.bottom() + 0.5},
        {-1.0, -1.0},                                  {1e300, 1e300},
        {std::nan(""), 100.0},
    };
    for (const PixelPoint& p : outside)
        EXPECT_FALSE(stateAtPixel(settings, p).has_value()) << p.x << "," << p.y;
}

TEST(ChartClick, NoClickOnAChartThatCannotBeDrawn)
{
    ChartSettings settings;
    // A zero dry-bulb span makes the chart undrawable, and stateAtPixel must then give no state
    // even for a pixel inside the usual plot.
    settings.ranges.dryBulbMax = settings.ranges.dryBulbMin;
    EXPECT_FALSE(stateAtPixel(settings, {300.0, 300.0}).has_value());
}

TEST(ChartClick, GivesTheStateAndTheTextsTheFieldsWouldShow)
{
    const ChartSettings settings;
    const ChartGeometry g(settings);
    const auto state = stateAtPixel(settings, g.toPixel(25.0, 0.01));
    ASSERT_TRUE(state.has_value());
    EXPECT_NEAR(state->dryBulb, 25.0, 1e-9);
    EXPECT_NEAR(state->humidity, 0.01, 1e-12);
    // Dry bulb comes with two decimals and humidity with five, as the fields would show them.
    EXPECT_EQ(state->dryBulbText, "25.00");
    EXPECT_EQ(state->humidityText, "0.01000");

    const auto corner = stateAtPixel(settings, {g.left(), g.bottom()});
    ASSERT_TRUE(corner.has_value());
    // The bottom-left corner is the dry-bulb minimum, -10 in the default settings, and zero
    // humidity.
    EXPECT_EQ(corner->dryBulbText, "-10.00");
    EXPECT_EQ(corner->humidityText, "0.00000");
}

// A click fills DB and X as if typed, the calculator computes the state
// from that pair, and the chart marks it where the click was.
TEST(ChartClick, ClickThatCalculatesIsMarkedWhereItWasMade)
{
    // A second, lower pressure checks that the click path follows the chart's pressure, not just
    // 760 mmHg.
    for (double pressure : {760.0, 626.48}) {
        ChartSettings settings;
        settings.pressureMmHg = pressure;
        const ChartGeometry g(settings);
        for (PixelPoint click : {PixelPoint{400.5, 420.25}, PixelPoint{700.0, 300.0}, PixelPoint{120.0, 560.0}}) {
            const auto clicked = stateAtPixel(settings, click);
            ASSERT_TRUE(clicked.has_value());
            MoistAirState s;
            // The texts are parsed as if typed, so the rounding in them is part of what reaches
            // the marker.
            ASSERT_TRUE(hygrel::ReadFieldNumber(clicked->dryBulbText, false, s.dryBulb));
            ASSERT_TRUE(hygrel::ReadFieldNumber(clicked->humidityText, false, s.humidity));
            HygrelClass engine(pressure);
            // The test requires C_DBAH to return 1 before it builds the trail from s.
            ASSERT_EQ(engine.C_DBAH(s.dryBulb, s.relativeHumidity, s.humidity, s.enthalpy, s.volume, s.wetBulb,
                                    s.dewPoint),
                      1);
            StateTrail trail;
            ASSERT_TRUE(trail.add(s));
            const Chart chart = buildChart(settings, trail);
            const auto points = markers(chart, Feature::StatePoint);
            // Exactly one state marker, since the trail holds one state.
            ASSERT_EQ(points.size(), 1u);
            // The typed texts are rounded to 0.01 K and 1e-5 kg/kg': well within a pixel.
            EXPECT_TRUE(samePoint(points[0]->at, click, 0.5)) << points[0]->at.x << "," << points[0]->at.y;
            // Using at(0) throws instead of reading past the end if no value text was drawn. With
            // default settings the first StateValues text is the Japanese dry-bulb line, carrying
            // the clicked text unchanged.
            EXPECT_EQ(texts(chart, Feature::StateValues).at(0)->text, "乾球温度 " + clicked->dryBulbText + " °C");
        }
    }
}

} // namespace
