// The window in a locale whose decimal separator is a comma (this program
// runs with LANG=de_DE.UTF-8): numbers are shown with a comma, and a comma
// or a point typed reads alike.
#include "WindowFields.h"

#include "ChartWindow.h"
#include "PressureBox.h"
#include "ui/SysUtils.h"

#include <QTimer>

using apptest::FieldsTest;
using apptest::ReadBack;
using apptest::Shown;
using apptest::WindowTexts;

namespace {

class CommaLocale : public FieldsTest {
protected:
    void SetUp() override
    {
        FieldsTest::SetUp();
        // The application object read the regional separator once, when the
        // first test started it; the shared fixture then puts "." back for
        // the programs that run in a decimal-point locale. Read the regional
        // settings again as start-up reads them, so the window sees this
        // program's locale.
        ui::ReadRegionalFormatSettings();
        ASSERT_EQ(ui::FormatSettings.DecimalSeparator, ',') << "run this program with LANG=de_DE.UTF-8";
    }
};

TEST_F(CommaLocale, TheWindowRemembersTheCommaAndFormatsWithAPoint)
{
    Start();
    EXPECT_TRUE(form->Model().DecimalComma);
    // From the window's construction on, the process-wide separator is ".".
    EXPECT_EQ(ui::FormatSettings.DecimalSeparator, '.');
    EXPECT_EQ(form->TopL->Caption(), "Input 2 parameters(101,325kPa)");
    form->T_MKS->Click();
    EXPECT_EQ(form->TopL->Caption(), "Input 2 parameters(760mmHg)");
    form->T_SI->Click();
    EXPECT_EQ(form->TopL->Caption(), "Input 2 parameters(101,325kPa)");
}

TEST_F(CommaLocale, TheJapanesePressureLineHasTheCommaToo)
{
    StartWindow({"/JPN"});
    EXPECT_TRUE(form->Model().DecimalComma);
    EXPECT_EQ(form->TopL->Caption(), "二つの状態値を入力(101,325kPa)");
}

TEST_F(CommaLocale, ResultsAreShownWithAComma)
{
    Start();
    Calculate(form->DB, "25", form->RH, "50");
    EXPECT_EQ(Shown(*form), (WindowTexts{{"25,00", "50,00", "0,00988", "13,87", "50,30", "17,89", "0,8580"}}));
    // The shown texts read back as the numbers they show.
    EXPECT_EQ(form->ValDB, 25.0);
    EXPECT_EQ(form->Model().ValX, 0.00988);
    EXPECT_EQ(form->Model().ValV, 0.858);
    EXPECT_EQ(form->Model().ValWB, 17.89);
    EXPECT_FALSE(form->CalcReady);
    EXPECT_EQ(form->PairCode, 1);
}

// Typed with a comma, key by key, and Enter moves on; which texts read as
// numbers is the model's (tests/model).
TEST_F(CommaLocale, ACommaTypedReachesTheScan)
{
    Start();
    Type(form->DB, "1,5");
    EXPECT_EQ(form->PairCode, -1);
    EXPECT_EQ(form->ValDB, 1.5);
    EXPECT_EQ(form->DB->Text(), "1,5");
    KeyHere(Qt::Key_Return);
    EXPECT_EQ(Focused(), form->RH);
}

TEST_F(CommaLocale, DewPointShortcutsWriteCommas)
{
    Start();
    Type(form->DP, "10,0");
    KeyHere(Qt::Key_Return);
    EXPECT_EQ(form->X->Text(), "0,00763");
    EXPECT_EQ(form->Model().ValX, ReadBack(*form, form->X));
    EnterIn(form->X);
    EXPECT_EQ(form->DP->Text().find('.'), std::string::npos);
    EXPECT_NE(form->DP->Text().find(','), std::string::npos);
    EXPECT_EQ(form->PairCode, 19);
}

// The pressure dialog and the chart's range fields read a comma as the
// window's fields do, and show their numbers with one.
TEST_F(CommaLocale, PressureDialogAndChartRangesTakeAndShowTheComma)
{
    Start();
    std::string shown;
    for (const char* typed : {"83,524", "83.524"}) {
        QTimer::singleShot(0, form->Widget(), [&] {
            TPressureBox* box = form->PressureBox();
            shown = box->PressureEdit->Text();
            box->PressureEdit->SetText(typed);
            box->B_Ok->Click();
        });
        form->Pressure->Click();
        EXPECT_EQ(form->TopL->Caption(), "Input 2 parameters(83,524kPa)") << typed;
    }
    EXPECT_EQ(shown, "83,524");

    TChartForm* chartForm = form->ChartForm();
    EXPECT_EQ(chartForm->DryBulbMin->Text(), "-10,0");
    EXPECT_EQ(chartForm->HumidityMax->Text(), "0,030");
    chartForm->DryBulbMin->SetText("10,5");
    chartForm->DryBulbMax->SetText("35,5");
    chartForm->HumidityMax->SetText("0,02");
    chartForm->B_Ranges->Click();
    EXPECT_EQ(chartForm->Problem->Caption(), "");
    EXPECT_EQ(chartForm->Settings().ranges.dryBulbMin, 10.5);
    EXPECT_EQ(chartForm->Settings().ranges.dryBulbMax, 35.5);
    EXPECT_EQ(chartForm->DryBulbMax->Text(), "35,5");

    // A click types the chart's state with commas, as the fields show numbers.
    const hygrel::chart::ChartGeometry geometry(chartForm->Settings());
    const auto at = geometry.toPixel(20.0, 0.008);
    chartForm->ChartBox->MouseDown(ui::mbLeft, 0, static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_NE(form->DB->Text().find(','), std::string::npos) << form->DB->Text();
    EXPECT_FALSE(form->RH->Text().empty());
}

} // namespace
