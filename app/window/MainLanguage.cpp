// The window's texts and fonts in Japanese or English, and the switch of
// the enthalpy between kJ/kg (SI) and kcal/kg (gravitational units).
#include "Main.h"

#include "ChartWindow.h"
#include "WindowTexts.h"

using namespace ui;

// The Japanese branch sets only the top lines, the H labels and bold fields, then returns. Every
// other caption and font, and the width, stay as the layout has them, and TopL's caption is not
// set here. The English branch rewrites fonts, sizes, the width and every caption.
void TForm1::SetLanguageTexts()
{
    NoticeBack->SetCaption(kMakerNotice);
    NoticeFront->SetCaption(NoticeBack->Caption());
    TEdit* const fields[] = {DB, RH, X, DP, H, WB, V};

    // Any code but "JPN" gets the English texts.
    if (LangCode == "JPN") {
        // The standard pressure is written with the decimal sign the model uses.
        TopTextSI = model_.DecimalComma ? "二つの状態値を入力(101,325kPa)" : "二つの状態値を入力(101.325kPa)";
        TopTextMKS = "二つの状態値を入力(760mmHg)";
        // Both H labels are kept, so the unit menu items can swap L_H without asking for the label
        // again.
        HLabelSI = hygrel::FieldLabel(hygrel::Field::H, true, true);
        HLabelMKS = hygrel::FieldLabel(hygrel::Field::H, true, false);
        for (TEdit* field : fields)
            field->Font()->SetBold(true);
        return;
    }

    Font()->SetCharset(ANSI_CHARSET);
    Font()->SetName("Microsoft Sans Serif");
    SetWidth(230);
    NoticeFront->Font()->SetSize(7);
    NoticeBack->Font()->SetSize(7);
    TopTextSI = model_.DecimalComma ? "Input 2 parameters(101,325kPa)" : "Input 2 parameters(101.325kPa)";
    Font()->SetSize(8);
    TopTextMKS = "Input 2 parameters(760mmHg)";
    HLabelSI = hygrel::FieldLabel(hygrel::Field::H, false, true);
    HLabelMKS = hygrel::FieldLabel(hygrel::Field::H, false, false);
    TopL->SetCaption(TopTextSI);
    TopL->Font()->SetSize(8);

    using hygrel::Field;
    // L_H takes the SI label here; the unit clicks swap it later.
    const std::pair<TLabel*, String> labels[] = {
        {L_DB, hygrel::FieldLabel(Field::DB, false, true)}, {L_RH, hygrel::FieldLabel(Field::RH, false, true)},
        {L_X, hygrel::FieldLabel(Field::X, false, true)},   {L_DP, hygrel::FieldLabel(Field::DP, false, true)},
        {L_H, HLabelSI},                                    {L_WB, hygrel::FieldLabel(Field::WB, false, true)},
        {L_V, hygrel::FieldLabel(Field::V, false, true)},
    };
    for (const auto& [label, text] : labels) {
        label->SetCaption(text);
        label->Font()->SetSize(8);
    }
    for (TEdit* field : fields) {
        field->Font()->SetSize(8);
        field->Font()->SetBold(true);
    }
    using hygrel::MenuItem;
    T_MKS->SetCaption(hygrel::MenuText(MenuItem::MKSUnits, false));
    T_SI->SetCaption(hygrel::MenuText(MenuItem::SIUnits, false));
    StayTop->SetCaption(hygrel::MenuText(MenuItem::StayOnTop, false));
    Pressure->SetCaption(hygrel::MenuText(MenuItem::Pressure, false));
    Chart->SetCaption(hygrel::MenuText(MenuItem::Chart, false));
    Process->SetCaption(hygrel::MenuText(MenuItem::Process, false));
    About->SetCaption(hygrel::MenuText(MenuItem::About, false));
}

// The enthalpy the H field shows, of either sign, is rewritten in the unit
// just chosen; a field without a number keeps its text.
void TForm1::switchUnits(bool SI)
{
    // showText marks the text as the model's own, so DBChange does not scan the rewritten H field
    // again.
    if (const auto text = model_.SwitchUnits(SI, fieldTexts()))
        showText(hygrel::Field::H, *text);
}

// The H value is converted after the labels change and before the checks move. The chart, if it
// has been created, is redrawn for the same pressure in the new units.
void TForm1::T_SIClick(TObject*)
{
    L_H->SetCaption(HLabelSI);
    TopL->SetCaption(TopTextSI);
    switchUnits(true);
    T_SI->SetChecked(true);
    T_MKS->SetChecked(false);
    if (chartForm_)
        chartForm_->SetAir(TotalPressure(), hygrel::chart::UnitSystem::SI);
}

// The same steps as T_SIClick, with the MKS label, top line and check.
void TForm1::T_MKSClick(TObject*)
{
    L_H->SetCaption(HLabelMKS);
    TopL->SetCaption(TopTextMKS);
    switchUnits(false);
    T_MKS->SetChecked(true);
    T_SI->SetChecked(false);
    if (chartForm_)
        chartForm_->SetAir(TotalPressure(), hygrel::chart::UnitSystem::MKS);
}
