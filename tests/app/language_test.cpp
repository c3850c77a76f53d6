// The window's two languages: the texts of the labels and the popup menu,
// the fonts, the English window's extra width and what it does to the
// right-anchored controls, and the footer notice.
#include "AppFixture.h"

#include <string>
#include <vector>

using apptest::AppTest;

namespace {

struct LabelText {
    const char* name;
    TLabel* TForm1::*label;
    const char* text;
};

struct MenuText {
    const char* name;
    TMenuItem* TForm1::*item;
    const char* caption;
    const char* hint;
};

// The hints are not translated: they read the same in both languages.
constexpr const char* kMKSHint = "重力単位系で使用する";
constexpr const char* kSIHint = "国際単位系(SI)で使用する";

std::vector<TEdit*> fieldsOf(TForm1* form) { return {form->DB, form->RH, form->X, form->DP, form->H, form->WB, form->V}; }

std::vector<TLabel*> unitLabelsOf(TForm1* form)
{
    return {form->L_DB, form->L_RH, form->L_X, form->L_DP, form->L_H, form->L_WB, form->L_V};
}

} // namespace

using LanguageTest = AppTest;

TEST_F(LanguageTest, JapaneseKeepsTheDesignedTextsAndShowsHalfWidthEnthalpyLabels)
{
    StartWindow({"/JPN"});
    ASSERT_EQ(form->LangCode, "JPN");

    const LabelText labels[] = {
        {"L_DB", &TForm1::L_DB, "・乾球温度 DB[℃]："},
        {"L_RH", &TForm1::L_RH, "・相対湿度 RH[%]："},
        {"L_X", &TForm1::L_X, "・絶対湿度 X[kg/kg']："},
        {"L_DP", &TForm1::L_DP, "( 露点温度 DP[℃]："},
        {"Label8", &TForm1::Label8, ")"},
        // Start-up replaces the full-width design caption of L_H.
        {"L_H", &TForm1::L_H, "・比ｴﾝﾀﾙﾋﾟ H[kJ/kg]："},
        {"L_WB", &TForm1::L_WB, "・湿球温度 WB[℃]："},
        {"L_V", &TForm1::L_V, "・比容積 V[m3/kg]："},
        {"TopL", &TForm1::TopL, "二つの状態値を入力(101.325kPa)"},
    };
    for (const auto& row : labels) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ((form->*row.label)->Caption(), row.text);
    }
    EXPECT_EQ(form->HLabelSI, "・比ｴﾝﾀﾙﾋﾟ H[kJ/kg]：");
    EXPECT_EQ(form->HLabelMKS, "・比ｴﾝﾀﾙﾋﾟ H[kcal/kg]：");

    const MenuText items[] = {
        {"T_MKS", &TForm1::T_MKS, "重力単位系(&MKS)", kMKSHint},
        {"T_SI", &TForm1::T_SI, "国際単位系(&SI)", kSIHint},
        {"StayTop", &TForm1::StayTop, "常に表示(&T)", ""},
        {"About", &TForm1::About, "バージョン情報(&A)", ""},
    };
    for (const auto& row : items) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ((form->*row.item)->Caption(), row.caption);
        EXPECT_EQ((form->*row.item)->Hint(), row.hint);
    }

    // The window keeps its designed font and width; only the fields turn bold.
    EXPECT_EQ(form->Font()->Name(), "Tahoma");
    EXPECT_EQ(form->Font()->Height(), -12);
    EXPECT_EQ(form->Font()->Charset(), ui::SHIFTJIS_CHARSET);
    EXPECT_EQ(form->ClientWidth(), 203);
    for (TEdit* field : fieldsOf(form)) {
        SCOPED_TRACE(field->Name());
        EXPECT_TRUE(field->Font()->Bold());
        EXPECT_EQ(field->Font()->Name(), "Tahoma");
        EXPECT_EQ(field->Font()->Height(), -12);
    }
    for (TLabel* label : unitLabelsOf(form)) {
        SCOPED_TRACE(label->Name());
        EXPECT_FALSE(label->Font()->Bold());
        EXPECT_EQ(label->Font()->Name(), "Tahoma");
        EXPECT_EQ(label->Font()->Height(), -12);
    }
    for (TLabel* notice : {form->NoticeBack, form->NoticeFront}) {
        SCOPED_TRACE(notice->Name());
        EXPECT_EQ(notice->Font()->Name(), "Times New Roman");
        EXPECT_EQ(notice->Font()->Height(), -8);
    }

    // The enthalpy label in gravitational units is half-width as well.
    form->T_MKS->Click();
    EXPECT_EQ(form->L_H->Caption(), "・比ｴﾝﾀﾙﾋﾟ H[kcal/kg]：");
}

