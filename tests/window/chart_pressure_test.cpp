// The pressure dialog and the chart window on every backend: the dialog sets
// and refuses pressures, the stored pressure comes back, the chart window
// opens resizable, marks the computed states, calculates a clicked point,
// and its picture drawn through the backend's canvas holds the chart's lines.
#include "ChartBuilder.h"
#include "ChartPainter.h"
#include "ChartWindow.h"
#include "PressureBox.h"
#include "WindowTest.h"
#include "ui/Graphics.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <variant>

namespace windowtest {

namespace {

namespace chart = hygrel::chart;

// Sets the dialog's fields, presses OK, and reads the refusal (if any); a
// dialog still open then is cancelled.
std::string EnterPressure(TForm1* form, const std::string& pressure, const std::string& altitude)
{
    std::string problem;
    driver::WhileModal([&] {
        TPressureBox* box = form->PressureBox();
        box->PressureEdit->SetText(pressure);
        box->AltitudeEdit->SetText(altitude);
        box->B_Ok->Click();
        problem = box->Problem->Caption();
        if (!problem.empty())
            box->B_Cancel->Click();
    });
    driver::Choose(*form->Pressure);
    driver::ShowWindow(*form);
    return problem;
}

void Calculate(WindowTest&, TEdit& first, const std::string& a, TEdit& second, const std::string& b)
{
    driver::Type(first, a);
    driver::Type(second, b);
    driver::Press(Key::Enter);
}

bool Near(ui::TColor a, chart::Color b)
{
    const int r = a & 0xFF, g = (a >> 8) & 0xFF, bl = (a >> 16) & 0xFF;
    return std::abs(r - b.r) + std::abs(g - b.g) + std::abs(bl - b.b) < 40;
}

bool ColourAround(ui::TBitmap& bitmap, chart::PixelPoint p, chart::Color colour)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (Near(bitmap.Pixel(static_cast<int>(std::lround(p.x)) + dx, static_cast<int>(std::lround(p.y)) + dy),
                     colour))
                return true;
    return false;
}

} // namespace

TEST_F(WindowTest, PressureDialogSetsAndRefusesThePressureOfTheAir)
{
    Start({"/ENG"});
    EXPECT_EQ(EnterPressure(form, "", "1600"), "");
    EXPECT_EQ(form->TopL->Caption(), "Input 2 parameters(83.524kPa)");
    Calculate(*this, Field("DB"), "25", Field("RH"), "50");
    EXPECT_EQ(Field("X").Text(), "0.01203");

    EXPECT_EQ(EnterPressure(form, "150", ""), "Enter a pressure from 40.0 to 146.65 kPa.");
    EXPECT_EQ(form->TopL->Caption(), "Input 2 parameters(83.524kPa)");
    EXPECT_EQ(Field("X").Text(), "0.01203") << "a refused pressure keeps the result";

    driver::Choose(*form->T_MKS);
    EXPECT_EQ(form->TopL->Caption(), "Input 2 parameters(626mmHg)");
    EXPECT_TRUE(errors.empty());
}

// The keys of a dialog with fields and buttons: Tab and Shift+Tab walk its
// tab order, the arrows move from a button to its neighbours, and Enter
// clicks the button that has the focus (here Cancel: the pressure stays).
TEST_F(WindowTest, PressureDialogKeysWalkTheTabOrderAndEnterClicksTheFocusedButton)
{
    Start({"/ENG"});
    const std::string before = form->TopL->Caption();
    std::vector<std::string> focused;
    ui::TModalResult closedWith = ui::mrNone;
    driver::WhileModal([&] {
        TPressureBox* box = form->PressureBox();
        // The keys go to the dialog only once it has the keyboard.
        driver::ShowWindow(*box);
        box->PressureEdit->SetText("50");
        box->PressureEdit->SetFocus();
        for (Key key : {Key::Tab, Key::Tab, Key::Right, Key::Right, Key::Left, Key::Up, Key::BackTab, Key::Tab,
                        Key::Down}) {
            driver::Press(key);
            ui::TControl* control = box->ActiveControl();
            focused.push_back(control ? control->Name() : "");
        }
        driver::Press(Key::Enter);
        closedWith = box->ModalResult();
        if (closedWith == ui::mrNone)
            box->B_Cancel->Click();
    });
    driver::Choose(*form->Pressure);
    driver::ShowWindow(*form);
    EXPECT_EQ(focused, (std::vector<std::string>{"AltitudeEdit", "B_Ok", "B_Cancel", "B_Standard", "B_Cancel", "B_Ok",
                                                 "AltitudeEdit", "B_Ok", "B_Cancel"}));
    EXPECT_EQ(closedWith, ui::mrCancel);
    EXPECT_FALSE(form->PressureBox()->Visible());
    EXPECT_EQ(form->TopL->Caption(), before);
}

