// The total pressure of the window's air: the dialog in both languages and
// unit systems, that it stays open with the refusal's words, the top line,
// the calculation at that pressure, the standard pressure button, and the
// setting read at start-up. Which entries and settings give which pressure
// is the model's (tests/model/pressure_test.cpp).
#include "AppFixture.h"

#include "Pressure.h"
#include "PressureBox.h"

#include <QTimer>

#include <cmath>
#include <functional>

using apptest::AppTest;
using apptest::WriteSettings;

namespace {

class PressureWindowTest : public AppTest {
protected:
    // Chooses "Pressure..." in the popup menu and, once the dialog is up,
    // runs `inBox`; a dialog still open afterwards is cancelled so the test
    // goes on. Returns whether the dialog was still open after `inBox`.
    bool UsePressureBox(const std::function<void(TPressureBox*)>& inBox)
    {
        // Both flags are written inside the timer's lambda and read after the click, so they only
        // mean something because the click returns after the dialog has closed.
        bool ran = false;
        bool stayedOpen = false;
        // The zero-delay timer is queued before the click so that it fires while the dialog is up;
        // the test expects the click to return only once the dialog is gone, which is why `ran` is
        // checked after it.
        QTimer::singleShot(0, form->Widget(), [&] {
            TPressureBox* box = form->PressureBox();
            // An ASSERT here leaves only the lambda, so `ran` stays false and the EXPECT_TRUE(ran)
            // after the click reports the missing dialog.
            ASSERT_NE(box, nullptr);
            ran = true;
            inBox(box);
            // mrNone after `inBox` means neither OK nor Cancel closed the dialog, for example when
            // OK was refused.
            stayedOpen = box->ModalResult() == ui::mrNone;
            if (stayedOpen)
                box->SetModalResult(ui::mrCancel);
        });
        form->Pressure->Click();
        EXPECT_TRUE(ran);
        // Whatever `inBox` did, the dialog must be hidden once the click returns.
        EXPECT_FALSE(form->PressureBox()->Visible());
        return stayedOpen;
    }

    // Types into the dialog's fields and presses OK.
    bool Enter(const std::string& pressure, const std::string& altitude)
    {
        // The result is true when the entry was refused and the dialog stayed open, so accepted
        // entries expect false.
        return UsePressureBox([&](TPressureBox* box) {
            box->PressureEdit->SetText(pressure);
            box->AltitudeEdit->SetText(altitude);
            QTest::mouseClick(box->B_Ok->Widget(), Qt::LeftButton);
        });
    }

    // At the standard 760 mmHg this state gives X = 0.00988, the value later tests compare
    // against.
    void Calculate2550()
    {
        Type(form->DB, "25");
        Type(form->RH, "50");
        Press(form->RH, Qt::Key_Return);
    }
};

struct AcceptedCase {
    const char* name;
    const char* language;
    bool mks;
    const char* pressure;
    const char* altitude;
    // The expected caption of the main window's top line after OK, in the case's language and
    // unit.
    const char* topLine;
    double mmHg; // the engine's total pressure, to 1e-9
};

class PressureAccepted : public PressureWindowTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(PressureAccepted, BuildsTheEngineAndStatesThePressureInTheTopLine)
{
    const AcceptedCase& c = GetParam();
    StartWindow({c.language});
    ShowWindow();
    // After the switch to MKS, the dialog reads the pressure in mmHg instead of kPa.
    if (c.mks)
        form->T_MKS->Click();
    Type(form->DB, "20");
    EXPECT_FALSE(Enter(c.pressure, c.altitude));
    EXPECT_EQ(form->TopL->Caption(), c.topLine);
    EXPECT_NEAR(form->TotalPressure(), c.mmHg, 1e-9);
    // The window's pressure and the engine's PTotal must be the same double, not only close.
    EXPECT_EQ(form->Model().Engine.PTotal, form->TotalPressure());
    EXPECT_EQ(form->DB->Text(), "") << "a change of pressure clears the fields";
}

// 83.524 kPa is 83.524 × 760 / 101.325 ≈ 626.48 mmHg. In AltitudeOverPressure the altitude wins
// over the typed 99 kPa: 101.325 × (1 − 2.25577e-5 × 1600)^5.25588 ≈ 83.524 kPa. MKS shows whole
// mmHg, so 626.5 becomes 627 in the top line, and 1100 is accepted as the upper end.
INSTANTIATE_TEST_SUITE_P(
    , PressureAccepted,
    ::testing::Values(
        AcceptedCase{"KPaEnglish", "/ENG", false, "83.524", "", "Input 2 parameters(83.524kPa)", 83.524 * 760 / 101.325},
        AcceptedCase{"KPaJapanese", "/JPN", false, "83.524", "", "二つの状態値を入力(83.524kPa)", 83.524 * 760 / 101.325},
        AcceptedCase{"MmHgFractionRoundsInTheLine", "/JPN", true, "626.5", "", "二つの状態値を入力(627mmHg)", 626.5},
        AcceptedCase{"AltitudeOverPressure", "/ENG", false, "99", "1600", "Input 2 parameters(83.524kPa)",
                     hygrel::MmHgFromKPa(101.325 * std::pow(1.0 - 2.25577e-5 * 1600.0, 5.25588))},
        AcceptedCase{"HighestMmHg", "/ENG", true, "1100", "", "Input 2 parameters(1100mmHg)", 1100.0}),
    [](const ::testing::TestParamInfo<AcceptedCase>& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    const char* language;
    bool mks;
    const char* pressure;
    const char* altitude;
    const char* message;
};

class PressureRefused : public PressureWindowTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PressureRefused, KeepsTheDialogOpenWithAMessageAndThePreviousPressure)
{
    const RefusedCase& c = GetParam();
    StartWindow({c.language});
    ShowWindow();
    if (c.mks)
        form->T_MKS->Click();
    // A first, accepted pressure makes `before` differ from the standard 760, so a refusal that
    // reset the pressure to the standard would be caught.
    ASSERT_FALSE(Enter(c.mks ? "700" : "90", ""));
    const double before = form->TotalPressure();
    const std::string topLine = form->TopL->Caption();
    Calculate2550();
    const std::string x = form->X->Text();

