/*
 * A modeless dialog for one air process from a fixed inlet. Prepare stores the inlet and the
 * window's settings in entry_. B_CalcClick adds the three typed texts, asks ComputeProcessEntry,
 * and shows either the problem or the figure lines, handing a good answer to OnProcess. A chart
 * click reaches it through SetOutletAt, and Enter in a field through FieldKeyDown, both ending in
 * B_CalcClick.
 */
#include "ProcessBox.h"

#include "WindowTexts.h"
#include "ui/WinApi.h"

using namespace ui;

TProcessBox::TProcessBox(TComponent* Owner) : TForm(Owner)
{
    Publish("B_CalcClick", &TProcessBox::B_CalcClick);
    Publish("B_CloseClick", &TProcessBox::B_CloseClick);
    Publish("FieldKeyDown", &TProcessBox::FieldKeyDown);
    LoadLayout("ProcessBox");
    L_Inlet = Component<TLabel>("L_Inlet");
    L_OutletDB = Component<TLabel>("L_OutletDB");
    OutletDB = Component<TEdit>("OutletDB");
    L_OutletRH = Component<TLabel>("L_OutletRH");
    OutletRH = Component<TEdit>("OutletRH");
    L_Flow = Component<TLabel>("L_Flow");
    FlowEdit = Component<TEdit>("FlowEdit");
    Figures = Component<TLabel>("Figures");
    Problem = Component<TLabel>("Problem");
    B_Calc = Component<TButton>("B_Calc");
    B_Close = Component<TButton>("B_Close");
}

void TProcessBox::setEnglishTexts()
{
    Font()->SetCharset(ANSI_CHARSET);
    Font()->SetName("Microsoft Sans Serif");
    Font()->SetSize(8);
    Problem->Font()->SetCharset(ANSI_CHARSET);
    Problem->Font()->SetName("Microsoft Sans Serif");
    Problem->Font()->SetSize(8);
    using hygrel::ProcessText;
    SetCaption(hygrel::ProcessDialogText(ProcessText::Caption, false));
    L_OutletDB->SetCaption(hygrel::ProcessDialogText(ProcessText::OutletDryBulb, false));
    L_OutletRH->SetCaption(hygrel::ProcessDialogText(ProcessText::OutletRH, false));
    L_Flow->SetCaption(hygrel::ProcessDialogText(ProcessText::Flow, false));
    B_Calc->SetCaption(hygrel::ProcessDialogText(ProcessText::Calculate, false));
    B_Close->SetCaption(hygrel::ProcessDialogText(ProcessText::Close, false));
    englishSet_ = true;
}

void TProcessBox::Prepare(const VapcoreState& Inlet, double PressureMmHg, bool Japanese, bool SIUnits,
                          bool DecimalComma)
{
    // English captions are set once, the first time the box opens in English.
    if (!Japanese && !englishSet_)
        setEnglishTexts();
    inlet_ = Inlet;
    entry_.pressureMmHg = PressureMmHg;
    entry_.japanese = Japanese;
    entry_.si = SIUnits;
    entry_.decimalComma = DecimalComma;
    // The caption joins the inlet label with a summary of the inlet state at this pressure.
    L_Inlet->SetCaption(hygrel::ProcessDialogText(hygrel::ProcessText::Inlet, Japanese) + hygrel::StateSummary(Inlet, PressureMmHg, DecimalComma));
    Figures->SetCaption("");
    Problem->SetCaption("");
    // The previous inlet's answer is dropped, so Answer() holds nothing until the next
    // calculation.
    answer_ = hygrel::ProcessAnswer{};
    OutletDB->SetFocus();
}

void TProcessBox::SetOutletAt(double DryBulb, double Humidity)
{
    std::string dryBulb, rh;
    // A point the model cannot turn into texts leaves the fields and the figures as they were.
    if (!hygrel::OutletTextsAt(DryBulb, Humidity, entry_.pressureMmHg, entry_.decimalComma, dryBulb, rh))
        return;
    OutletDB->SetText(dryBulb);
    OutletRH->SetText(rh);
    B_CalcClick(B_Calc);
}

void TProcessBox::B_CalcClick(TObject*)
{
    entry_.outletDryBulb = OutletDB->Text();
    entry_.outletRH = OutletRH->Text();
    entry_.flow = FlowEdit->Text();
    answer_ = hygrel::ComputeProcessEntry(inlet_, entry_);
    // A refusal clears the figures and does not call OnProcess, so the chart keeps its last
    // process.
    if (!answer_.ok) {
        Figures->SetCaption("");
        Problem->SetCaption(answer_.problem);
        return;
    }
    String text;
    for (const hygrel::FigureLine& line : answer_.lines)
        text += hygrel::FigureLineText(line) + "\n";
    Figures->SetCaption(text);
    Problem->SetCaption("");
    if (OnProcess)
        OnProcess(answer_);
}

void TProcessBox::B_CloseClick(TObject*) { Close(); }

void TProcessBox::FieldKeyDown(TObject*, WORD& Key, TShiftState)
{
    if (Key != VK_RETURN)
        return;
    // The key is swallowed, so the field does not handle Enter itself.
    Key = 0;
    B_CalcClick(B_Calc);
}