TEST_F(WindowTest, StoredPressureIsThePressureOfTheNextRun)
{
    driver::StoreSetting("Pressure", 83524);
    Start({"/JPN"});
    EXPECT_EQ(form->TopL->Caption(), "二つの状態値を入力(83.524kPa)");
}

TEST_F(WindowTest, ChartWindowMarksStatesAndCalculatesAClickedPoint)
{
    Start({"/ENG"});
    driver::Choose(*form->Chart);
    TChartForm* chartForm = form->ChartForm();
    ASSERT_NE(chartForm, nullptr);
    EXPECT_TRUE(chartForm->Visible());
    EXPECT_TRUE(driver::Resizable(*chartForm));
    EXPECT_EQ(driver::TitleBarText(*chartForm), "Psychrometric Chart");

    driver::ShowWindow(*form);
    Calculate(*this, Field("DB"), "30", Field("RH"), "40");
    ASSERT_EQ(chartForm->Trail().states().size(), 1u);
    EXPECT_EQ(chartForm->Trail().states().back().dryBulb, 30.0);

    const chart::ChartGeometry geometry(chartForm->Settings());
    const chart::PixelPoint at = geometry.toPixel(20.0, 0.008);
    chartForm->ChartBox->MouseDown(ui::mbLeft, 0, static_cast<int>(at.x), static_cast<int>(at.y));
    const auto clicked = chart::stateAtPixel(chartForm->Settings(), {std::floor(at.x), std::floor(at.y)});
    ASSERT_TRUE(clicked);
    EXPECT_EQ(Field("DB").Text(), clicked->dryBulbText);
    EXPECT_EQ(Field("X").Text(), clicked->humidityText);
    EXPECT_FALSE(Field("RH").Text().empty()) << "the click calculates";
    EXPECT_EQ(chartForm->Trail().states().size(), 2u);
    EXPECT_TRUE(errors.empty());
}

// The backend's canvas draws the chart's list: the saturation curve and the
// newest marked state stand where the chart module puts them.
TEST_F(WindowTest, ChartPictureDrawnThroughTheCanvasHoldsTheLines)
{
    Start({"/JPN"});
    driver::Choose(*form->Chart);
    TChartForm* chartForm = form->ChartForm();
    driver::ShowWindow(*form);
    Calculate(*this, Field("DB"), "30", Field("RH"), "40");
    const chart::Chart drawn = chartForm->CurrentChart();
    ui::TBitmap bitmap(static_cast<int>(drawn.width), static_cast<int>(drawn.height));
    hygrel::PaintChart(*bitmap.Canvas(), drawn);

    const chart::ChartGeometry geometry(chartForm->Settings());
    HygrelClass engine;
    for (double db : {12.5, 17.5, 22.5}) {
        double x = 0.0, full = 100.0;
        ASSERT_EQ(engine.F_DBRH2AH(db, full, x), 1);
        EXPECT_TRUE(ColourAround(bitmap, geometry.toPixel(db, x), {0, 55, 140})) << db;
    }
    const chart::Marker* newest = nullptr;
    for (const auto& p : drawn.primitives)
        if (const auto* m = std::get_if<chart::Marker>(&p); m && m->feature == chart::Feature::StatePoint)
            newest = m;
    ASSERT_NE(newest, nullptr);
    EXPECT_TRUE(ColourAround(bitmap, newest->at, newest->color));
    // The background beyond the saturation curve stays white.
    const chart::PixelPoint empty = geometry.toPixel(2.0, 0.027);
    EXPECT_EQ(bitmap.Pixel(static_cast<int>(empty.x), static_cast<int>(empty.y)), ui::clWhite);
}

// Both saves write whole files on every backend, and a folder that does not
// exist is a failure with a reason, not a crash.
TEST_F(WindowTest, ChartSavesAsSvgAndPng)
{
    Start({"/ENG"});
    driver::Choose(*form->Chart);
    TChartForm* chartForm = form->ChartForm();
    std::string error;
    ASSERT_TRUE(chartForm->SavePng("chart-test.png", error)) << error;
    ASSERT_TRUE(chartForm->SaveSvg("chart-test.svg", error)) << error;
    std::ifstream png("chart-test.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    png.close();
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), chartForm->ChartBox->Width());
    EXPECT_EQ(be32(20), chartForm->ChartBox->Height());
    std::ifstream svg("chart-test.svg", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    svg.close();
    EXPECT_NE(text.find("class=\"saturation\""), std::string::npos);
    std::remove("chart-test.png");
    std::remove("chart-test.svg");

    error.clear();
    EXPECT_FALSE(chartForm->SavePng("no-such-folder/chart.png", error));
    EXPECT_FALSE(error.empty());
}

} // namespace windowtest
