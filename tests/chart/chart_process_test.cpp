// A process on the chart: the arrow from state to state with its head, a
// coil's line on to its apparatus dew point, two streams mixed with the
// mixed air on their line, the figures panel; and the comfort zone, shaded
// under every line and only where it is asked for.
#include "ChartClip.h"
#include "ChartTestSupport.h"
#include "SvgWriter.h"
#include "vapcore_processes.h"

#include <gtest/gtest.h>

namespace {

using namespace charttest;

// Computes the state through vapcore in MKS at 760 mmHg from dry bulb and relative humidity.
// EXPECT_EQ reports a failure without stopping the test, and the fields are copied in
// MoistAirState's order.
MoistAirState moist(double db, double rh)
{
    VapcoreState s{};
    EXPECT_EQ(vapcore_state(VAPCORE_DB, db, VAPCORE_RH, rh, VAPCORE_MKS, 760.0, &s), VAPCORE_OK);
    return MoistAirState{s.DB, s.RH, s.AH, s.EN, s.SV, s.WB, s.DP};
}

MoistAirState moist(const VapcoreState& s)
{
    // For states computed in SI: the enthalpy is converted with vapcore_kcal_from_kj so it matches
    // the MKS states from the overload above.
    return MoistAirState{s.DB, s.RH, s.AH, vapcore_kcal_from_kj(s.EN), s.SV, s.WB, s.DP};
}

ChartSettings english()
{
    ChartSettings settings;
    settings.language = Language::English;
    return settings;
}

// Builds a fresh geometry on each call. It must be given the same settings as buildChart, or the
// pixels will not match.
PixelPoint at(const ChartSettings& settings, const MoistAirState& s)
{
    return ChartGeometry(settings).toPixel(s.dryBulb, s.humidity);
}

TEST(ProcessOnChart, IsAnArrowFromStateToStateWithItsHeadAtTheOutlet)
{
    const ChartSettings settings = english();
    ProcessPicture process;
    process.from = moist(30, 60);
    process.to = moist(14, 95);
    // The figure texts are expected back verbatim in the panel, in the order given.
    process.figures = {"total heat  -31.387 kW", "SHR  0.499"};
    const Chart chart = buildChart(settings, StateTrail(), process);

    // The shaft is the ProcessArrow line with value 0 and the head the one with value 1, which is
    // how the test tells them apart.
    const auto shaft = lines(chart, Feature::ProcessArrow, 0.0);
    ASSERT_EQ(shaft.size(), 1u);
    ASSERT_EQ(shaft[0]->points.size(), 2u);
    const PixelPoint from = at(settings, process.from), to = at(settings, process.to);
    EXPECT_TRUE(samePoint(shaft[0]->points[0], from, 1e-9));
    EXPECT_TRUE(samePoint(shaft[0]->points[1], to, 1e-9));

    const auto head = lines(chart, Feature::ProcessArrow, 1.0);
    ASSERT_EQ(head.size(), 1u);
    // Three points: a wing, the tip at the outlet, the other wing.
    ASSERT_EQ(head[0]->points.size(), 3u);
    EXPECT_TRUE(samePoint(head[0]->points[1], to, 1e-9));
    // Both wings are as long as the head and lie back along the shaft, one each side.
    const double ux = (to.x - from.x) / std::hypot(to.x - from.x, to.y - from.y);
    const double uy = (to.y - from.y) / std::hypot(to.x - from.x, to.y - from.y);
    double sides[2];
    for (int w = 0; w < 2; ++w) {
        const PixelPoint wing = head[0]->points[w == 0 ? 0 : 2];
        const double dx = to.x - wing.x, dy = to.y - wing.y;
        EXPECT_NEAR(std::hypot(dx, dy), kArrowHeadLength, 1e-9);
        // Each wing's projection on the shaft direction, divided by its length, must be the cosine
        // of the half angle, so each wing sits kArrowHeadHalfAngle degrees off the shaft.
        EXPECT_NEAR((dx * ux + dy * uy) / kArrowHeadLength, std::cos(kArrowHeadHalfAngle * M_PI / 180.0), 1e-9);
        // The sign of this 2D cross product tells which side of the shaft the wing is on.
        sides[w] = dx * uy - dy * ux;
    }
    EXPECT_LT(sides[0] * sides[1], 0.0);

    // A plain arrow marks only its inlet; the outlet is shown by the head.
    const auto inlet = markers(chart, Feature::ProcessPoint);
    ASSERT_EQ(inlet.size(), 1u);
    EXPECT_TRUE(samePoint(inlet[0]->at, from, 1e-9));

    const auto panel = texts(chart, Feature::ProcessFigures);
    ASSERT_EQ(panel.size(), 2u);
    EXPECT_EQ(panel[0]->text, "total heat  -31.387 kW");
    EXPECT_EQ(panel[1]->text, "SHR  0.499");
    const ChartGeometry geometry(settings);
    // Larger y is lower on screen, so the panel lists the figures top to bottom in the order
    // given.
    EXPECT_LT(panel[0]->at.y, panel[1]->at.y);
    EXPECT_TRUE(geometry.insidePlot(panel[1]->at));
    // Below the legend, overlapping none of its texts.
    for (const Text* legend : texts(chart, Feature::Legend))
        for (const Text* line : panel)
            EXPECT_FALSE(textBox(*legend).overlaps(textBox(*line))) << legend->text << " / " << line->text;
}

TEST(ProcessOnChart, CoilGoesOnToItsApparatusDewPoint)
{
    const ChartSettings settings = english();
    VapcoreState in{}, out{}, adp{};
    ASSERT_EQ(vapcore_state(VAPCORE_DB, 30, VAPCORE_RH, 60, VAPCORE_SI, 760, &in), VAPCORE_OK);
    // The coil call fills the outlet and the apparatus dew point; its last output pointer is
    // passed as nullptr.
    ASSERT_EQ(vapcore_coil(&in, 11, 0.15, 760, &out, &adp, nullptr), VAPCORE_OK);
    ProcessPicture process;
    process.shape = ProcessShape::Coil;
    process.from = moist(in);
    process.to = moist(out);
    process.adp = moist(adp);
    const Chart chart = buildChart(settings, StateTrail(), process);
    const auto line = lines(chart, Feature::ProcessAdpLine);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_TRUE(samePoint(line[0]->points.front(), at(settings, process.to), 1e-9));
    EXPECT_TRUE(samePoint(line[0]->points.back(), at(settings, *process.adp), 1e-9));
    const auto points = markers(chart, Feature::ProcessPoint);
    ASSERT_EQ(points.size(), 2u);
    // The ADP marker comes first and is drawn as a ring.
    EXPECT_TRUE(samePoint(points[0]->at, at(settings, *process.adp), 1e-9));
    EXPECT_EQ(points[0]->shape, MarkerShape::Ring);
    // The inlet, the outlet and the ADP lie on one straight line in humidity
    // and enthalpy; on the chart within a fraction of a pixel.
    Polyline straight{{at(settings, process.from), at(settings, *process.adp)}, Pen{}, Feature::Frame, 0.0};
    EXPECT_LT(distanceTo({&straight}, at(settings, process.to)), 0.5);
}

TEST(ProcessOnChart, MixedAirLiesOnTheLineBetweenTheStreams)
{
    const ChartSettings settings = english();
    VapcoreState a{}, b{}, mixed{};
    ASSERT_EQ(vapcore_state(VAPCORE_DB, 32, VAPCORE_RH, 50, VAPCORE_SI, 760, &a), VAPCORE_OK);
    ASSERT_EQ(vapcore_state(VAPCORE_DB, 5, VAPCORE_RH, 80, VAPCORE_SI, 760, &b), VAPCORE_OK);
    // Only the mixed state is needed, so the last two outputs are passed as nullptr.
    ASSERT_EQ(vapcore_mix(&a, 1000, &b, 3000, 760, &mixed, nullptr, nullptr), VAPCORE_OK);
    ProcessPicture process;
    process.shape = ProcessShape::Mix;
    process.from = moist(a);
    process.second = moist(b);
    process.to = moist(mixed);
    const Chart chart = buildChart(settings, StateTrail(), process);
    // A mixture draws no arrow at all; its line runs from the first stream to the second.
    EXPECT_TRUE(lines(chart, Feature::ProcessArrow).empty());
    const auto line = lines(chart, Feature::ProcessMixLine);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_TRUE(samePoint(line[0]->points.front(), at(settings, process.from), 1e-9));
    EXPECT_TRUE(samePoint(line[0]->points.back(), at(settings, *process.second), 1e-9));
    const auto points = markers(chart, Feature::ProcessPoint);
    // Three markers, for both streams and the mixed air; the mixed air is found by its value of 1,
    // not by its position.
    ASSERT_EQ(points.size(), 3u);
    const Marker* mixedMark = nullptr;
    for (const Marker* m : points)
        if (m->value == 1.0)
            mixedMark = m;
    ASSERT_NE(mixedMark, nullptr);
    EXPECT_TRUE(samePoint(mixedMark->at, at(settings, process.to), 1e-9));
    // Mixing is a straight line in humidity and enthalpy; the dry bulb of a
    // mixture departs from it only by the humid heat's change with humidity,
    // under a pixel at 27 K apart.
    EXPECT_LT(distanceTo(line, mixedMark->at), 1.0);
}

TEST(ProcessOnChart, ArrowOutsideThePlotIsCutAtItsEdge)
{
    ChartSettings settings = english();
    // A dry-bulb minimum of 20 puts the 10 °C outlet left of the plot, so the shaft must end on
    // the left edge and the head is dropped.
    settings.ranges.dryBulbMin = 20.0;
    ProcessPicture process;
    process.from = moist(30, 60);
    process.to = moist(10, 95);
    const Chart chart = buildChart(settings, StateTrail(), process);
    const auto shaft = lines(chart, Feature::ProcessArrow, 0.0);
    ASSERT_EQ(shaft.size(), 1u);
    const ChartGeometry geometry(settings);
    EXPECT_NEAR(shaft[0]->points.back().x, geometry.left(), 1e-9);
    EXPECT_TRUE(lines(chart, Feature::ProcessArrow, 1.0).empty()); // no head outside the plot
}

// Each vertex's dry bulb and relative humidity, from its pixel.
void expectInsideComfortZone(const ChartSettings& settings, const Polyline& zone)
{
    const ChartGeometry geometry(settings);
    HygrelClass engine(settings.pressureMmHg);
    for (const PixelPoint& p : zone.points) {
        double db = geometry.dryBulbAt(p.x);
        double ah = geometry.humidityAt(p.y);
        double rh = 0.0;
        ASSERT_EQ(engine.F_DBAH2RH(db, ah, rh), 1);
        // The lower dry-bulb bound is 20, or the range minimum when that is higher, because the
        // zone is cut to the plot; the upper bound is 26.
        EXPECT_GE(db, std::max(20.0, settings.ranges.dryBulbMin) - 1e-9);
        EXPECT_LE(db, 26.0 + 1e-9);
        EXPECT_GE(rh, 30.0 - 0.5); // the RH curves are drawn as chords between samples
        // Relative humidity must stay at or below 60, with 1e-6 of slack.
        EXPECT_LE(rh, 60.0 + 1e-6);
    }
}

TEST(ComfortZone, IsShadedUnderEveryLineOnlyWhenAskedFor)
{
    ChartSettings settings = english();
    EXPECT_TRUE(lines(buildChart(settings), Feature::ComfortZone).empty());
    settings.comfortZone = true;
    const Chart chart = buildChart(settings);
    const auto zone = lines(chart, Feature::ComfortZone);
    ASSERT_EQ(zone.size(), 1u);
    ASSERT_TRUE(zone[0]->fill.has_value());
    // The zone must be the first primitive, so everything drawn later paints over it.
    EXPECT_TRUE(std::holds_alternative<Polyline>(chart.primitives.front()));
    EXPECT_EQ(std::get<Polyline>(chart.primitives.front()).feature, Feature::ComfortZone);
    expectInsideComfortZone(settings, *zone[0]);
    ASSERT_EQ(texts(chart, Feature::ComfortZone).size(), 1u);
    EXPECT_EQ(texts(chart, Feature::ComfortZone)[0]->text, "comfort");
    settings.language = Language::Japanese;
    // The zone's label follows the language setting.
    EXPECT_EQ(texts(buildChart(settings), Feature::ComfortZone)[0]->text, "快適域");
}

TEST(ComfortZone, IsCutToThePlot)
{
    ChartSettings settings = english();
    settings.comfortZone = true;
    // A minimum of 23 cuts through the zone, whose dry-bulb span is 20 to 26, so its leftmost
    // vertex must sit on the plot's left edge.
    settings.ranges.dryBulbMin = 23.0;
    const Chart chart = buildChart(settings);
    const auto zone = lines(chart, Feature::ComfortZone);
    ASSERT_EQ(zone.size(), 1u);
    const ChartGeometry geometry(settings);
    double leftmost = 1e9;
    for (const PixelPoint& p : zone[0]->points) {
        EXPECT_TRUE(geometry.insidePlot(p));
        leftmost = std::min(leftmost, p.x);
    }
    EXPECT_NEAR(leftmost, geometry.left(), 1e-9);
    expectInsideComfortZone(settings, *zone[0]);

    // At 30 the plot starts right of the zone's upper bound of 26, so no zone is drawn.
    settings.ranges.dryBulbMin = 30.0;
    EXPECT_TRUE(lines(buildChart(settings), Feature::ComfortZone).empty());
}

TEST(ClipPolygon, KeepsThePartInsideTheBox)
{
    const Box box{0, 0, 10, 10};
    // A rectangle half outside on the left is cut to its right half and keeps four vertices. A
    // triangle wholly outside vanishes, and one wholly inside keeps its three.
    const auto half = clipPolygon({{-5, 2}, {5, 2}, {5, 8}, {-5, 8}}, box);
    ASSERT_EQ(half.size(), 4u);
    for (const PixelPoint& p : half) {
        EXPECT_GE(p.x, 0.0);
        EXPECT_LE(p.x, 5.0);
    }
    EXPECT_TRUE(clipPolygon({{20, 20}, {30, 20}, {30, 30}}, box).empty());
    EXPECT_EQ(clipPolygon({{1, 1}, {2, 1}, {2, 2}}, box).size(), 3u);
}

TEST(ProcessOnChart, SvgHoldsTheZoneAsAFilledPolygonAndTheProcess)
{
    ChartSettings settings = english();
    settings.comfortZone = true;
    ProcessPicture process;
    process.from = moist(30, 60);
    process.to = moist(14, 95);
    process.figures = {"SHR  0.499"};
    // The SVG is checked by substring: the zone polygon with its class and fill, the arrow's
    // class, and the figure text.
    const std::string svg = writeSvg(buildChart(settings, StateTrail(), process));
    EXPECT_NE(svg.find("<polygon class=\"comfort-zone\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#d6f0d6\""), std::string::npos);
    EXPECT_NE(svg.find("class=\"process-arrow\""), std::string::npos);
    EXPECT_NE(svg.find("SHR  0.499"), std::string::npos);
    // The zone's class appears before the saturation curve's, so in document order it is painted
    // beneath it.
    EXPECT_LT(svg.find("comfort-zone"), svg.find("class=\"saturation\""));
}

} // namespace
