// The window's texts and fonts in Japanese or English, and the switch of
// the enthalpy between kJ/kg (SI) and kcal/kg (gravitational units).
#include "Main.h"

#include "ChartWindow.h"

using namespace ui;

void TForm1::SetLanguageTexts()
{
    NoticeBack->SetCaption(kMakerNotice);
    NoticeFront->SetCaption(NoticeBack->Caption());
    TEdit* const fields[] = {DB, RH, X, DP, H, WB, V};

    if (LangCode == "JPN") {
        TopTextSI = model_.DecimalComma ? "二つの状態値を入力(101,325kPa)" : "二つの状態値を入力(101.325kPa)";
        TopTextMKS = "二つの状態値を入力(760mmHg)";
        HLabelSI = "・比ｴﾝﾀﾙﾋﾟ H[kJ/kg]：";
        HLabelMKS = "・比ｴﾝﾀﾙﾋﾟ H[kcal/kg]：";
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
    HLabelSI = " Specific Enthalpy[kJ/kg]:";
    HLabelMKS = " Specific Enthalpy[kcal/kg]:";
    TopL->SetCaption(TopTextSI);
    TopL->Font()->SetSize(8);

    const std::pair<TLabel*, String> labels[] = {
        {L_DB, " Dry Bulb Temperature[°C]:"}, {L_RH, " Relative Humidity[%]:"},
        {L_X, " Absolute Humidity[kg/kg']:"}, {L_DP, " (Dew Point Temperature[°C]:"},
        {L_H, HLabelSI},                      {L_WB, " Wet Bulb Temperature[°C]:"},
        {L_V, " Specific Volume[m³/kg]:"},
    };
    for (const auto& [label, text] : labels) {
        label->SetCaption(text);
        label->Font()->SetSize(8);
    }
    for (TEdit* field : fields) {
        field->Font()->SetSize(8);
        field->Font()->SetBold(true);
    }
    T_MKS->SetCaption("Use &MKS Units");
    T_SI->SetCaption("Use &SI Units");
    StayTop->SetCaption("Stay on &Top");
    Pressure->SetCaption("Pressure...");
    Chart->SetCaption("Chart");
    Process->SetCaption("Process...");
    About->SetCaption("Version &Infomation");
}

// The enthalpy the H field shows, of either sign, is rewritten in the unit
// just chosen; a field without a number keeps its text.
void TForm1::switchUnits(bool SI)
{
    if (const auto text = model_.SwitchUnits(SI, fieldTexts()))
        showText(hygrel::Field::H, *text);
}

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
