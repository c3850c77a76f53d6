// The chart window: opened from the popup menu beside the calculator, drawn
// through its paint box, the computed states marked, a click on the plot
// that calculates, the range fields, saving as SVG and PNG, and the air it
// shows following the calculator's pressure and units.
#include "AppFixture.h"

#include "ChartBuilder.h"
#include "ChartPainter.h"
#include "ChartRelations.h"
#include "ChartWindow.h"
#include "Pressure.h"
#include "ui/Graphics.h"

#include <QImage>
#include <QXmlStreamReader>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

using apptest::AppTest;
using apptest::ConfigHome;
using apptest::WriteSettings;
namespace chart = hygrel::chart;

namespace {

// Fixture that starts the calculator in a chosen language, opens the chart from its popup menu,
// and enters states the way a person does.
class ChartWindowTest : public AppTest {
protected:
    TChartForm* OpenChart(const std::vector<std::string>& parameters = {"/ENG"})
    {
        StartWindow(parameters);
        ShowWindow();
        // Events are processed after the click so the chart window's pending show and paint work
        // runs before its pointer is read back.
        form->Chart->Click();
        QApplication::processEvents();
        return form->ChartForm();
    }

    // One calculation from the DB/RH pair, with Enter pressed in the RH field.
    void Calculate(const std::string& db, const std::string& rh)
    {
        Type(form->DB, db);
        Type(form->RH, rh);
        Press(form->RH, Qt::Key_Return);
    }

    // The picture the paint box shows now.
    QImage Shown(TChartForm* chartForm) { return chartForm->ChartBox->Widget()->grab().toImage(); }
};

// Whether a pixel within `radius` of (x, y) has the colour (within a small
// difference for the smoothing of edges).
bool ColourNear(const QImage& image, double x, double y, chart::Color colour, int radius = 2)
{
    // Searches the square of side 2 radius + 1 around the rounded point, which is 25 pixels for
    // radius 2, and skips pixels off the image. A pixel matches when its red, green and blue
    // differences add up to less than 40, allowing for smoothed edges.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx, py = static_cast<int>(std::lround(y)) + dy;
            if (px < 0 || py < 0 || px >= image.width() || py >= image.height())
                continue;
            const QColor c = image.pixelColor(px, py);
            if (std::abs(c.red() - colour.r) + std::abs(c.green() - colour.g) + std::abs(c.blue() - colour.b) < 40)
                return true;
        }
    return false;
}

// Keeps the primitives of one variant alternative T whose feature tag matches, in the order the
// chart list holds them.
template <class T>
std::vector<T> PrimitivesOf(const chart::Chart& drawn, chart::Feature feature)
{
    std::vector<T> found;
    for (const auto& p : drawn.primitives)
        if (const auto* typed = std::get_if<T>(&p); typed && typed->feature == feature)
            found.push_back(*typed);
    return found;
}

TEST_F(ChartWindowTest, OpensBesideTheCalculatorInTheWindowsLanguage)
{
    // Both languages run in one test, so the forms are destroyed at the end of each pass before
    // the next OpenChart builds new ones.
    for (const char* language : {"/ENG", "/JPN"}) {
        TChartForm* chartForm = OpenChart({language});
        ASSERT_NE(chartForm, nullptr);
        EXPECT_TRUE(chartForm->Visible());
        EXPECT_TRUE(chartForm->Sizeable());
        // The calculator stands centred on the 1024 x 768 screen; the chart
        // beside it would cross the right edge, so it keeps to the screen.
        EXPECT_EQ(chartForm->Left(), std::min(form->Left() + form->Width(), 1024 - chartForm->Width()));
        // The same clamp applies vertically: the chart takes the calculator's top unless its
        // height would cross the screen's 768 bottom edge.
        EXPECT_EQ(chartForm->Top(), std::min(form->Top(), 768 - chartForm->Height()));
        const bool english = std::string(language) == "/ENG";
        EXPECT_EQ(chartForm->Caption(), english ? "Psychrometric Chart" : "空気線図");
        EXPECT_EQ(form->Chart->Caption(), english ? "Chart" : "空気線図");
        EXPECT_EQ(form->Pressure->Caption(), english ? "Pressure..." : "気圧...");
        EXPECT_EQ(chartForm->Settings().language, english ? chart::Language::English : chart::Language::Japanese);
        ui::Application->DestroyForms();
    }
}

