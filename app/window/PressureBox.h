// The pressure dialog: the total pressure of the calculator's air in the
// unit system's unit, or an altitude, or back to the standard pressure.
#pragma once

#include "ui/Forms.h"

class TPressureBox : public ui::TForm {
public:
    ui::TLabel* L_Pressure;
    ui::TEdit* PressureEdit;
    ui::TLabel* L_Altitude;
    ui::TEdit* AltitudeEdit;
    ui::TLabel* Problem;
    ui::TButton* B_Standard;
    ui::TButton* B_Ok;
    ui::TButton* B_Cancel;

    explicit TPressureBox(ui::TComponent* Owner);

    // Texts in the window's language and unit system; the pressure in use
    // [mmHg] in the pressure field, the altitude field empty, no refusal.
    void Prepare(double PressureMmHg, bool Japanese, bool SIUnits, bool DecimalComma);
    // The pressure chosen [mmHg], once the box has closed with OK.
    double Chosen() const { return chosen_; }

    // OK takes the altitude when one is given, else the pressure; a figure
    // outside the limits is refused with a message and the box stays open.
    void B_OkClick(ui::TObject* Sender);
    void B_StandardClick(ui::TObject* Sender);

private:
    void setEnglishTexts();
    double chosen_ = 0.0;
    bool japanese_ = true;
    bool siUnits_ = true;
    bool decimalComma_ = false;
    bool englishSet_ = false;
};
