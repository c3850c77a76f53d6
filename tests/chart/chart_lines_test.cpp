/*
 * Checks the drawn line families against the engine. Each saturation, relative-humidity, wet-bulb,
 * enthalpy and volume line is found by feature and value, its pixels are read back through
 * ChartGeometry into dry bulb and humidity, and these are compared with what HygrelClass computes
 * there. Further tests cover how the families thin out on a wide range, that no line leaves the
 * plot or rises above saturation, label placement, titles per language and unit system, axis tick
 * texts, the picture for refused settings, and a cap on engine calls per build. Most cases repeat
 * at 760 and 626.48 mmHg so that pressure enters every check.
 */
#include "ChartClip.h"
#include "ChartTestSupport.h"
#include "ChartTexts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

using namespace charttest;

namespace {

// Everything but pressure, units and language keeps its default.
ChartSettings settingsAt(double pressure, UnitSystem units = UnitSystem::SI, Language language = Language::English)
{
    ChartSettings settings;
    settings.pressureMmHg = pressure;
    settings.units = units;
    settings.language = language;
    return settings;
}

struct DataPoint {
    double dryBulb;
    double humidity;
};

// This only inverts the mapping; it does not check that the pixel lies inside the plot.
DataPoint dataAt(const ChartGeometry& g, PixelPoint p) { return {g.dryBulbAt(p.x), g.humidityAt(p.y)}; }

// The pixel tolerance for a point read off a polyline drawn through samples
// of the engine's curve.
constexpr double kOnLine = 0.5;

TEST(ChartLines, SaturationCurvePassesThroughTheEnginesSaturationHumidity)
{
    for (double pressure : {760.0, 626.48}) {
        const ChartSettings settings = settingsAt(pressure);
        const ChartGeometry g(settings);
        const Chart chart = buildChart(settings);
        const auto curve = lines(chart, Feature::Saturation);
        ASSERT_EQ(curve.size(), 1u);
        for (double db : {-10.0, -5.0, 0.0, 20.0, 25.5})
            EXPECT_LT(distanceTo(curve, g.toPixel(db, saturationHumidity(pressure, db))), kOnLine) << db;
        // Every vertex is a point of the engine's curve.
        for (const PixelPoint& p : curve[0]->points) {
            const DataPoint d = dataAt(g, p);
            // A round trip through pixels adds only rounding, so a tolerance of 1e-9 leaves no
            // room for vertices placed between engine samples.
            EXPECT_NEAR(d.humidity, saturationHumidity(pressure, d.dryBulb), 1e-9) << d.dryBulb;
        }
        // It leaves the plot through the top at the dew point of the top humidity.
        HygrelClass engine(pressure);
        double top = settings.ranges.humidityMax;
        double dew = 0.0;
        // The test requires F_AH2DP to return 1. The 0.05 px tolerance that follows is ten times
        // tighter than kOnLine, so the curve's end must be computed at the top edge, not left at
        // the last sample before it.
        ASSERT_EQ(engine.F_AH2DP(top, dew), 1);
        EXPECT_TRUE(samePoint(curve[0]->points.back(), g.toPixel(dew, top), 0.05));
    }
}

TEST(ChartLines, LowerPressureRaisesTheCurvesAsTheEngineSays)
{
    const ChartSettings sea = settingsAt(760.0);
    const ChartSettings high = settingsAt(626.48);
    const ChartGeometry g(sea);
    const double xsSea = saturationHumidity(760.0, 20.0);
    const double xsHigh = saturationHumidity(626.48, 20.0);
    EXPECT_GT(xsHigh, xsSea * 1.2); // the same vapour pressure holds more water per kg of dry air
    const Chart seaChart = buildChart(sea);
    const Chart highChart = buildChart(high);
    const auto seaCurve = lines(seaChart, Feature::Saturation);
    const auto highCurve = lines(highChart, Feature::Saturation);
    EXPECT_LT(distanceTo(highCurve, g.toPixel(20.0, xsHigh)), kOnLine);
    // Being more than 10 px from the sea-level value shows the chart moved the curve, not only the
    // engine.
    EXPECT_GT(distanceTo(highCurve, g.toPixel(20.0, xsSea)), 10.0);
    EXPECT_LT(distanceTo(seaCurve, g.toPixel(20.0, xsSea)), kOnLine);
}

TEST(ChartLines, RelativeHumidityLinesPassThroughTheStatesOfTheirHumidity)
{
    for (double pressure : {760.0, 626.48}) {
        const ChartSettings settings = settingsAt(pressure);
        const ChartGeometry g(settings);
        const Chart chart = buildChart(settings);
        // At the default range every 10 % line from 10 to 90 must be drawn.
        for (int rh = 10; rh <= 90; rh += 10)
            EXPECT_FALSE(lines(chart, Feature::RelativeHumidity, rh).empty()) << rh;
        struct Case {
            double dryBulb, relativeHumidity;
        };
        for (Case c : {Case{0.0, 50.0}, Case{20.0, 50.0}, Case{35.0, 50.0}, Case{12.3, 30.0}, Case{42.0, 10.0}}) {
            // The slots follow MoistAirState's order: dry bulb, relative humidity, humidity,
            // enthalpy, volume, wet bulb, dew point. Here only the first two are inputs, and slot
            // 2 is read as humidity afterwards.
            double s[7] = {c.dryBulb, c.relativeHumidity};
            HygrelClass engine(pressure);
            ASSERT_EQ(engine.C_DBRH(s[0], s[1], s[2], s[3], s[4], s[5], s[6]), 1);
            EXPECT_LT(distanceTo(lines(chart, Feature::RelativeHumidity, c.relativeHumidity), g.toPixel(s[0], s[2])),
                      kOnLine)
                << c.dryBulb << " degC " << c.relativeHumidity << " %";
        }
    }
}

TEST(ChartLines, WetBulbLinesPassThroughTheStatesOfTheirWetBulb)
{
    for (double pressure : {760.0, 626.48}) {
        const ChartSettings settings = settingsAt(pressure);
        const ChartGeometry g(settings);
        const Chart chart = buildChart(settings);
        struct Case {
            double dryBulb, wetBulb;
        };
        for (Case c : {Case{25.0, 20.0}, Case{30.0, 15.0}, Case{10.0, 5.0}, Case{40.0, 25.0}, Case{5.0, 0.0},
                       Case{0.0, -5.0}}) {
            // Here the inputs are dry bulb in slot 0 and wet bulb in slot 5; humidity is read from
            // slot 2 after C_DBWB returns 1.
            double s[7] = {c.dryBulb, 0.0, 0.0, 0.0, 0.0, c.wetBulb};
            HygrelClass engine(pressure);
            ASSERT_EQ(engine.C_DBWB(s[0], s[1], s[2], s[3], s[4], s[5], s[6]), 1);
            EXPECT_LT(distanceTo(lines(chart, Feature::WetBulb, c.wetBulb), g.toPixel(s[0], s[2])), kOnLine)
                << c.dryBulb << " degC, wet bulb " << c.wetBulb;
        }
        // Each wet-bulb line starts on the saturation curve at its own temperature.
        for (double wb : {0.0, 10.0, 20.0}) {
            const auto line = lines(chart, Feature::WetBulb, wb);
            ASSERT_FALSE(line.empty());
            // The 1e-6 px tolerance demands that the line's first vertex be exactly the saturation
            // point at the line's own temperature.
            EXPECT_TRUE(samePoint(line.front()->points.front(), g.toPixel(wb, saturationHumidity(pressure, wb)), 1e-6));
        }
    }
}

TEST(ChartLines, EnthalpyLinesEveryTenKilojoulesOrFiveKilocalories)
{
    struct Case {
        UnitSystem units;
        std::set<double> values;
        int mode;
    };
    // SI expects lines every 10 from -10 to 120 and MKS every 5 from 0 to 30. The mode field is
    // what the test sets as the engine's Mode for each case: 1 with SI, 0 with MKS.
    const Case cases[] = {
        {UnitSystem::SI, {-10, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}, 1},
        {UnitSystem::MKS, {0, 5, 10, 15, 20, 25, 30}, 0},
    };
    for (const Case& c : cases) {
        const ChartSettings settings = settingsAt(760.0, c.units);
        const ChartGeometry g(settings);
        const Chart chart = buildChart(settings);
        std::set<double> drawn;
        for (const Polyline* line : lines(chart, Feature::Enthalpy))
            drawn.insert(line->value);
        EXPECT_EQ(drawn, c.values);
        HygrelClass engine;
        engine.Mode = c.mode;
        for (const Polyline* line : lines(chart, Feature::Enthalpy))
            for (std::size_t i = 0; i < line->points.size(); ++i) {
                DataPoint d = dataAt(g, line->points[i]);
                double en = 0.0;
                engine.F_DBAH2EN(d.dryBulb, d.humidity, en);
                // Interior vertices are engine points; clipped ends lie on a chord.
                const bool interior = i > 0 && i + 1 < line->points.size();
                EXPECT_NEAR(en, line->value, interior ? 1e-9 : 0.05) << line->value;
            }
    }
}

TEST(ChartLines, VolumeLinesEveryHundredthOfACubicMetre)
{
    const ChartSettings settings = settingsAt(760.0);
    const ChartGeometry g(settings);
    const Chart chart = buildChart(settings);
    std::set<long> hundredths;
    for (const Polyline* line : lines(chart, Feature::Volume)) {
        // lround of value·100 turns each line into whole hundredths, so 0.85 becomes 85 and the
        // set comparison is exact. The next check separately requires the value to be a whole
        // hundredth.
        hundredths.insert(std::lround(line->value * 100.0));
        EXPECT_NEAR(line->value * 100.0, std::round(line->value * 100.0), 1e-9);
    }
    std::set<long> expected;
    // The expected volumes are 0.75 through 0.95, 21 lines.
    for (long k = 75; k <= 95; ++k)
        expected.insert(k);
    EXPECT_EQ(hundredths, expected);
    HygrelClass engine;
    // Only the 0.85 line is traced point by point, and every vertex, ends included, must hit it
    // within 1e-9.
    for (const Polyline* line : lines(chart, Feature::Volume, 0.85))
        for (const PixelPoint& p : line->points) {
            DataPoint d = dataAt(g, p);
            double sv = 0.0;
            engine.F_DBAH2SV(d.dryBulb, d.humidity, sv);
            EXPECT_NEAR(sv, 0.85, 1e-9);
        }
}

// On a wide range each family keeps a readable number of lines, on steps
// that are whole multiples of its usual step.
TEST(ChartLines, WideRangeThinsEachFamily)
{
    ChartSettings settings = settingsAt(760.0);
    // Dry bulb runs from 20 to 90 and humidity up to 0.2, several times the default's last tick of
    // 0.030.
    settings.ranges = {20.0, 90.0, 0.2};
    const Chart chart = buildChart(settings);
    struct Family {
        Feature feature;
        double step;
    };
    for (Family f : {Family{Feature::WetBulb, 5.0}, Family{Feature::Enthalpy, 10.0}, Family{Feature::Volume, 0.01}}) {
        std::set<double> values;
        for (const Polyline* line : lines(chart, f.feature))
            values.insert(line->value);
        // Between 4 and 30 distinct values per family, and each value a whole multiple of the
        // family's usual step.
        EXPECT_GE(values.size(), 4u);
        EXPECT_LE(values.size(), 30u);
        for (double v : values)
            EXPECT_NEAR(v / f.step, std::round(v / f.step), 1e-6) << v;
    }
    std::set<double> enthalpies;
    for (const Polyline* line : lines(chart, Feature::Enthalpy))
        enthalpies.insert(line->value);
    // A step of 10 would draw both 50 and 60, so requiring exactly one rules that out while still
    // asking for a line in the middle of the range.
    EXPECT_EQ(enthalpies.count(50.0) + enthalpies.count(60.0), 1u); // a wider step than 10
}

// No line of constant property runs into the fog region above saturation,
// and every curve stays inside the plot.
TEST(ChartLines, LinesStayUnderSaturationAndInsideThePlot)
{
    // 1000 mmHg adds a pressure above 760, and MKS is paired with the lower pressure.
    for (const ChartSettings& settings : {settingsAt(760.0), settingsAt(626.48, UnitSystem::MKS), settingsAt(1000.0)}) {
        const ChartGeometry g(settings);
        const Chart chart = buildChart(settings);
        for (Feature f : {Feature::Saturation, Feature::RelativeHumidity, Feature::WetBulb, Feature::Enthalpy,
                          Feature::Volume, Feature::DryBulbGrid, Feature::HumidityGrid})
            for (const Polyline* line : lines(chart, f))
                for (const PixelPoint& p : line->points) {
                    EXPECT_TRUE(g.insidePlot(p)) << static_cast<int>(f) << " " << line->value;
                    const DataPoint d = dataAt(g, p);
                    // A tenth of a pixel of slack for the ends found by halving.
                    const double slack = 0.1 * settings.ranges.humidityMax / (g.bottom() - g.top());
                    EXPECT_LE(d.humidity, saturationHumidity(settings.pressureMmHg, d.dryBulb) + slack)
                        << static_cast<int>(f) << " " << line->value << " at " << d.dryBulb;
                }
    }
}

// Labels and tick numbers never cover one another and stay in the picture.
TEST(ChartLabels, NoTwoLabelsOverlap)
{
    for (Language language : {Language::Japanese, Language::English})
        for (UnitSystem units : {UnitSystem::SI, UnitSystem::MKS})
            for (double pressure : {760.0, 626.48}) {
                const ChartSettings settings = settingsAt(pressure, units, language);
                const Chart chart = buildChart(settings);
                // Only unrotated texts are collected, as Boxes from textBox, for the overlap and
                // containment checks.
                std::vector<Box> boxes;
                for (Feature f : {Feature::LineLabel, Feature::AxisTick, Feature::AxisTitle, Feature::Title,
                                  Feature::Legend})
                    for (const Text* t : texts(chart, f))
                        if (t->rotation == 0.0)
                            boxes.push_back(textBox(*t));
                const Box picture{0.0, 0.0, settings.layout.width, settings.layout.height};
                for (std::size_t i = 0; i < boxes.size(); ++i) {
                    EXPECT_TRUE(picture.contains(boxes[i]));
                    for (std::size_t j = i + 1; j < boxes.size(); ++j)
                        EXPECT_FALSE(boxes[i].overlaps(boxes[j])) << i << " and " << j;
                }
                // At least 30 line labels must remain, so the overlap check cannot pass just
                // because labels are missing.
                EXPECT_GE(texts(chart, Feature::LineLabel).size(), 30u);
            }
}

struct WordsCase {
    Language language;
    UnitSystem units;
    double pressure;
    const char* title;
    const char* dryBulbAxis;
    const char* humidityAxis;
    const char* enthalpyLegend;
};

class ChartWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(ChartWordsTest, TitlesAxesAndLegendInTheLanguageAndUnitSystem)
{
    const WordsCase& c = GetParam();
    const Chart chart = buildChart(settingsAt(c.pressure, c.units, c.language));
    ASSERT_EQ(texts(chart, Feature::Title).size(), 1u);
    EXPECT_EQ(texts(chart, Feature::Title)[0]->text, c.title);
    std::set<std::string> axes;
    for (const Text* t : texts(chart, Feature::AxisTitle))
        axes.insert(t->text);
    EXPECT_EQ(axes, (std::set<std::string>{c.dryBulbAxis, c.humidityAxis}));
    std::set<std::string> legend;
    for (const Text* t : texts(chart, Feature::Legend))
        legend.insert(t->text);
    EXPECT_EQ(legend.count(c.enthalpyLegend), 1u);
    // Five legend texts in all, one of them the enthalpy entry.
    EXPECT_EQ(legend.size(), 5u);
}

// SI titles give the pressure in kPa and MKS titles in mmHg; for example, 626.48 mmHg appears as
// 83.524 kPa. The 700.5 case checks that a non-round pressure is printed as given.
INSTANTIATE_TEST_SUITE_P(
    LanguagesAndUnits, ChartWordsTest,
    ::testing::Values(
        WordsCase{Language::English, UnitSystem::SI, 760.0, "Psychrometric chart (101.325 kPa)",
                  "Dry-bulb temperature [°C]", "Absolute humidity [kg/kg']", "Specific enthalpy [kJ/kg]"},
        WordsCase{Language::English, UnitSystem::MKS, 760.0, "Psychrometric chart (760 mmHg)",
                  "Dry-bulb temperature [°C]", "Absolute humidity [kg/kg']", "Specific enthalpy [kcal/kg]"},
        WordsCase{Language::Japanese, UnitSystem::SI, 626.48, "空気線図 (83.524 kPa)", "乾球温度 [°C]",
                  "絶対湿度 [kg/kg']", "比エンタルピ [kJ/kg]"},
        WordsCase{Language::Japanese, UnitSystem::MKS, 626.48, "空気線図 (626.48 mmHg)", "乾球温度 [°C]",
                  "絶対湿度 [kg/kg']", "比エンタルピ [kcal/kg]"},
        WordsCase{Language::English, UnitSystem::MKS, 700.5, "Psychrometric chart (700.5 mmHg)",
                  "Dry-bulb temperature [°C]", "Absolute humidity [kg/kg']", "Specific enthalpy [kcal/kg]"}));

TEST(ChartAxes, TickNumbersOnBothAxes)
{
    const Chart chart = buildChart(settingsAt(760.0));
    std::vector<std::string> ticks;
    for (const Text* t : texts(chart, Feature::AxisTick))
        ticks.push_back(t->text);
    const std::vector<std::string> expected = {"-10", "-5",    "0",     "5",     "10",    "15",   "20",
                                               "25",  "30",    "35",    "40",    "45",    "50",   "0.000",
                                               "0.005", "0.010", "0.015", "0.020", "0.025", "0.030"};
    // Dry-bulb ticks every 5 from -10 to 50 come first, then humidity ticks every 0.005 with three
    // decimals. The vectors are compared whole, so the order matters.
    EXPECT_EQ(ticks, expected);
}

TEST(ChartBuild, RefusedDescriptionDrawsOnlyTheReason)
{
    ChartSettings settings;
    // A negative humidity top is refused. The chart then holds a single primitive, the message
    // text, and it must equal checkChartSettings's message.
    settings.ranges.humidityMax = -1.0;
    const Chart chart = buildChart(settings);
    ASSERT_EQ(chart.primitives.size(), 1u);
    const auto message = texts(chart, Feature::Message);
    ASSERT_EQ(message.size(), 1u);
    EXPECT_EQ(message[0]->text, checkChartSettings(settings).message);

    // A NaN width cannot size the picture, yet the result must still have a positive width and one
    // message.
    settings.layout.width = std::nan("");
    const Chart fallback = buildChart(settings);
    EXPECT_GT(fallback.width, 0.0);
    EXPECT_EQ(texts(fallback, Feature::Message).size(), 1u);
}

// Fast enough to rebuild on every resize: a bounded number of engine calls,
// whatever the picture's size. The time is printed for the record.
TEST(ChartBuild, BoundedEngineCallsAtEverySize)
{
    for (double width : {400.0, 960.0, 4000.0}) {
        ChartSettings settings;
        settings.layout.width = width;
        settings.layout.height = width * 2.0 / 3.0;
        StateTrail trail;
        // Only dry bulb 25 and relative humidity 50 are set; the remaining slots are left to
        // C_DBRH.
        double s[7] = {25.0, 50.0};
        HygrelClass engine;
        ASSERT_EQ(engine.C_DBRH(s[0], s[1], s[2], s[3], s[4], s[5], s[6]), 1);
        trail.add({s[0], s[1], s[2], s[3], s[4], s[5], s[6]});
        BuildStats stats;
        const auto start = std::chrono::steady_clock::now();
        buildChart(settings, trail, &stats);
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        // The cap of 4000 relation calls holds at every width, so the count must not grow with the
        // pixel size. The time is only recorded, never compared.
        EXPECT_LE(stats.relationCalls, 4000) << width;
        RecordProperty("build_ms_" + std::to_string(static_cast<int>(width)), std::to_string(spent.count()));
        std::printf("width %.0f: %ld engine calls, %.2f ms\n", width, stats.relationCalls, spent.count());
    }
}

} // namespace
