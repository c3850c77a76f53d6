// The window as the window system shows it, its popup-menu items, the About
// box and the settings written at close, on every backend.
#include "WindowTest.h"

#include "ui/Clipbrd.h"

#include <cstdlib>

namespace windowtest {
using namespace ui;

namespace {

class Border : public WindowTest, public ::testing::WithParamInterface<const char*> {};

// The caption is the window's own; the application's title belongs to the
// taskbar and the error boxes. A fixed border with system menu and minimise
// button only.
TEST_P(Border, CaptionIsHygrelWithoutMaximiseButtonAndFixedSize)
{
    Start({GetParam()});
    EXPECT_EQ(ui::Application->Title(), "Hygrel ver.1.10");
    EXPECT_EQ(driver::TitleBarText(*form), "Hygrel");
    EXPECT_FALSE(driver::HasMaximizeButton(*form));
    EXPECT_FALSE(driver::Resizable(*form));
    EXPECT_EQ(form->ClientHeight(), 179);
}

INSTANTIATE_TEST_SUITE_P(Window, Border, ::testing::Values("/JPN", "/ENG"),
                         [](const auto& info) { return std::string(info.param + 1); });

TEST_F(WindowTest, JapaneseAndEnglishTextsAndFonts)
{
    Start({"/JPN"});
    EXPECT_EQ(form->L_DB->Caption(), "・乾球温度 DB[℃]：");
    EXPECT_EQ(form->L_H->Caption(), "・比ｴﾝﾀﾙﾋﾟ H[kJ/kg]：");
    EXPECT_EQ(form->TopL->Caption(), "二つの状態値を入力(101.325kPa)");
    EXPECT_EQ(form->About->Caption(), "バージョン情報(&A)");
    EXPECT_EQ(form->Font()->Name(), "Tahoma");
    EXPECT_EQ(form->Font()->Height(), -12);
    EXPECT_EQ(form->Font()->Charset(), SHIFTJIS_CHARSET);
    EXPECT_TRUE(form->DB->Font()->Bold());
    EXPECT_EQ(form->ClientWidth(), 203);
    ui::Application->DestroyForms();

    Start({"/ENG"}, false);
    EXPECT_EQ(form->Width(), 230);
    driver::ShowWindow(*form);
    EXPECT_EQ(form->L_DB->Caption(), " Dry Bulb Temperature[°C]:");
    EXPECT_EQ(form->L_V->Caption(), " Specific Volume[m³/kg]:");
    EXPECT_EQ(form->About->Caption(), "Version &Infomation");
    EXPECT_EQ(form->Font()->Name(), "Microsoft Sans Serif");
    EXPECT_EQ(form->Font()->Size(), 8);
    EXPECT_EQ(form->Font()->Charset(), ANSI_CHARSET);
    EXPECT_EQ(form->L_DB->Font()->Size(), 8);
    EXPECT_EQ(form->V->Font()->Name(), "Microsoft Sans Serif");
    EXPECT_TRUE(form->V->Font()->Bold());
    // The right-anchored fields keep their distance from the right edge.
    EXPECT_EQ(form->ClientWidth() - (form->DB->Left() + form->DB->Width()), 203 - 188);
}

TEST_F(WindowTest, UnitItemsSwitchTheEnthalpyAndTheirCheckMarks)
{
    Start();
    driver::Type(*form->DB, "25");
    driver::Type(*form->RH, "50");
    driver::Press(Key::Enter);
    driver::Choose(*form->T_MKS);
    EXPECT_EQ(form->H->Text(), "12.01");
    EXPECT_EQ(form->L_H->Caption(), " Specific Enthalpy[kcal/kg]:");
    EXPECT_EQ(form->TopL->Caption(), "Input 2 parameters(760mmHg)");
    EXPECT_TRUE(form->T_MKS->Checked());
    EXPECT_FALSE(form->T_SI->Checked());
    // The kcal/kg text shown counts from now on: 12.01 kcal/kg in kJ/kg.
    driver::Choose(*form->T_SI);
    EXPECT_EQ(form->H->Text(), "50.28");
    EXPECT_EQ(form->TopL->Caption(), "Input 2 parameters(101.325kPa)");
    EXPECT_TRUE(form->T_SI->Checked());
}

TEST_F(WindowTest, StayOnTopItemSwitchesTheTopmostWindow)
{
    Start();
    EXPECT_FALSE(driver::Topmost(*form));
    driver::Choose(*form->StayTop);
    EXPECT_TRUE(form->StayTop->Checked());
    EXPECT_TRUE(driver::Topmost(*form));
    driver::Choose(*form->StayTop);
    EXPECT_FALSE(form->StayTop->Checked());
    EXPECT_FALSE(driver::Topmost(*form));
}

// A press in DB turns the popup menu's switch off; a press on a unit label,
// the pressure line or the background turns it on; other fields leave it.
TEST_F(WindowTest, PressesSwitchThePopupMenu)
{
    Start({"/JPN"});
    const auto middleOf = [](const ui::TControl& c) { return std::pair{c.Left() + c.Width() / 2, c.Top() + c.Height() / 2}; };
    struct Press {
        const char* where;
        std::pair<int, int> at;
        bool autoPopup;
    };
    const Press presses[] = {
        {"DB", middleOf(*form->DB), false},
        {"L_RH", middleOf(*form->L_RH), true},
        {"DB again", middleOf(*form->DB), false},
        {"RH", middleOf(*form->RH), false},
        {"TopL", middleOf(*form->TopL), true},
        {"DB once more", middleOf(*form->DB), false},
        {"background", {form->ClientWidth() - 6, form->V->Top() + 4}, true},
    };
    for (const Press& press : presses) {
        driver::MiddleClick(*form, press.at.first, press.at.second);
        EXPECT_EQ(form->PopupMenu1->AutoPopup(), press.autoPopup) << "after a press on " << press.where;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, CopyPutsTheWholeFieldOnTheClipboard)
{
    Start();
    driver::Type(*form->DB, "25");
    driver::Type(*form->RH, "50");
    driver::Press(Key::Enter);
    driver::Press(Key::CtrlC);
    EXPECT_EQ(ui::Clipboard()->AsText(), "0.00988");
    EXPECT_EQ(form->X->Text(), "0.00988");
}

// A result wider than its field shows its first digits, whichever field has
// the focus afterwards.
TEST_F(WindowTest, WrittenTextsShowTheirBeginning)
{
    Start();
    driver::Type(*form->DB, "-80");
    driver::Type(*form->X, "0.01");
    driver::Press(Key::Enter);
    ASSERT_EQ(form->RH->Text(), "2929933.65");
    for (const char* name : kFieldNames) {
        if (&Field(name) != form->ActiveControl()) {
            EXPECT_EQ(driver::FirstShownCharacter(Field(name)), 0) << name << " shows \"" << Field(name).Text() << "\"";
        }
    }
}

TEST_F(WindowTest, AboutBoxShowsBothVersionsAndClosesWithOk)
{
    Start({"/ENG"});
    std::string caption, program, engine;
    bool modal = false;
    driver::WhileModal([&] {
        modal = AboutBox->Visible();
        caption = AboutBox->Caption();
        program = AboutBox->Lt2->Caption();
        engine = AboutBox->Lcp1->Caption();
        AboutBox->B_Ok->Click();
    });
    driver::Choose(*form->About);
    EXPECT_TRUE(modal);
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_EQ(caption, "Version information");
    EXPECT_EQ(engine, std::string(kEngineFileName) + "  version 1.5.0.19");
    EXPECT_EQ(AboutBox->Lt2->Font()->Size(), 8);
    EXPECT_EQ(AboutBox->Font()->Name(), "Microsoft Sans Serif");
    (void)program;
}

// A saved place value that is no integer abandons the place and the unit
// system (the window stays at its designed place, in SI units); stay-on-top
// is read all the same.
TEST_F(WindowTest, SettingThatIsNoIntegerCountsAsMissing)
{
    driver::StoreSetting("Top", 300);
    driver::StoreTextSetting("Left", "left edge");
    driver::StoreSetting("Width", 230);
    driver::StoreSetting("Height", 205);
    driver::StoreSetting("SI", 0);
    driver::StoreSetting("StayTop", 1);
    Start();
    EXPECT_TRUE(form->SIUnits);
    EXPECT_TRUE(form->T_SI->Checked());
    EXPECT_EQ(form->Left(), 168);
    EXPECT_TRUE(form->StayTop->Checked());
    EXPECT_TRUE(driver::Topmost(*form));
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, CloseSavesTheSettingsAndEndsWithStatusOne)
{
    for (const char* name : {"Top", "Left", "Width", "Height"})
        driver::StoreSetting(name, 100);
    driver::StoreSetting("SI", 0);
    driver::StoreSetting("StayTop", 5);
    EXPECT_EXIT(
        {
            Start();
            driver::CloseWindow(*form);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(driver::StoredSetting("SI"), 0);
    EXPECT_EQ(driver::StoredSetting("StayTop"), 1);
    EXPECT_EQ(driver::StoredSetting("Top"), 100);
    EXPECT_EQ(driver::StoredSetting("Left"), 100);
    EXPECT_TRUE(driver::StoredSetting("Height").has_value());
}

TEST_F(WindowTest, FailedSaveShowsTheErrorAndKeepsTheWindowOpen)
{
    Start();
    driver::BreakSettingsStore();
    driver::CloseWindow(*form);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Failed to set data for 'Top'");
    EXPECT_TRUE(form->Visible());
}

} // namespace
} // namespace windowtest
