// The process dialog: from the calculator's current state (the inlet) to an
// outlet typed as its dry bulb and relative humidity, or clicked on the
// chart, with a flow; shows the figures of the process and hands it to the
// chart. The figures and the refusals are the model's (AirProcess.h).
#pragma once

#include "AirProcess.h"
#include "ui/Forms.h"

#include <functional>

class TProcessBox : public ui::TForm {
public:
    ui::TLabel* L_Inlet;
    ui::TLabel* L_OutletDB;
    ui::TEdit* OutletDB;
    ui::TLabel* L_OutletRH;
    ui::TEdit* OutletRH;
    ui::TLabel* L_Flow;
    ui::TEdit* FlowEdit;
    ui::TLabel* Figures;
    ui::TLabel* Problem;
    ui::TButton* B_Calc;
    ui::TButton* B_Close;

    explicit TProcessBox(ui::TComponent* Owner);

    // The inlet (a complete state; its DB and AH are read), the air's total
    // pressure [mmHg] and the window's language, units and decimal comma.
    // The outlet and flow fields keep what was typed before.
    void Prepare(const VapcoreState& Inlet, double PressureMmHg, bool Japanese, bool SIUnits, bool DecimalComma);
    // A point clicked on the chart [degC, kg/kg'] as the outlet.
    void SetOutletAt(double DryBulb, double Humidity);
    // The last answer: the figures, or why there are none.
    const hygrel::ProcessAnswer& Answer() const { return answer_; }

    // Each process computed is handed on (to the chart).
    std::function<void(const hygrel::ProcessAnswer&)> OnProcess;

    void B_CalcClick(ui::TObject* Sender);
    void B_CloseClick(ui::TObject* Sender);
    // Enter in a field calculates, as the Calculate button does.
    void FieldKeyDown(ui::TObject* Sender, ui::WORD& Key, ui::TShiftState Shift);

private:
    void setEnglishTexts();
    VapcoreState inlet_{};
    hygrel::ProcessEntry entry_;
    hygrel::ProcessAnswer answer_;
    bool englishSet_ = false;
};