    std::string message;
    EXPECT_TRUE(UsePressureBox([&](TPressureBox* box) {
        box->PressureEdit->SetText(c.pressure);
        box->AltitudeEdit->SetText(c.altitude);
        QTest::mouseClick(box->B_Ok->Widget(), Qt::LeftButton);
        // The message is read inside the lambda, before the helper cancels the still-open dialog.
        message = box->Problem->Caption();
    }));
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(form->TotalPressure(), before);
    EXPECT_EQ(form->TopL->Caption(), topLine);
    EXPECT_EQ(form->X->Text(), x) << "a refused pressure leaves the result";
}

// 39.99 kPa lies just under the 40.0 kPa bound; 300 mmHg is about 39.997 kPa. 1101 lies above the
// 1100 mmHg bound. By the altitude formula of the accepted cases, 8000 m gives 101.325 × (1 −
// 0.18046)^5.25588 ≈ 35.6 kPa, under the bound, so the typed 90 does not help.
INSTANTIATE_TEST_SUITE_P(
    , PressureRefused,
    ::testing::Values(
        RefusedCase{"BelowThreeHundredMmHgInKPa", "/ENG", false, "39.99", "", "Enter a pressure from 40.0 to 146.65 kPa."},
        RefusedCase{"AboveElevenHundredMmHg", "/JPN", true, "1101", "", "気圧は300～1100mmHgの数値で入力してください"},
        RefusedCase{"AltitudeTooHigh", "/ENG", false, "90", "8000",
                    "The pressure at this altitude is outside 40.0 to 146.65 kPa."}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// At 25 °C and 50 %, X rises from 0.00988 at 760 mmHg to 0.01203 at 83.524 kPa.
TEST_F(PressureWindowTest, TheAirAtSixteenHundredMetresHoldsMoreWaterPerKilogramAtTheSameRelativeHumidity)
{
    StartWindow({"/ENG"});
    ShowWindow();
    Calculate2550();
    EXPECT_EQ(form->X->Text(), "0.00988");
    // An empty pressure with an altitude is accepted, and the altitude alone sets 83.524 kPa.
    ASSERT_FALSE(Enter("", "1600"));
    EXPECT_EQ(form->TopL->Caption(), "Input 2 parameters(83.524kPa)");
    Calculate2550();
    EXPECT_EQ(form->X->Text(), "0.01203");
    // The fields hold the values retyped after the pressure change cleared them, shown to two
    // decimals.
    EXPECT_EQ(form->DB->Text(), "25.00");
    EXPECT_EQ(form->RH->Text(), "50.00");
}

TEST_F(PressureWindowTest, TheDialogShowsThePressureInUseInTheUnitSystemsUnit)
{
    StartWindow({"/ENG"});
    ShowWindow();
    std::string siText, siLabel, mksText, mksLabel;
    // Nothing is pressed, so each dialog is cancelled by the helper and its return value is of no
    // use here.
    UsePressureBox([&](TPressureBox* box) {
        siText = box->PressureEdit->Text();
        siLabel = box->L_Pressure->Caption();
    });
    form->T_MKS->Click();
    UsePressureBox([&](TPressureBox* box) {
        mksText = box->PressureEdit->Text();
        mksLabel = box->L_Pressure->Caption();
    });
    EXPECT_EQ(siText, "101.325");
    EXPECT_EQ(siLabel, " Total Pressure[kPa]:");
    EXPECT_EQ(mksText, "760");
    EXPECT_EQ(mksLabel, " Total Pressure[mmHg]:");
}

TEST_F(PressureWindowTest, StandardButtonGoesBackToTheDesignedTopLinesExactly)
{
    StartWindow({"/JPN"});
    ShowWindow();
    ASSERT_FALSE(Enter("83.524", ""));
    UsePressureBox([](TPressureBox* box) { QTest::mouseClick(box->B_Standard->Widget(), Qt::LeftButton); });
    // Standard gives exactly 760.0 mmHg, and the kPa line reads 101.325 with no rounding residue.
    EXPECT_EQ(form->TotalPressure(), 760.0);
    EXPECT_EQ(form->TopL->Caption(), "二つの状態値を入力(101.325kPa)");
    form->T_MKS->Click();
    EXPECT_EQ(form->TopL->Caption(), "二つの状態値を入力(760mmHg)");
}

TEST_F(PressureWindowTest, CancelKeepsThePressureAndTheFields)
{
    StartWindow({"/ENG"});
    ShowWindow();
    Calculate2550();
    UsePressureBox([](TPressureBox* box) {
        box->PressureEdit->SetText("50");
        QTest::mouseClick(box->B_Cancel->Widget(), Qt::LeftButton);
    });
    // Cancel discards the typed 50 kPa: the pressure stays 760 and the result X stays as
    // calculated.
    EXPECT_EQ(form->TotalPressure(), 760.0);
    EXPECT_EQ(form->X->Text(), "0.00988");
}

TEST_F(PressureWindowTest, TheUnitSwitchRestatesTheSamePressure)
{
    StartWindow({"/ENG"});
    ShowWindow();
    ASSERT_FALSE(Enter("83.524", ""));
    form->T_MKS->Click();
    // 83.524 kPa ≈ 626.48 mmHg, shown as 626, and switching back restates 83.524 kPa, not a value
    // rounded through mmHg.
    EXPECT_EQ(form->TopL->Caption(), "Input 2 parameters(626mmHg)");
    form->T_SI->Click();
    EXPECT_EQ(form->TopL->Caption(), "Input 2 parameters(83.524kPa)");
}

// --- The setting read at start-up -----------------------------------------

struct StoredCase {
    const char* name;
    const char* stored; // the "Pressure" line, or "" for none
    // The total pressure expected after start-up, in mmHg.
    double mmHg;
    const char* topLine;
};

class StoredPressure : public PressureWindowTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredPressure, StartsWithThePressureItMeans)
{
    const StoredCase& c = GetParam();
    // SI=1 makes the top line state kPa; the window is started but not shown.
    std::vector<std::string> lines = {"Top=100", "Left=100", "Width=207", "Height=203", "SI=1", "StayTop=0"};
    if (*c.stored)
        lines.push_back(c.stored);
    WriteSettings(lines);
    StartWindow({"/ENG"});
    EXPECT_NEAR(form->TotalPressure(), c.mmHg, 1e-9);
    EXPECT_EQ(form->TopL->Caption(), c.topLine);
    EXPECT_EQ(form->Left(), 100) << "the other settings are read as before";
}

// The stored value is in whole pascals: 83524 is 83.524 kPa, and 146655 is 1100 mmHg (1100 ×
// 101.325 / 760 ≈ 146.6546 kPa) read as exactly 1100. One pascal more, text or a fraction falls
// back to the standard 760 mmHg.
INSTANTIATE_TEST_SUITE_P(
    , StoredPressure,
    ::testing::Values(
        StoredCase{"Absent", "", 760.0, "Input 2 parameters(101.325kPa)"},
        StoredCase{"SixteenHundredMetres", "Pressure=83524", 83.524 * 760 / 101.325, "Input 2 parameters(83.524kPa)"},
        StoredCase{"HighestAsStored", "Pressure=146655", 1100.0, "Input 2 parameters(146.655kPa)"},
        StoredCase{"TooHigh", "Pressure=146656", 760.0, "Input 2 parameters(101.325kPa)"},
        StoredCase{"Text", "Pressure=high", 760.0, "Input 2 parameters(101.325kPa)"},
        StoredCase{"Fraction", "Pressure=83524.5", 760.0, "Input 2 parameters(101.325kPa)"}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

} // namespace
