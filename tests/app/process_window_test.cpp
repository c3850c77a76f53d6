// The process dialog driven as a person drives it: opened from the popup
// menu on the calculator's state, the outlet and flow typed and Enter
// pressed, the figures shown in the window's language and units, the arrow
// and the figures drawn on the chart, an outlet clicked on the chart, the
// refusals in words, and the comfort zone switched on the chart.
#include "AppFixture.h"

#include "ChartBuilder.h"
#include "ChartGeometry.h"
#include "ChartWindow.h"
#include "ProcessBox.h"
#include "vapcore_processes.h"

#include <QApplication>

#include <cmath>

using apptest::AppTest;
namespace chart = hygrel::chart;

namespace {

// Helpers that drive the main window and its process dialog through real clicks and keys, plus
// reference figures computed straight from the vapcore engine.
class ProcessWindowTest : public AppTest {
protected:
    void Start(const std::vector<std::string>& parameters)
    {
        StartWindow(parameters);
        ShowWindow();
    }

    void Calculate(const std::string& db, const std::string& rh)
    {
        Type(form->DB, db);
        Type(form->RH, rh);
        Press(form->RH, Qt::Key_Return);
    }

    TProcessBox* OpenProcess()
    {
        form->Process->Click();
        QApplication::processEvents();
        return form->ProcessBox();
    }

    // Types into a field of the dialog as a person does: click, select
    // everything, type; Enter where asked.
    void TypeIn(ui::TEdit* field, const std::string& text)
    {
        QWidget* widget = field->Widget();
        QTest::mouseClick(widget, Qt::LeftButton);
        // Select-all then Delete empties the field, so text typed for one case never appends to
        // the previous case's text.
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_Delete);
        QTest::keyClicks(widget, QString::fromStdString(text));
    }

    void Enter(ui::TEdit* field) { QTest::keyClick(field->Widget(), Qt::Key_Return); }

    // The figures from the calculator's state (as computed, before the
    // fields round it) to the outlet.
    VapcoreProcessFigures Expected(double db1, double rh1, double db2, double rh2, double flow, int unit)
    {
        // Both states are computed at 760 mmHg from the unrounded inputs, so the figures match
        // what the dialog derives from the state as computed.
        VapcoreState in{}, out{};
        EXPECT_EQ(vapcore_state(VAPCORE_DB, db1, VAPCORE_RH, rh1, VAPCORE_SI, 760, &in), VAPCORE_OK);
        EXPECT_EQ(vapcore_state(VAPCORE_DB, db2, VAPCORE_RH, rh2, VAPCORE_SI, 760, &out), VAPCORE_OK);
        VapcoreProcessFigures f{};
        EXPECT_EQ(vapcore_process(&in, &out, flow, unit, 760, &f, nullptr), VAPCORE_OK);
        return f;
    }
};