// The paint box shows the list the chart module builds: the saturation
// curve and the 50 % line pass through the pixels of known states.
TEST_F(ChartWindowTest, PaintBoxDrawsTheLinesAtKnownStates)
{
    TChartForm* chartForm = OpenChart();
    const chart::Chart drawn = chartForm->CurrentChart();
    const QImage shown = Shown(chartForm);
    ASSERT_EQ(shown.width(), static_cast<int>(drawn.width));
    ASSERT_EQ(shown.height(), static_cast<int>(drawn.height));

    // Built from the chart's own settings, it maps a dry bulb and a humidity ratio to the pixel
    // where the test looks for that state.
    const chart::ChartGeometry geometry(chartForm->Settings());
    const auto saturation = PrimitivesOf<chart::Polyline>(drawn, chart::Feature::Saturation);
    ASSERT_EQ(saturation.size(), 1u);
    HygrelClass engine;
    // Between the wet-bulb labels that stand on the curve every 5 degC.
    for (double db : {12.5, 17.5, 22.5}) {
        // At 100 % the engine gives the saturation humidity, and at 50 % the humidity on the 50 %
        // line. A return value of 1 is taken as success.
        double x = 0.0, half = 0.0, full = 100.0, fifty = 50.0;
        ASSERT_EQ(engine.F_DBRH2AH(db, full, x), 1);
        ASSERT_EQ(engine.F_DBRH2AH(db, fifty, half), 1);
        const chart::PixelPoint onCurve = geometry.toPixel(db, x);
        EXPECT_TRUE(ColourNear(shown, onCurve.x, onCurve.y, saturation[0].pen.color)) << db;
        const auto rh50 = PrimitivesOf<chart::Polyline>(drawn, chart::Feature::RelativeHumidity);
        // The 50 % line is picked by its value from all the relative-humidity polylines.
        const auto line = std::find_if(rh50.begin(), rh50.end(), [](const auto& l) { return l.value == 50.0; });
        ASSERT_NE(line, rh50.end());
        const chart::PixelPoint onHalf = geometry.toPixel(db, half);
        EXPECT_TRUE(ColourNear(shown, onHalf.x, onHalf.y, line->pen.color)) << db;
    }
    // Above the curve (supersaturated air) nothing is drawn: the background.
    const chart::PixelPoint above = geometry.toPixel(5.0, 0.025);
    EXPECT_EQ(shown.pixelColor(static_cast<int>(above.x), static_cast<int>(above.y)), QColor(Qt::white));
}

TEST_F(ChartWindowTest, EnterMarksTheComputedStateAndKeepsATrail)
{
    TChartForm* chartForm = OpenChart();
    Calculate("30", "40");
    ASSERT_EQ(chartForm->Trail().states().size(), 1u);
    // back() is the newest state, and each successful Enter adds one.
    const chart::MoistAirState first = chartForm->Trail().states().back();
    EXPECT_EQ(first.dryBulb, 30.0);
    EXPECT_EQ(first.relativeHumidity, 40.0);
    EXPECT_NEAR(first.humidity, 0.01061, 0.000005);

    Type(form->DB, "15");
    Type(form->RH, "90");
    Press(form->RH, Qt::Key_Return);
    ASSERT_EQ(chartForm->Trail().states().size(), 2u);
    const chart::MoistAirState second = chartForm->Trail().states().back();
    EXPECT_EQ(second.dryBulb, 15.0);

    const chart::Chart drawn = chartForm->CurrentChart();
    // The newest marker is last in the drawn list and must sit exactly where the geometry places
    // the second state.
    const auto points = PrimitivesOf<chart::Marker>(drawn, chart::Feature::StatePoint);
    ASSERT_FALSE(points.empty());
    const chart::ChartGeometry geometry(chartForm->Settings());
    const chart::PixelPoint expected = geometry.toPixel(second.dryBulb, second.humidity);
    const chart::Marker& newest = points.back();
    EXPECT_NEAR(newest.at.x, expected.x, 1e-9);
    EXPECT_NEAR(newest.at.y, expected.y, 1e-9);
    // Lets the paint box repaint before it is grabbed, so the picture holds the new marker.
    QApplication::processEvents();
    EXPECT_TRUE(ColourNear(Shown(chartForm), expected.x, expected.y, newest.color, 1));

    // A failed calculation marks nothing.
    Type(form->H, "10");
    // H 10 with WB 10 is expected to fail, so the trail must stay at two states.
    Type(form->WB, "10");
    Press(form->WB, Qt::Key_Return);
    EXPECT_EQ(chartForm->Trail().states().size(), 2u);
}

