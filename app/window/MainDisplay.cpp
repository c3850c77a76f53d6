// Handing the given pair to the calculator model and showing the whole
// state, each field in its own format; clearing the window.
#include "Main.h"

#include "ChartWindow.h"

using namespace ui;

int TForm1::CalcPair(int Code) { return ComputePair(Code); }

TEdit* TForm1::fieldEdit(hygrel::Field Field) const
{
    switch (Field) {
    case hygrel::Field::DB: return DB;
    case hygrel::Field::RH: return RH;
    case hygrel::Field::X: return X;
    case hygrel::Field::DP: return DP;
    case hygrel::Field::H: return H;
    case hygrel::Field::WB: return WB;
    case hygrel::Field::V: return V;
    }
    return DB;
}

// Each write re-runs the input scan before the next, so the values end up
// as the shown, rounded texts read back.
// The chart marks the state as the engine computed it, taken before the
// first write re-reads the rounded texts.
void TForm1::CALClick()
{
    std::optional<hygrel::chart::MoistAirState> computed;
    const int result = Calculate([this, &computed](hygrel::Field Field, const String& Text) {
        if (!computed)
            computed = hygrel::chart::MoistAirState{ValDB, ValRH, ValX, ValH, ValV, ValWB, ValDP};
        fieldEdit(Field)->SetText(Text);
    });
    if (result < 0) {
        ACClick();
        return;
    }
    if (computed && chartForm_)
        chartForm_->AddState(*computed);
}

void TForm1::ACClick()
{
    DB->SetText("");
    RH->SetText("");
    X->SetText("");
    H->SetText("");
    WB->SetText("");
    V->SetText("");
    DP->SetText("");
    ClearValues();
    DB->SetFocus();
}