TEST_F(ProcessWindowTest, TypedOutletAndFlowGiveTheFiguresAndTheArrow)
{
    Start({"/ENG"});
    Calculate("30", "60");
    TProcessBox* box = OpenProcess();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Visible());
    EXPECT_EQ(form->Process->Caption(), "Process...");
    EXPECT_EQ(box->Caption(), "Process");
    EXPECT_EQ(box->L_Inlet->Caption(), " Inlet: DB 30.00 °C  RH 60.00 %");

    TypeIn(box->OutletDB, "14");
    QTest::keyClick(box->OutletDB->Widget(), Qt::Key_Tab);
    TypeIn(box->OutletRH, "95");
    // The flow carries its unit in the text; m3/h is matched here by VAPCORE_FLOW_M3H in Expected.
    TypeIn(box->FlowEdit, "3000m3/h");
    Enter(box->FlowEdit);
    ASSERT_TRUE(box->Answer().ok) << box->Answer().problem;
    const VapcoreProcessFigures f = Expected(30, 60, 14, 95, 3000, VAPCORE_FLOW_M3H);
    // The tolerance is relative, 1e-9 of the value's size, since total heat and water differ
    // widely in scale.
    EXPECT_NEAR(box->Answer().figures.totalKW, f.totalKW, 1e-9 * std::fabs(f.totalKW));
    EXPECT_NEAR(box->Answer().figures.waterKgh, f.waterKgh, 1e-9 * std::fabs(f.waterKgh));
    // The inlet is the state as computed, the chart's newest mark.
    // Water is taken out: the coil's apparatus dew point and bypass factor too.
    EXPECT_EQ(box->Figures->Caption(), "dry air  3405.46 kg/h\ntotal heat  -31.387 kW\nsensible heat  -15.657 kW\n"
                                       "latent heat  -15.730 kW\nSHR  0.499\nwater  -22.405 kg/h\n"
                                       "ADP  11.55 °C\nBF  0.131\n");
    ASSERT_TRUE(box->Answer().coil);
    VapcoreState adp{};
    double bf = 0.0;
    // ADP and BF are recomputed from the dialog's own inlet and outlet and must match it bit for
    // bit.
    ASSERT_EQ(vapcore_coil_adp(&box->Answer().inlet, &box->Answer().outlet, 760, &adp, &bf, nullptr), VAPCORE_OK);
    EXPECT_EQ(box->Answer().adp.DB, adp.DB);
    EXPECT_EQ(box->Answer().bypassFactor, bf);
    EXPECT_EQ(box->Problem->Caption(), "");

    // The chart shows the arrow from the inlet to the outlet, and the figures.
    TChartForm* chartForm = form->ChartForm();
    ASSERT_TRUE(chartForm->Visible());
    ASSERT_TRUE(chartForm->Process().has_value());
    const chart::Chart drawn = chartForm->CurrentChart();
    const chart::ChartGeometry geometry(chartForm->Settings());
    // Each primitive of the drawn chart is sorted by feature: the arrow's shaft, text of the
    // figures panel, and the coil's ADP line.
    int shafts = 0, panelLines = 0, adpLines = 0;
    for (const auto& p : drawn.primitives) {
        if (const auto* line = std::get_if<chart::Polyline>(&p);
            line && line->feature == chart::Feature::ProcessArrow && line->value == 0.0) {
            ++shafts;
            const chart::PixelPoint from = geometry.toPixel(30.0, box->Answer().inlet.AH);
            EXPECT_NEAR(line->points.front().x, from.x, 1e-9);
            // The end is checked on x only, against 14 °C at zero humidity, so the test relies on
            // x depending on dry bulb alone.
            EXPECT_NEAR(line->points.back().x, geometry.toPixel(14.0, 0.0).x, 1e-6);
        }
        if (const auto* text = std::get_if<chart::Text>(&p); text && text->feature == chart::Feature::ProcessFigures)
            ++panelLines;
        if (const auto* line = std::get_if<chart::Polyline>(&p);
            line && line->feature == chart::Feature::ProcessAdpLine) {
            ++adpLines;
            EXPECT_NEAR(line->points.back().x, geometry.toPixel(adp.DB, adp.AH).x, 1e-9);
        }
    }
    EXPECT_EQ(shafts, 1);
    EXPECT_EQ(adpLines, 1);
    EXPECT_EQ(panelLines, 8);
}

