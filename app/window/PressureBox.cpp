/*
 * A modal dialog that asks for the air's total pressure. Prepare refills it at every opening from
 * the caller's pressure and settings. OK reads both fields through ReadPressureEntry, and either
 * shows the problem and stays open or stores the result in chosen_ and closes with mrOk. The
 * standard button closes with the standard pressure, and the caller reads Chosen after an mrOk.
 */
#include "PressureBox.h"

#include "Pressure.h"
#include "WindowTexts.h"

using namespace ui;

TPressureBox::TPressureBox(TComponent* Owner) : TForm(Owner)
{
    // Handlers are registered by name before the layout loads; the components are then fetched
    // from it by name.
    Publish("B_OkClick", &TPressureBox::B_OkClick);
    Publish("B_StandardClick", &TPressureBox::B_StandardClick);
    LoadLayout("PressureBox");
    L_Pressure = Component<TLabel>("L_Pressure");
    PressureEdit = Component<TEdit>("PressureEdit");
    L_Altitude = Component<TLabel>("L_Altitude");
    AltitudeEdit = Component<TEdit>("AltitudeEdit");
    Problem = Component<TLabel>("Problem");
    B_Standard = Component<TButton>("B_Standard");
    B_Ok = Component<TButton>("B_Ok");
    B_Cancel = Component<TButton>("B_Cancel");
}

// Japanese is the layout's own text; English replaces the fonts and captions once per box, as
// englishSet_ records.
void TPressureBox::setEnglishTexts()
{
    Font()->SetCharset(ANSI_CHARSET);
    Font()->SetName("Microsoft Sans Serif");
    Font()->SetSize(8);
    Problem->Font()->SetCharset(ANSI_CHARSET);
    Problem->Font()->SetName("Microsoft Sans Serif");
    Problem->Font()->SetSize(8);
    using hygrel::PressureText;
    SetCaption(hygrel::PressureDialogText(PressureText::Caption, false, true));
    L_Altitude->SetCaption(hygrel::PressureDialogText(PressureText::Altitude, false, true));
    B_Standard->SetCaption(hygrel::PressureDialogText(PressureText::Standard, false, true));
    B_Cancel->SetCaption(hygrel::PressureDialogText(PressureText::Cancel, false, true));
    englishSet_ = true;
}

void TPressureBox::Prepare(double PressureMmHg, bool Japanese, bool SIUnits, bool DecimalComma)
{
    japanese_ = Japanese;
    siUnits_ = SIUnits;
    decimalComma_ = DecimalComma;
    chosen_ = PressureMmHg;
    if (!Japanese && !englishSet_)
        setEnglishTexts();
    L_Pressure->SetCaption(hygrel::PressureDialogText(hygrel::PressureText::Pressure, Japanese, SIUnits));
    PressureEdit->SetText(hygrel::PressureFieldText(PressureMmHg, SIUnits, DecimalComma));
    AltitudeEdit->SetText("");
    Problem->SetCaption("");
    PressureEdit->SetFocus();
}

void TPressureBox::B_OkClick(TObject*)
{
    const hygrel::PressureEntry entry{PressureEdit->Text(), AltitudeEdit->Text(), siUnits_, decimalComma_};
    double mmHg = 0.0;
    const hygrel::PressureProblem problem = hygrel::ReadPressureEntry(entry, mmHg);
    // On a problem, chosen_ and the modal result stay unchanged, so the box remains open.
    if (problem != hygrel::PressureProblem::None) {
        Problem->SetCaption(hygrel::PressureProblemText(problem, japanese_, siUnits_));
        return;
    }
    chosen_ = mmHg;
    SetModalResult(mrOk);
}

void TPressureBox::B_StandardClick(TObject*)
{
    // Both fields are ignored.
    chosen_ = hygrel::kStandardPressureMmHg;
    SetModalResult(mrOk);
}