TEST_F(LanguageTest, EnglishWritesEveryLabelAndMenuCaptionWithItsFonts)
{
    StartWindow({"/ENG"});
    ASSERT_EQ(form->LangCode, "ENG");

    // Every English label begins with a blank; the closing bracket stays.
    const LabelText labels[] = {
        {"L_DB", &TForm1::L_DB, " Dry Bulb Temperature[°C]:"},
        {"L_RH", &TForm1::L_RH, " Relative Humidity[%]:"},
        {"L_X", &TForm1::L_X, " Absolute Humidity[kg/kg']:"},
        {"L_DP", &TForm1::L_DP, " (Dew Point Temperature[°C]:"},
        {"Label8", &TForm1::Label8, ")"},
        {"L_H", &TForm1::L_H, " Specific Enthalpy[kJ/kg]:"},
        {"L_WB", &TForm1::L_WB, " Wet Bulb Temperature[°C]:"},
        {"L_V", &TForm1::L_V, " Specific Volume[m³/kg]:"},
        {"TopL", &TForm1::TopL, "Input 2 parameters(101.325kPa)"},
    };
    for (const auto& row : labels) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ((form->*row.label)->Caption(), row.text);
    }
    EXPECT_EQ(form->HLabelSI, " Specific Enthalpy[kJ/kg]:");
    EXPECT_EQ(form->HLabelMKS, " Specific Enthalpy[kcal/kg]:");

    // The captions as the product has always spelt them; the hints stay Japanese.
    const MenuText items[] = {
        {"T_MKS", &TForm1::T_MKS, "Use &MKS Units", kMKSHint},
        {"T_SI", &TForm1::T_SI, "Use &SI Units", kSIHint},
        {"StayTop", &TForm1::StayTop, "Stay on &Top", ""},
        {"About", &TForm1::About, "Version &Infomation", ""},
    };
    for (const auto& row : items) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ((form->*row.item)->Caption(), row.caption);
        EXPECT_EQ((form->*row.item)->Hint(), row.hint);
    }

    EXPECT_EQ(form->Font()->Name(), "Microsoft Sans Serif");
    EXPECT_EQ(form->Font()->Charset(), ui::ANSI_CHARSET);
    EXPECT_EQ(form->Font()->Size(), 8);
    EXPECT_EQ(form->Width(), 230);

    std::vector<TLabel*> labelsAt8 = unitLabelsOf(form);
    labelsAt8.push_back(form->TopL);
    for (TLabel* label : labelsAt8) {
        SCOPED_TRACE(label->Name());
        EXPECT_EQ(label->Font()->Name(), "Microsoft Sans Serif");
        EXPECT_EQ(label->Font()->Size(), 8);
        EXPECT_FALSE(label->Font()->Bold());
    }
    for (TEdit* field : fieldsOf(form)) {
        SCOPED_TRACE(field->Name());
        EXPECT_EQ(field->Font()->Name(), "Microsoft Sans Serif");
        EXPECT_EQ(field->Font()->Size(), 8);
        EXPECT_TRUE(field->Font()->Bold());
    }
    // The footer keeps its own face and only gets smaller.
    for (TLabel* notice : {form->NoticeBack, form->NoticeFront}) {
        SCOPED_TRACE(notice->Name());
        EXPECT_EQ(notice->Font()->Name(), "Times New Roman");
        EXPECT_EQ(notice->Font()->Size(), 7);
    }

    form->T_MKS->Click();
    EXPECT_EQ(form->L_H->Caption(), " Specific Enthalpy[kcal/kg]:");
}

// The layout in both languages: the designed client width is 203; English
// widens the window, and the right-anchored labels and fields move with the
// right edge while the top line stretches.
class LanguageLayout : public AppTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LanguageLayout, RightAnchoredControlsKeepTheirDistanceAndTheFooterIsCentred)
{
    StartWindow({GetParam()});
    const int widened = form->ClientWidth() - 203;
    if (form->LangCode == "ENG") {
        EXPECT_EQ(form->Width(), 230);
        // The outer width counts the frame; the rest is client area (27
        // pixels more than designed where the window has no frame).
        const int frame = form->Width() - form->ClientWidth();
        EXPECT_EQ(widened, 230 - frame - 203);
        EXPECT_GT(widened, 0);
    } else {
        EXPECT_EQ(widened, 0);
    }

    // Designed right edges (Left + Width) inside the 203-pixel client area.
    struct RightEdge {
        ui::TControl* control;
        int designedRight;
    };
    std::vector<RightEdge> rows;
    for (TLabel* label : unitLabelsOf(form))
        rows.push_back({label, 127});
    rows.push_back({form->Label8, 197});
    for (TEdit* field : fieldsOf(form))
        rows.push_back({field, 128 + 60});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control->Name());
        EXPECT_EQ(form->ClientWidth() - (row.control->Left() + row.control->Width()), 203 - row.designedRight);
    }
    for (TEdit* field : fieldsOf(form)) {
        SCOPED_TRACE(field->Name());
        EXPECT_EQ(field->Left(), 128 + widened);
        EXPECT_EQ(field->Width(), 60);
    }
    // The labels end left of the fields, so no label runs under a field.
    for (TLabel* label : unitLabelsOf(form)) {
        SCOPED_TRACE(label->Name());
        EXPECT_GE(label->Left(), 0);
        EXPECT_LE(label->Left() + label->Width(), form->DB->Left());
    }

    EXPECT_EQ(form->TopL->Left(), 8);
    EXPECT_EQ(form->TopL->Width(), 185 + widened);

    // One notice drawn twice, the same in both languages; the back label is
    // centred and the front one sits a pixel up and to the left of it.
    EXPECT_EQ(form->NoticeBack->Caption(), kMakerNotice);
    EXPECT_EQ(form->NoticeFront->Caption(), kMakerNotice);
    const int backLeft = static_cast<int>((form->ClientWidth() - form->NoticeBack->Width()) * 0.5);
    EXPECT_EQ(form->NoticeBack->Left(), backLeft);
    EXPECT_EQ(form->NoticeBack->Top(), 165);
    EXPECT_EQ(form->NoticeFront->Left(), backLeft - 1);
    EXPECT_EQ(form->NoticeFront->Top(), 164);
    if (form->LangCode == "JPN") {
        EXPECT_EQ(form->NoticeBack->Left(), 0);
        EXPECT_EQ(form->NoticeFront->Left(), -1);
    } else {
        EXPECT_EQ(form->NoticeBack->Left(), 13); // (230 - 203) * 0.5 = 13.5
        EXPECT_EQ(form->NoticeFront->Left(), 12);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LanguageLayout, ::testing::Values("/JPN", "/ENG"),
                         [](const auto& info) { return std::string(info.param + 1); });