TEST_F(ProcessWindowTest, JapaneseAndMksShowHeatsInKilocaloriesPerHour)
{
    Start({"/JPN"});
    form->T_MKS->Click();
    Calculate("30", "60");
    TProcessBox* box = OpenProcess();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(form->Process->Caption(), "状態変化...");
    EXPECT_EQ(box->Caption(), "状態変化");
    TypeIn(box->OutletDB, "14");
    TypeIn(box->OutletRH, "95");
    TypeIn(box->FlowEdit, "3000kg/h");
    // Enter in the RH field computes as well, not only Enter in the flow field.
    Enter(box->OutletRH);
    ASSERT_TRUE(box->Answer().ok) << box->Answer().problem;
    const VapcoreProcessFigures f = Expected(30, 60, 14, 95, 3000, VAPCORE_FLOW_KGH);
    const std::string shown = box->Figures->Caption();
    // In kcal/h the total heat is shown rounded to a whole number, so the engine's kW is converted
    // and rounded the same way.
    EXPECT_NE(shown.find("全熱  " + std::to_string(std::lround(vapcore_kcalh_from_kw(f.totalKW))) + " kcal/h"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("乾き空気量  3000.00 kg/h"), std::string::npos) << shown;
}

TEST_F(ProcessWindowTest, RefusalsAreShownInWordsAndTheDialogStaysOpen)
{
    struct Case {
        const char* db;
        const char* rh;
        const char* flow;
        const char* english;
    };
    const Case cases[] = {
        {"", "95", "3000", "outlet DB: type a number"},
        {"14", "120", "3000", "outlet RH: outside 0 to 100 %"},
        {"14", "95", "0", "flow: 0 is not above 0"},
        {"14", "95", "3000 l/s", "flow: unknown unit 'l/s' (m3/h or kg/h)"},
        {"150", "95", "3000", "outlet: no such state"},
    };
    Start({"/ENG"});
    Calculate("30", "60");
    TProcessBox* box = OpenProcess();
    ASSERT_NE(box, nullptr);
    // One dialog serves every case; TypeIn clears each field, so no case inherits the previous
    // text.
    for (const Case& c : cases) {
        TypeIn(box->OutletDB, c.db);
        TypeIn(box->OutletRH, c.rh);
        TypeIn(box->FlowEdit, c.flow);
        Enter(box->FlowEdit);
        EXPECT_FALSE(box->Answer().ok) << c.english;
        EXPECT_EQ(box->Problem->Caption(), c.english);
        // A refusal also empties the figures, so no stale result stays next to the message.
        EXPECT_EQ(box->Figures->Caption(), "");
        EXPECT_TRUE(box->Visible());
    }
}

TEST_F(ProcessWindowTest, WithoutAStateTheDialogStaysShut)
{
    Start({"/ENG"});
    EXPECT_EQ(OpenProcess(), nullptr);
    EXPECT_EQ(form->TopL->Caption(), "Calculate the inlet state first");
}

TEST_F(ProcessWindowTest, AClickOnTheChartGivesTheOutlet)
{
    Start({"/ENG"});
    form->Chart->Click();
    Calculate("30", "60");
    TProcessBox* box = OpenProcess();
    ASSERT_NE(box, nullptr);
    TypeIn(box->FlowEdit, "1000");
    TChartForm* chartForm = form->ChartForm();
    QApplication::processEvents();
    const chart::ChartGeometry geometry(chartForm->Settings());
    const chart::PixelPoint p = geometry.toPixel(15.0, 0.008);
    const QPoint pixel(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    QTest::mouseClick(chartForm->ChartBox->Widget(), Qt::LeftButton, Qt::NoModifier, pixel);
    const auto clicked = chart::stateAtPixel(chartForm->Settings(), {double(pixel.x()), double(pixel.y())});
    ASSERT_TRUE(clicked.has_value());
    EXPECT_EQ(box->OutletDB->Text(), clicked->dryBulbText);
    ASSERT_TRUE(box->Answer().ok) << box->Answer().problem;
    EXPECT_NEAR(box->Answer().outlet.DB, std::stod(clicked->dryBulbText), 1e-9);
    // The calculator keeps its state: the click went to the dialog.
    EXPECT_EQ(form->DB->Text(), "30.00");
}

TEST_F(ProcessWindowTest, TheComfortZoneIsSwitchedOnTheChart)
{
    Start({"/ENG"});
    form->Chart->Click();
    TChartForm* chartForm = form->ChartForm();
    EXPECT_FALSE(chartForm->ComfortZone());
    EXPECT_EQ(chartForm->B_Comfort->Caption(), "Comfort");
    QTest::mouseClick(chartForm->B_Comfort->Widget(), Qt::LeftButton);
    EXPECT_TRUE(chartForm->ComfortZone());
    // The paint box shows the zone's colour inside it, at 23 degC and 45 %.
    QApplication::processEvents();
    const chart::ChartGeometry geometry(chartForm->Settings());
    VapcoreState s{};
    ASSERT_EQ(vapcore_state(VAPCORE_DB, 23.5, VAPCORE_RH, 40, VAPCORE_SI, 760, &s), VAPCORE_OK);
    const chart::PixelPoint p = geometry.toPixel(s.DB, s.AH);
    const QImage shown = chartForm->ChartBox->Widget()->grab().toImage();
    // The colour is sampled three pixels right and below the state's point.
    const QColor c = shown.pixelColor(static_cast<int>(std::lround(p.x)) + 3, static_cast<int>(std::lround(p.y)) + 3);
    EXPECT_EQ(c, QColor(214, 240, 214));
    // A second click switches the zone off again.
    QTest::mouseClick(chartForm->B_Comfort->Widget(), Qt::LeftButton);
    EXPECT_FALSE(chartForm->ComfortZone());
}

} // namespace