TEST_F(ChartWindowTest, TheTrailKeepsTheLastStates)
{
    TChartForm* chartForm = OpenChart();
    const std::size_t length = chartForm->Trail().length();
    // Enters length + 2 states with dry bulbs 10, 11, and so on, so the two oldest drop out.
    for (std::size_t i = 0; i < length + 2; ++i) {
        Type(form->DB, std::to_string(10 + i));
        Type(form->RH, "50");
        Press(form->RH, Qt::Key_Return);
    }
    ASSERT_EQ(chartForm->Trail().states().size(), length);
    // With a length of 5, dry bulbs 10 to 16 are entered and 12 to 16 remain. The front is then 12
    // and the back is 10 + 5 + 1 = 16.
    EXPECT_EQ(chartForm->Trail().states().front().dryBulb, 12.0);
    EXPECT_EQ(chartForm->Trail().states().back().dryBulb, static_cast<double>(10 + length + 1));
}

TEST_F(ChartWindowTest, ClickOnThePlotTypesDryBulbAndHumidityAndCalculates)
{
    TChartForm* chartForm = OpenChart();
    Calculate("25", "50"); // a full result: the click starts a new entry
    const chart::ChartGeometry geometry(chartForm->Settings());
    const chart::PixelPoint at = geometry.toPixel(28.0, 0.012);
    // The pixel is rounded to whole coordinates and stateAtPixel maps it back. The expected texts
    // are therefore those of the pixel actually clicked, not of exactly 28 degC and 0.012.
    const QPoint pixel(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    const auto clicked = chart::stateAtPixel(chartForm->Settings(), {double(pixel.x()), double(pixel.y())});
    ASSERT_TRUE(clicked);

    QTest::mouseClick(chartForm->ChartBox->Widget(), Qt::LeftButton, Qt::NoModifier, pixel);
    EXPECT_EQ(form->DB->Text(), clicked->dryBulbText);
    EXPECT_EQ(form->X->Text(), clicked->humidityText);
    // These tolerances allow for the state moved by rounding the point to a pixel.
    EXPECT_NEAR(clicked->dryBulb, 28.0, 0.2);
    EXPECT_NEAR(clicked->humidity, 0.012, 0.0002);
    EXPECT_FALSE(form->RH->Text().empty()) << "the click calculates";
    EXPECT_FALSE(form->WB->Text().empty());
    EXPECT_EQ(form->PairCode, 2);
    // Two states: the typed 25/50 and the clicked one.
    ASSERT_EQ(chartForm->Trail().states().size(), 2u);
    EXPECT_EQ(chartForm->Trail().states().back().dryBulb, std::stod(clicked->dryBulbText));

    // Outside the plot, and with the right button, nothing happens.
    const std::string rh = form->RH->Text();
    // (2, 2) lies outside the plot. The right-button click, made inside it, must not calculate
    // either, so RH and the trail stay unchanged.
    QTest::mouseClick(chartForm->ChartBox->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseClick(chartForm->ChartBox->Widget(), Qt::RightButton, Qt::NoModifier, pixel + QPoint(20, 0));
    EXPECT_EQ(form->RH->Text(), rh);
    EXPECT_EQ(chartForm->Trail().states().size(), 2u);
}

// Anywhere on the plot, above the saturation curve too, the click gives
// the calculator what typing the same two texts gives.
TEST_F(ChartWindowTest, ClickShowsWhatTypingTheSameTextsShows)
{
    TChartForm* chartForm = OpenChart();
    const chart::ChartGeometry geometry(chartForm->Settings());
    // The cases include 0 degC at 0.025, which is above saturation, along with a hot dry state and
    // one below zero.
    for (const auto& [db, x] : {std::pair{0.0, 0.025}, std::pair{45.0, 0.002}, std::pair{-9.5, 0.001}}) {
        const chart::PixelPoint at = geometry.toPixel(db, x);
        const QPoint pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        QTest::mouseClick(chartForm->ChartBox->Widget(), Qt::LeftButton, Qt::NoModifier, pixel);
        // The texts after the click are kept before AC clears the calculator and the same DB and X
        // texts are typed again.
        const hygrel::FieldTexts clicked = form->Model().ShownTexts();
        const std::string dbText = form->DB->Text(), xText = form->X->Text();
        form->ACClick();
        Type(form->DB, dbText);
        Type(form->X, xText);
        Press(form->X, Qt::Key_Return);
        const hygrel::FieldTexts typed = form->Model().ShownTexts();
        EXPECT_EQ(clicked.RH, typed.RH) << db;
        EXPECT_EQ(clicked.H, typed.H) << db;
        EXPECT_EQ(clicked.WB, typed.WB) << db;
        EXPECT_EQ(clicked.V, typed.V) << db;
        EXPECT_EQ(clicked.DP, typed.DP) << db;
    }
}

// --- Ranges ----------------------------------------------------------------

struct RangeCase {
    const char* name;
    const char* dbMin;
    const char* dbMax;
    const char* xMax;
    bool accepted;
};

class ChartRanges : public ChartWindowTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ChartRanges, AreTakenOrRefusedWithAMessage)
{
    const RangeCase& c = GetParam();
    TChartForm* chartForm = OpenChart();
    // The ranges before the click, compared afterwards to show that a refusal changes nothing.
    const chart::ChartRanges before = chartForm->Settings().ranges;
    chartForm->DryBulbMin->SetText(c.dbMin);
    chartForm->DryBulbMax->SetText(c.dbMax);
    chartForm->HumidityMax->SetText(c.xMax);
    QTest::mouseClick(chartForm->B_Ranges->Widget(), Qt::LeftButton);
    const chart::ChartRanges after = chartForm->Settings().ranges;
    if (c.accepted) {
        EXPECT_EQ(chartForm->Problem->Caption(), "");
        double min = 0, max = 0, x = 0;
        // Parses the accepted texts into the numbers the settings must now hold.
        ASSERT_TRUE(TryStrToFloat(c.dbMin, min) && TryStrToFloat(c.dbMax, max) && TryStrToFloat(c.xMax, x));
        EXPECT_EQ(after.dryBulbMin, min);
        EXPECT_EQ(after.dryBulbMax, max);
        EXPECT_EQ(after.humidityMax, x);
        // An accepted range draws the chart itself, not a message in its place.
        EXPECT_TRUE(PrimitivesOf<chart::Text>(chartForm->CurrentChart(), chart::Feature::Message).empty());
    } else {
        EXPECT_NE(chartForm->Problem->Caption(), "");
        EXPECT_EQ(after.dryBulbMin, before.dryBulbMin);
        EXPECT_EQ(after.dryBulbMax, before.dryBulbMax);
        EXPECT_EQ(after.humidityMax, before.humidityMax);
        EXPECT_EQ(chartForm->DryBulbMin->Text(), c.dbMin) << "the refused text stays to be corrected";
    }
}

// With an empty prefix, each case is named after its name field, for example
// ChartRanges.AreTakenOrRefusedWithAMessage/Reversed. "10,5" is expected to be refused because
// SetUp fixes the decimal separator at '.'.
INSTANTIATE_TEST_SUITE_P(, ChartRanges,
                         ::testing::Values(RangeCase{"Narrower", "10", "35", "0.02", true},
                                           RangeCase{"Wider", "-20", "60", "0.05", true},
                                           RangeCase{"MinimumNotBelowMaximum", "30", "30", "0.02", false},
                                           RangeCase{"Reversed", "40", "10", "0.02", false},
                                           RangeCase{"NotANumber", "abc", "40", "0.02", false},
                                           RangeCase{"DecimalCommaInAPointLocale", "10,5", "40", "0.02", false},
                                           RangeCase{"NoHumidity", "0", "40", "0", false},
                                           RangeCase{"BeyondBoiling", "0", "190", "0.03", false},
                                           RangeCase{"Empty", "", "40", "0.02", false}),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// --- Saving ---------------------------------------------------------------

TEST_F(ChartWindowTest, SavedSvgParsesAndHoldsTheCurvesAndTheMarkedState)
{
    // Japanese is chosen so the saved SVG holds non-ASCII text, which the XML reader must still
    // parse.
    TChartForm* chartForm = OpenChart({"/JPN"});
    Calculate("30", "40");
    const std::string path = (ConfigHome() / "chart.svg").string();
    std::string error;
    ASSERT_TRUE(chartForm->SaveSvg(path, error)) << error;

    // Read in binary so the parser gets exactly the bytes that were written.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    std::map<std::string, int> classes;
    QString width;
    // Counts every start element by its class attribute and takes the width from the svg root.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QStringLiteral("svg"))
            width = xml.attributes().value("width").toString();
        ++classes[xml.attributes().value("class").toString().toStdString()];
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The width attribute, read as a number, must equal the paint box's width.
    EXPECT_EQ(width.toDouble(), chartForm->ChartBox->Width());
    EXPECT_EQ(classes["saturation"], 1);
    EXPECT_GE(classes["relative-humidity"], 5);
    EXPECT_GE(classes["wet-bulb"], 3);
    EXPECT_GE(classes["enthalpy"], 3);
    EXPECT_GE(classes["state-point"], 1);
    // "30.00" is looked for as the marked state's dry bulb written with two decimals.
    EXPECT_NE(bytes.find("30.00"), std::string::npos) << "the marked state's values";
}

TEST_F(ChartWindowTest, SavedPngIsThePictureOfTheChart)
{
    TChartForm* chartForm = OpenChart();
    Calculate("30", "40");
    const std::string path = (ConfigHome() / "chart.png").string();
    std::string error;
    ASSERT_TRUE(chartForm->SavePng(path, error)) << error;
    QImage saved;
    ASSERT_TRUE(saved.load(QString::fromStdString(path), "PNG"));
    EXPECT_EQ(saved.width(), chartForm->ChartBox->Width());
    EXPECT_EQ(saved.height(), chartForm->ChartBox->Height());

    const chart::Chart drawn = chartForm->CurrentChart();
    const auto saturation = PrimitivesOf<chart::Polyline>(drawn, chart::Feature::Saturation);
    ASSERT_EQ(saturation.size(), 1u);
    const chart::ChartGeometry geometry(chartForm->Settings());
    HygrelClass engine;
    // 17.5 degC lies between the wet-bulb labels that stand on the curve every 5 degC, so no label
    // covers the curve's pixel there.
    double x = 0.0, db = 17.5, full = 100.0;
    ASSERT_EQ(engine.F_DBRH2AH(db, full, x), 1);
    const chart::PixelPoint p = geometry.toPixel(db, x);
    EXPECT_TRUE(ColourNear(saved, p.x, p.y, saturation[0].pen.color));
    const auto points = PrimitivesOf<chart::Marker>(drawn, chart::Feature::StatePoint);
    ASSERT_FALSE(points.empty());
    EXPECT_TRUE(ColourNear(saved, points.back().at.x, points.back().at.y, points.back().color, 1));
}

TEST_F(ChartWindowTest, SavingWhereNothingCanBeWrittenFailsWithAReasonAndLeavesNoFile)
{
    TChartForm* chartForm = OpenChart();
    // This folder is never created, so both saves must fail and report a reason.
    const std::filesystem::path folder = ConfigHome() / "missing-folder";
    for (const char* name : {"chart.svg", "chart.png"}) {
        std::string error;
        const std::string path = (folder / name).string();
        const bool png = std::string(name).ends_with(".png");
        EXPECT_FALSE(png ? chartForm->SavePng(path, error) : chartForm->SaveSvg(path, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    // A failed save must not create the folder either.
    EXPECT_FALSE(std::filesystem::exists(folder));

    // An existing picture stays whole when the new one cannot replace it.
    const std::filesystem::path existing = ConfigHome() / "keep.png";
    { std::ofstream(existing) << "old"; }
    // Removing write permission from the folder stops a new file from being created there. The
    // permissions are restored right after so TearDown can remove the folder.
    std::filesystem::permissions(ConfigHome(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string error;
    const bool saved = chartForm->SavePng(existing.string(), error);
    std::filesystem::permissions(ConfigHome(), std::filesystem::perms::owner_all);
    // Root ignores permission bits, so the refusal is only checked for other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(saved);
        std::ifstream in(existing);
        std::string text;
        in >> text;
        EXPECT_EQ(text, "old");
    }
}

// --- The air the chart shows ------------------------------------------------

TEST_F(ChartWindowTest, FollowsThePressureAndTheUnitsOfTheCalculator)
{
    TChartForm* chartForm = OpenChart();
    Calculate("25", "50");
    ASSERT_EQ(chartForm->Trail().states().size(), 1u);
    // 83.524 kPa is converted to mmHg, the unit the chart settings hold.
    EXPECT_TRUE(form->ApplyPressure(hygrel::MmHgFromKPa(83.524)));
    // A tolerance of 0.0 requires the chart's pressure to equal the calculator's exactly.
    EXPECT_NEAR(chartForm->Settings().pressureMmHg, form->TotalPressure(), 0.0);
    EXPECT_TRUE(chartForm->Trail().states().empty()) << "states of another pressure are not marked";
    const auto titles = PrimitivesOf<chart::Text>(chartForm->CurrentChart(), chart::Feature::Title);
    ASSERT_FALSE(titles.empty());
    // The title must show the pressure with the three decimals it was given in kPa.
    EXPECT_NE(titles[0].text.find("83.524"), std::string::npos) << titles[0].text;

    // Each unit switch in the calculator's menu must reach the chart's settings at once.
    form->T_MKS->Click();
    EXPECT_EQ(chartForm->Settings().units, chart::UnitSystem::MKS);
    form->T_SI->Click();
    EXPECT_EQ(chartForm->Settings().units, chart::UnitSystem::SI);
}

TEST_F(ChartWindowTest, ResizingTheWindowResizesThePicture)
{
    TChartForm* chartForm = OpenChart();
    const int width = chartForm->ChartBox->Width(), height = chartForm->ChartBox->Height();
    // The client size grows by 100 x 60. The paint box, the layout in the settings, and the built
    // chart must all grow by the same amount.
    chartForm->SetClientSize(chartForm->ClientWidth() + 100, chartForm->ClientHeight() + 60);
    QApplication::processEvents();
    EXPECT_EQ(chartForm->ChartBox->Width(), width + 100);
    EXPECT_EQ(chartForm->ChartBox->Height(), height + 60);
    EXPECT_EQ(chartForm->Settings().layout.width, width + 100);
    EXPECT_EQ(chartForm->CurrentChart().height, height + 60);
    // The Problem label keeps its bottom edge 2 pixels above the bottom of the client area.
    EXPECT_EQ(chartForm->Problem->Top() + chartForm->Problem->Height(), chartForm->ClientHeight() - 2);

    // Too small a picture draws the reason instead of the chart.
    chartForm->SetClientSize(200, 120);
    QApplication::processEvents();
    // 200 x 120 is too small for a chart, so a message is drawn in its place.
    EXPECT_FALSE(PrimitivesOf<chart::Text>(chartForm->CurrentChart(), chart::Feature::Message).empty());
}

TEST_F(ChartWindowTest, OpensBesideACalculatorNearTheLeftEdge)
{
    // A calculator at left 20 with width 207 leaves room on the 1024-wide screen. The chart
    // therefore stands right beside it, unclamped, at the stored top of 30.
    WriteSettings({"Top=30", "Left=20", "Width=207", "Height=203", "SI=1"});
    TChartForm* chartForm = OpenChart();
    EXPECT_EQ(chartForm->Left(), form->Left() + form->Width());
    EXPECT_EQ(chartForm->Top(), 30);
}

TEST_F(ChartWindowTest, OpensAtItsStoredPlaceKeptOnTheScreen)
{
    struct Case {
        std::vector<std::string> stored;
        int left, top, width, height;
    };
    // In the second case, 900 + 600 passes 1024, so left becomes 1024 - 600 = 424, and 700 + 420
    // passes 768, so top becomes 768 - 420 = 348. In the third case, negative places go to 0 and a
    // width of 5000 is cut to the screen's 1024.
    const std::vector<Case> cases = {
        {{"ChartLeft=300", "ChartTop=40", "ChartWidth=600", "ChartHeight=420"}, 300, 40, 600, 420},
        {{"ChartLeft=900", "ChartTop=700", "ChartWidth=600", "ChartHeight=420"}, 424, 348, 600, 420},
        {{"ChartLeft=-50", "ChartTop=-9", "ChartWidth=5000", "ChartHeight=420"}, 0, 0, 1024, 420},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = {"Top=100", "Left=100", "Width=207", "Height=203", "SI=1"};
        lines.insert(lines.end(), c.stored.begin(), c.stored.end());
        WriteSettings(lines);
        TChartForm* chartForm = OpenChart();
        EXPECT_EQ(chartForm->Left(), c.left);
        EXPECT_EQ(chartForm->Top(), c.top);
        EXPECT_EQ(chartForm->Width(), c.width);
        EXPECT_EQ(chartForm->Height(), c.height);
        // The forms are destroyed so the next case builds new ones from its own settings file.
        ui::Application->DestroyForms();
    }
}

} // namespace
